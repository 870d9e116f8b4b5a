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


def test_every_number_shows_maximised_and_in_full_screen_at_1080p(kalvora, screen):
    kalvora.set_seconds(display=WATCHABLE_SECONDS, pause=1)
    kalvora.use_sound_if_present()
    kalvora.choose_manual_draw()
    kalvora.close_options()
    designed = kalvora.window_rect()

    kalvora.toggle_maximise()

    def maximised():
        now = kalvora.window_rect()
        assert (now.w, now.h) != (designed.w, designed.h), f"the window keeps its size {designed}"
        return now

    kalvora.wait_until(maximised, 30, "the window maximised")
    kalvora.wait_until(kalvora.expect_board_frame, 30, "the board frame at the maximised size")
    kalvora.wait_until(lambda: boardtext.expect_numbers(kalvora), 30, "the 90 numbers read, maximised")
    first = reveal(kalvora)
    kalvora.expect_board(gold=[first])
    kalvora.wait_until(lambda: boardtext.expect_numbers(kalvora), 30,
                       f"the 90 numbers read, maximised, {first} drawn")

    kalvora.key("F11")
    kalvora.wait_until(lambda: at(kalvora, screen.rect), 30, "F11: the window fills the screen")
    kalvora.wait_until(kalvora.expect_board_frame, 30, "the board frame laid out to the screen")
    kalvora.wait_until(lambda: boardtext.expect_numbers(kalvora), 30, "the 90 numbers read in full screen")
    second = reveal(kalvora)
    kalvora.expect_board(blue=[first], gold=[second])
    kalvora.wait_until(lambda: boardtext.expect_numbers(kalvora), 30,
                       f"the 90 numbers read in full screen, {first} and {second} drawn")

    kalvora.close()
