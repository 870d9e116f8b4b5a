"""The room's view on a 4K screen (3840 x 2160) in full screen, read from the
back of the hall as test_room_view.py reads it on a 1080p one."""

# The 4K screen's desk fixture, shared with the board's own 4K test.
from test_board_legible_4k import SCREEN_4K, desk  # noqa: F401
from test_room_view import test_the_back_of_the_hall_reads_the_window_in_full_screen as read_from_the_back


def test_the_back_of_the_hall_reads_the_window_in_full_screen_at_4k(kalvora, screen):
    assert (screen.rect.w, screen.rect.h) == SCREEN_4K
    read_from_the_back(kalvora, screen)
