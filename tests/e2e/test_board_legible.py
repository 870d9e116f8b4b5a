"""The board's 90 numbers read from the screen, as the room reads them on a
1080p screen or projector: the window maximised, then in full screen (F11),
each before and after a reveal. The cells' places come from the
accessibility tree; the numbers are read by OCR (boardtext.py)."""

import boardtext
from kalvora import PLAY, WATCHABLE_SECONDS


def reveal(kalvora):
    """Play: the next number lands and the ball panel goes; its number."""
    kalvora.click(kalvora.button(PLAY))
    number = kalvora.wait_until(kalvora.ball_number, 30, "a number on the ball")
    kalvora.wait_until(kalvora.expect_ball_panel_hidden, 30, "the ball panel hidden")
    return number


def at(kalvora, place):
    now = kalvora.window_rect()
    assert now == place, f"the window is at {now}, not {place}"
    return True


def prepare(kalvora, display=WATCHABLE_SECONDS):
    """A manual draw with the options closed, each number long on the ball."""
    kalvora.set_seconds(display=display, pause=1)
    kalvora.use_sound_if_present()
    kalvora.choose_manual_draw()
    kalvora.close_options()


def full_screen(kalvora, screen):
    kalvora.key("F11")
    kalvora.wait_until(lambda: at(kalvora, screen.rect), 30, "F11: the window fills the screen")


def read_around_a_reveal(kalvora, where, seconds, drawn=()):
    """The 90 numbers read at the window's new size, then a reveal, then
    read again; the number revealed."""
    kalvora.wait_until(kalvora.expect_board_frame, 30, f"the board frame laid out, {where}")
    kalvora.wait_until(lambda: boardtext.expect_numbers(kalvora), seconds, f"the 90 numbers read, {where}")
    number = reveal(kalvora)
    kalvora.expect_board(blue=list(drawn), gold=[number])
    kalvora.wait_until(lambda: boardtext.expect_numbers(kalvora), seconds,
                       f"the 90 numbers read, {where}, {number} drawn")
    return number


def test_every_number_shows_maximised_and_in_full_screen_at_1080p(kalvora, screen):
    prepare(kalvora)
    designed = kalvora.window_rect()

    kalvora.toggle_maximise()

    def maximised():
        now = kalvora.window_rect()
        assert (now.w, now.h) != (designed.w, designed.h), f"the window keeps its size {designed}"
        return now

    kalvora.wait_until(maximised, 30, "the window maximised")
    first = read_around_a_reveal(kalvora, "maximised", 30)

    full_screen(kalvora, screen)
    read_around_a_reveal(kalvora, "in full screen", 30, drawn=[first])

    kalvora.close()
