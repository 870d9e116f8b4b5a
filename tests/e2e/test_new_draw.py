"""A new draw ("Nouveau tirage") clears the board. After two numbers, the options picture
opens the panel (play and pause dimmed); the new draw puts the status text
back to 90 at once, and after "Fermer" all 90 cells are light grey and play is
enabled; the next reveal takes a number from the full basket. The display
seconds are raised so that each number stays on the ball for several
screenshots."""

from kalvora import NEW_DRAW, OPTIONS, PLAY, WATCHABLE_SECONDS, status_left


def test_a_new_draw_clears_the_board_and_fills_the_basket(kalvora):
    kalvora.set_seconds(display=WATCHABLE_SECONDS, pause=1)
    kalvora.use_sound_if_present()
    kalvora.choose_manual_draw()
    kalvora.close_options()

    drawn = []
    for _ in range(2):
        kalvora.wait_until(lambda: kalvora.expect_pictures(play="enabled"), 20, "the play picture enabled")
        kalvora.click(kalvora.button(PLAY))
        drawn.append(kalvora.wait_until(kalvora.ball_number, 30, f"number {len(drawn) + 1} on the ball"))
        kalvora.wait_until(kalvora.expect_ball_panel_hidden, 30, "the ball panel hidden")
    kalvora.expect_board(blue=drawn[:1], gold=drawn[1:])
    kalvora.expect_status(status_left(88))

    options = kalvora.options_panel
    kalvora.click(kalvora.button(OPTIONS))
    kalvora.wait_until(lambda: kalvora.expect_panel_over_board(options, "options panel"), 20,
                       "the options panel open")
    kalvora.expect_pictures(play="dimmed", pause="dimmed")

    kalvora.click(kalvora.button(NEW_DRAW))
    kalvora.wait_until(lambda: kalvora.expect_status(status_left(90)), 20, "the status text for a full basket")
    kalvora.expect_board(skip_panels=True)
    kalvora.expect_panel_painted(options, "options panel")

    kalvora.close_options()
    kalvora.expect_board()

    kalvora.click(kalvora.button(PLAY))
    number = kalvora.wait_until(kalvora.ball_number, 30, "a number on the ball")
    kalvora.wait_until(kalvora.expect_ball_panel_hidden, 30, "the ball panel hidden")
    kalvora.expect_board(gold=[number])
    kalvora.expect_status(status_left(89))

    kalvora.close()
