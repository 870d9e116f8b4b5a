"""An automatic draw. After the first number the next reveal starts by
itself; the pause picture stops the draw after the number under way (one
blue and one gold cell, 88 left, play enabled, no reveal follows); play
starts the next reveal at once and enables pause again. The display and the
pause seconds are raised so that the draw cannot outrun the screenshots:
each number stays on the ball, and the ball panel hidden between two
reveals, for several of them."""

from kalvora import PAUSE, PLAY, WATCHABLE_SECONDS, status_left


def test_the_draw_goes_on_by_itself_until_paused_and_play_takes_it_up(kalvora):
    kalvora.set_seconds(display=WATCHABLE_SECONDS, pause=WATCHABLE_SECONDS)
    kalvora.use_sound_if_present()
    kalvora.close_options()

    kalvora.click(kalvora.button(PLAY))
    kalvora.wait_until(kalvora.expect_ball_question_mark, 20, 'the first reveal\'s "?"')
    kalvora.expect_pictures(play="dimmed", pause="enabled")
    first = kalvora.wait_until(kalvora.ball_number, 30, "the first number on the ball")

    # The pause countdown starts the next reveal with no click.
    kalvora.wait_until(kalvora.expect_ball_panel_hidden, 30, "the ball panel hidden after the display seconds")
    kalvora.wait_until(kalvora.expect_ball_question_mark, 30,
                       'the second reveal\'s "?", started by the pause countdown')
    # Pause now: the reveal under way still takes its number, then the draw waits.
    kalvora.click(kalvora.button(PAUSE))
    kalvora.wait_until(lambda: kalvora.expect_pictures(play="enabled", pause="dimmed"), 20,
                       "the play picture enabled and the pause picture dimmed by pause")
    second = kalvora.wait_until(kalvora.ball_number, 30, "the second number on the ball")
    assert second != first, f"{first} was drawn twice"
    kalvora.wait_until(kalvora.expect_ball_panel_hidden, 30, "the ball panel hidden after the display seconds")
    kalvora.expect_board(blue=[first], gold=[second])
    kalvora.expect_status(status_left(88))

    # Paused: no pause countdown runs, so no reveal comes, however long one
    # waits: looked at for the pause seconds, a reveal's delay and a second more.
    kalvora.holds(kalvora.expect_ball_panel_hidden, WATCHABLE_SECONDS + 2, "no reveal while paused")
    kalvora.expect_board(blue=[first], gold=[second])

    # Play starts the next reveal at once and takes the draw up again.
    kalvora.click(kalvora.button(PLAY))
    kalvora.wait_until(kalvora.expect_ball_question_mark, 20, 'the "?" of the reveal started by play')
    kalvora.expect_pictures(pause="enabled")
    kalvora.click(kalvora.button(PAUSE))
    third = kalvora.wait_until(kalvora.ball_number, 30, "the third number on the ball")
    kalvora.wait_until(kalvora.expect_ball_panel_hidden, 30, "the ball panel hidden")
    kalvora.expect_board(blue=[first, second], gold=[third])
    kalvora.expect_status(status_left(87))

    kalvora.close()
