"""What the operator sees first: the options panel open and centred over the
board, the play and pause pictures dimmed, the whole board light grey, the
status text for a full basket. "Fermer" then hides the panel and enables play
only."""

from kalvora import CLOSE, status_left


def test_the_window_opens_on_the_options_then_fermer_readies_the_draw(kalvora):
    window = kalvora.window_rect()
    assert (window.w, window.h) == kalvora.minimum_size(), \
        f"the window opens at {window}, not at its designed size {kalvora.minimum_size()}"
    options = kalvora.options_panel
    kalvora.expect_panel_over_board(options, "options panel")
    kalvora.expect_pictures(play="dimmed", pause="dimmed")
    kalvora.expect_board_frame()
    kalvora.expect_board(skip_panels=True)
    kalvora.expect_status(status_left(90))

    kalvora.click(kalvora.button(CLOSE))
    kalvora.wait_until(lambda: kalvora.expect_panel_hidden(options, "options panel"), 20,
                       "the options panel to close")
    kalvora.wait_until(lambda: kalvora.expect_pictures(play="enabled"), 20, "the play picture enabled")
    kalvora.expect_pictures(pause="dimmed")
    kalvora.expect_board()
    kalvora.expect_ball_panel_hidden()

    kalvora.close()
