"""One manual reveal. The display seconds are raised with their "+" (so that
the number stays on the ball for several screenshots) and the pause seconds,
unused in a manual draw, lowered to 1 with their "-". Play shows the ball
panel with "?", then a number on the ball, the one a screen reader is told;
once the display seconds are over the panel hides, the number's cell is the
one gold cell of the board, the status text counts 89, play is enabled again
and pause stays dimmed (a manual draw has no pause countdown)."""

from kalvora import PLAY, WATCHABLE_SECONDS, status_left


def test_play_reveals_one_number_that_lands_gold_on_the_board(kalvora):
    kalvora.set_seconds(display=WATCHABLE_SECONDS, pause=1)
    kalvora.choose_manual_draw()
    kalvora.use_sound_if_present()
    kalvora.close_options()

    kalvora.click(kalvora.button(PLAY))
    kalvora.wait_until(kalvora.expect_ball_question_mark, 20, 'the ball panel with "?"')
    kalvora.expect_panel_over_board(kalvora.ball_panel, "ball panel")
    kalvora.expect_pictures(play="dimmed", pause="dimmed")

    number = kalvora.wait_until(kalvora.ball_number, 30, "a number on the ball")

    kalvora.wait_until(kalvora.expect_ball_panel_hidden, 30, "the ball panel hidden after the display seconds")
    kalvora.expect_board(gold=[number])
    kalvora.expect_status(status_left(89))
    kalvora.wait_until(lambda: kalvora.expect_pictures(play="enabled"), 20, "the play picture enabled again")
    kalvora.expect_pictures(pause="dimmed")

    kalvora.close()
