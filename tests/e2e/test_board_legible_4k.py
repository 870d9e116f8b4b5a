"""The board's 90 numbers read from the screen of a 4K projector (3840 x
2160) in full screen (F11), before and after a reveal; as
test_board_legible.py does on a 1080p screen."""

import pytest

import boardtext
import desktop
from kalvora import WATCHABLE_SECONDS
from test_board_legible import at, reveal


SCREEN_4K = (3840, 2160)


@pytest.fixture(scope="session")
def desk(buses):
    """The buses, and on them the X server with openbox on a 3840 x 2160
    screen."""
    try:
        return buses.start_x(SCREEN_4K)
    except desktop.SetUpError as error:
        pytest.fail(str(error), pytrace=False)


def test_every_number_shows_in_full_screen_at_4k(kalvora, screen):
    assert (screen.rect.w, screen.rect.h) == SCREEN_4K
    kalvora.set_seconds(display=WATCHABLE_SECONDS, pause=1)
    kalvora.use_sound_if_present()
    kalvora.choose_manual_draw()
    kalvora.close_options()

    kalvora.key("F11")
    kalvora.wait_until(lambda: at(kalvora, screen.rect), 30, "F11: the window fills the screen")
    kalvora.wait_until(kalvora.expect_board_frame, 30, "the board frame laid out to the screen")
    kalvora.wait_until(lambda: boardtext.expect_numbers(kalvora), 60, "the 90 numbers read in full screen")
    number = reveal(kalvora)
    kalvora.expect_board(gold=[number])
    kalvora.wait_until(lambda: boardtext.expect_numbers(kalvora), 60,
                       f"the 90 numbers read in full screen, {number} drawn")

    kalvora.close()
