"""The evening run from the keyboard, as a presenter remote does it. Page
Down starts a reveal and B pauses the automatic draw; F11 fills the screen
with the window and lays the board out to it, where the Right arrow reveals
the next number and "." pauses again; Escape gives back the window at its
earlier place and size, whether it was normal or maximised. A screen reader
is told each number as it lands ("Numéro tiré : N"), and nothing while the
ball turns. A remote's "slideshow" button (F5, then Escape) goes into full
screen and out, and a key held down counts once."""

from kalvora import NUMBER_DRAWN


def test_a_presenter_remote_runs_the_draw_and_the_full_screen(kalvora, screen):
    kalvora.use_sound_if_present()
    designed = kalvora.window_rect()
    kalvora.close_options()

    # A reveal from the keyboard, in the automatic draw the options left set.
    kalvora.key("Next")
    kalvora.wait_until(lambda: kalvora.expect_panel_painted(kalvora.ball_panel, "ball panel"), 20,
                       "the ball panel shown after Page Down")
    kalvora.expect_pictures(play="dimmed", pause="enabled")
    kalvora.key("b")
    kalvora.wait_until(lambda: kalvora.expect_pictures(play="enabled", pause="dimmed"), 20,
                       "B pausing the draw: play enabled, pause dimmed")
    # Paused: the number lands, stays its display seconds, and no other follows.
    kalvora.wait_until(kalvora.expect_ball_panel_hidden, 60, "the ball panel hidden after the display seconds")
    first = kalvora.board().latest
    kalvora.expect_board(gold=[first])
    kalvora.wait_until(lambda: heard(kalvora, first), 20, f'a screen reader told "Numéro tiré : {first}" alone')

    # Full screen.
    kalvora.key("F11")
    kalvora.wait_until(lambda: at(kalvora, screen.rect), 30, "F11: the window fills the screen")
    kalvora.wait_until(kalvora.expect_board_frame, 30, "the board frame laid out to the screen")
    kalvora.expect_board(gold=[first])

    kalvora.key("Right")
    kalvora.wait_until(lambda: kalvora.expect_panel_over_board(kalvora.ball_panel, "ball panel"), 20,
                       "the ball panel centred over the full-screen board after the Right arrow")
    kalvora.key("period")
    kalvora.wait_until(lambda: kalvora.expect_pictures(play="enabled", pause="dimmed"), 20,
                       '"." pausing the draw: play enabled, pause dimmed')
    kalvora.wait_until(kalvora.expect_ball_panel_hidden, 60, "the ball panel hidden after the display seconds")
    second = kalvora.board().latest
    kalvora.expect_board(blue=[first], gold=[second])
    # The "?" of the second turn told nothing.
    kalvora.wait_until(lambda: heard(kalvora, first, second), 20,
                       f'a screen reader told "Numéro tiré : {second}" next, nothing in between')

    kalvora.key("Escape")
    kalvora.wait_until(lambda: at(kalvora, designed), 30, "Escape: the window back at its place and size")
    kalvora.wait_until(kalvora.expect_board_frame, 30, "the board frame at the designed size")
    kalvora.expect_board(blue=[first], gold=[second])

    # From the maximised window and back to it.
    kalvora.toggle_maximise()

    def maximised():
        now = kalvora.window_rect()
        assert now != designed, "the window kept its place and size after a double click on its title bar"
        return now

    maximised_at = kalvora.wait_until(maximised, 30, "the window maximised")
    kalvora.key("F11")
    kalvora.wait_until(lambda: at(kalvora, screen.rect), 30, "F11 on the maximised window: the screen filled")
    kalvora.wait_until(kalvora.expect_board_frame, 30, "the board frame laid out to the screen")
    kalvora.key("Escape")
    kalvora.wait_until(lambda: at(kalvora, maximised_at), 30, "Escape: the window maximised again")
    kalvora.wait_until(kalvora.expect_board_frame, 30, "the board frame at the maximised size")

    kalvora.close()


def test_a_remote_s_slideshow_button_and_a_held_key(kalvora, screen):
    """A remote's "slideshow" button sends F5, then Escape: in full screen
    and back. B held down 1.5 s on a focused board cell, with the X server's
    own auto-repeat, pauses the draw once and edits no cell: no editor
    opens, every cell keeps its number, and Page Down then plays."""
    designed = kalvora.window_rect()
    kalvora.close_options()
    kalvora.key("F5")
    kalvora.wait_until(lambda: at(kalvora, screen.rect), 30, "F5: the window fills the screen")
    kalvora.key("Escape")
    kalvora.wait_until(lambda: at(kalvora, designed), 30, "Escape: the window back at its place and size")

    numbers = kalvora.cell_texts()
    assert numbers == sorted(numbers, key=int) and len(numbers) == 90, f"the board reads {numbers}"
    kalvora.click(kalvora.cell_places()[45].centre)
    kalvora.key("Next")
    kalvora.wait_until(lambda: kalvora.expect_pictures(play="dimmed", pause="enabled"), 20,
                       "Page Down: a reveal, pause enabled")
    kalvora.hold("b", 1.5)
    kalvora.wait_until(lambda: kalvora.expect_pictures(play="enabled", pause="dimmed"), 20,
                       "B held: the draw paused")
    # Enter ends an edit, had one begun, and keeps what it typed.
    kalvora.key("Return")
    kalvora.wait_until(lambda: kalvora.expect_pictures(play="enabled", pause="dimmed"), 20, "Enter: nothing played")
    assert kalvora.cell_texts() == numbers, f"B held on the board edited its cells: {kalvora.cell_texts()}"
    kalvora.wait_until(kalvora.expect_ball_panel_hidden, 60, "the ball panel hidden after the display seconds")
    first = kalvora.board().latest

    kalvora.key("Next")

    def second_landed():
        board = kalvora.board()
        assert board.shown("blue") == [first] and board.latest != first, f"the board shows {board}"
        return True

    kalvora.wait_until(second_landed, 30, "Page Down after the held B: the next number landed")
    assert kalvora.cell_texts() == numbers, f"the board's cells changed: {kalvora.cell_texts()}"
    kalvora.close()


def at(kalvora, place):
    now = kalvora.window_rect()
    assert now == place, f"the window is at {now}, not {place}"
    return True


def heard(kalvora, *numbers):
    told = kalvora.heard()
    assert told == [NUMBER_DRAWN.format(n) for n in numbers], f"a screen reader was told {told}"
    announced = kalvora.announced()
    assert announced == [f"Numéro {n}" for n in numbers], f"the window announced {announced}"
    return True
