"""The board's 90 numbers read from the screen of a 4K projector (3840 x
2160) in full screen (F11), before and after a reveal; as
test_board_legible.py does on a 1080p screen."""

import pytest

import desktop
from test_board_legible import full_screen, prepare, read_around_a_reveal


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
    prepare(kalvora)
    full_screen(kalvora, screen)
    read_around_a_reveal(kalvora, "in full screen", 60)
    kalvora.close()
