"""Maximising and restoring through the window manager. At each size the
board, its frame, the options panel and the ball panel are painted where the
accessibility tree puts them, the panels centred over the board, and the
controls are clicked where they then are."""

from kalvora import NEW_DRAW, OPTIONS, PAUSE, PLAY, WATCHABLE_SECONDS


def test_the_window_lays_itself_out_maximised_and_restored(kalvora, screen):
    kalvora.set_seconds(display=WATCHABLE_SECONDS, pause=1)
    kalvora.use_sound_if_present()
    designed = kalvora.window_rect()
    options = kalvora.options_panel
    first_options_place = kalvora.rect(options)

    kalvora.toggle_maximise()
    maximised = kalvora.wait_until(lambda: changed_from(kalvora, designed), 30, "the window maximised")
    left, right, top, bottom = kalvora.frame_extents()
    assert (maximised.w, maximised.h) == (screen.rect.w - left - right, screen.rect.h - top - bottom), \
        f"maximised to {maximised} in a frame of {left, right, top, bottom} on the {screen.rect} screen"

    kalvora.wait_until(kalvora.expect_board_frame, 30, "the board frame at the maximised size")
    kalvora.expect_panel_over_board(options, "options panel")
    kalvora.expect_board(skip_panels=True)

    # The panel's controls moved with it.
    kalvora.close_options()
    kalvora.expect_board()

    # A reveal after maximising shows the ball panel over the middle of the
    # maximised board.
    kalvora.click(kalvora.button(PLAY))
    kalvora.wait_until(kalvora.expect_ball_question_mark, 20, 'the ball panel with "?" at the maximised size')
    kalvora.expect_panel_over_board(kalvora.ball_panel, "ball panel")
    # One number only: pause before the automatic draw goes on.
    kalvora.click(kalvora.button(PAUSE))
    number = kalvora.wait_until(kalvora.ball_number, 30, "a number on the ball")
    kalvora.wait_until(kalvora.expect_ball_panel_hidden, 30, "the ball panel hidden")
    kalvora.expect_board(gold=[number])

    kalvora.toggle_maximise()
    restored = kalvora.wait_until(lambda: changed_from(kalvora, maximised), 30, "the window restored")
    assert (restored.w, restored.h) == (designed.w, designed.h), f"restored to {restored}, not to {designed}"
    kalvora.wait_until(kalvora.expect_board_frame, 30, "the board frame at the designed size")
    kalvora.expect_board(gold=[number])

    kalvora.click(kalvora.button(OPTIONS))

    def options_back():
        kalvora.expect_panel_over_board(options, "options panel")
        place = kalvora.rect(options)
        assert (place.x - restored.x, place.y - restored.y) == \
            (first_options_place.x - designed.x, first_options_place.y - designed.y), \
            f"the options panel at {place}, first at {first_options_place}"
        return True

    kalvora.wait_until(options_back, 20, "the options panel back at its first place")
    # A clear board, so that no gold cell lies beside the ball panel's outline.
    kalvora.click(kalvora.button(NEW_DRAW))
    kalvora.close_options()
    kalvora.click(kalvora.button(PLAY))
    kalvora.wait_until(kalvora.expect_ball_question_mark, 20, 'the ball panel with "?" at the designed size')
    kalvora.expect_panel_over_board(kalvora.ball_panel, "ball panel")

    kalvora.close()


def changed_from(kalvora, before):
    now = kalvora.window_rect()
    assert (now.w, now.h) != (before.w, before.h), f"the window keeps its size {before}"
    return now
