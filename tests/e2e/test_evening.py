"""An evening run with the keys alone, as a presenter remote and the hall's
keyboard run it, in full screen on a 1920 x 1080 screen; clicks only where
no key does the job (the options picture, the options' buttons and radios),
at the places the accessibility tree gives.

- The remote starts it: Page Down closes the options panel open at start,
  as "Fermer" does; the next Page Down plays.
- An automatic draw: B pauses it; B again, "." and B once more can do
  nothing and are swallowed: every cell of the board keeps its own number,
  on the screen and for a screen reader, and Page Down then plays.
- V opens "Vérifier un carton", Escape closes it, Page Down plays on.
- A new draw from the options panel, then the hall's cage ("Tirage au
  boulier"), the options closed with Page Down.
- From the cage: after 34 and Enter, R then V open the card check at once,
  with nothing typed into the cage's entry; after Escape, 12 and Enter
  lands 12.
- A mistyped ball (7), the options opened and closed, then Ctrl+Z: 7 goes
  back into the basket, and the right ball (17) lands.
- Back to the automatic draw; during its pause countdown the options are
  opened and the cage chosen: no number of the program's own lands, however
  long one waits past the pause seconds, and the next ball typed lands.

The display and pause seconds are lowered with their "-" to keep the evening
short; every number still stands on the ball long enough to be read there.
"""

import time

import boardtext
from kalvora import BOARD, CARD_FIELD, NEW_DRAW, OPTIONS, status_left
from test_boulier import CAGE, last_numbers

AUTOMATIC = "Tirage automatique"
CAGE_ENTRY = "Numéro de la boule"
DISPLAY, PAUSE = 3, 4  # seconds, lowered from 5 with the "-"


# --- What the room sees ------------------------------------------------------

def drawn(kalvora, blue, latest, left):
    """A check: the board shows these numbers drawn (blue) and the latest
    (gold), every other cell grey (but those under a panel shown), a screen
    reader hears them so; the status text counts `left` in the basket."""
    def check():
        kalvora.expect_board(blue=blue, gold=[latest] if latest else [], skip_panels=True)
        kalvora.expect_status(status_left(left))
        return True
    return check


def cell_names(kalvora):
    """The board's cells as a screen reader reads them, row by row; an
    editor open on a cell fails the check with what it holds."""
    table = kalvora.find("table", BOARD)
    editor = kalvora.descendant(lambda n: n.getRoleName() == "text", table)
    if editor is not None:
        raise AssertionError(f'a board cell is being edited: it holds "{editor.queryText().getText(0, -1)}"')
    return [child.name for child in table if child is not None and child.getRoleName() == "table cell"]


def expect_cells_hold_their_numbers(kalvora):
    """No cell edited: each of the 90 is named by its own number (1 to 90,
    row by row) and none has an editor open."""
    names = cell_names(kalvora)
    wrong = {i: name for i, name in enumerate(names, 1) if name != str(i)}
    assert len(names) == 90 and not wrong, f"board cells not named by their own number: {wrong}"
    return True


def entry_text(kalvora):
    return kalvora.find("text", CAGE_ENTRY).queryText().getText(0, -1)


def expect_entry_empty(kalvora, after):
    typed = entry_text(kalvora)
    assert typed == "", f'after {after}, the cage\'s entry holds "{typed}"'


def card_check_open(kalvora, field):
    """"Vérifier un carton" open: its field shown, empty, with the keyboard's
    focus."""
    kalvora.expect(kalvora.showing(field), "the card check's field is not shown")
    typed = field.queryText().getText(0, -1)
    assert typed == "", f'the card check\'s field holds "{typed}"'
    kalvora.expect(kalvora.focused(field), "the card check's field has not the focus")
    return True


# --- Steps -------------------------------------------------------------------

def full_screen(kalvora, screen):
    kalvora.key("F11")

    def filled():
        now = kalvora.window_rect()
        assert now == screen.rect, f"the window is at {now}, not over the whole screen {screen.rect}"
        return True

    kalvora.wait_until(filled, 30, "F11: the window fills the 1920 x 1080 screen")
    kalvora.wait_until(kalvora.expect_board_frame, 30, "the board frame laid out to the screen")


def close_options_with_page_down(kalvora, what):
    """The remote's next with the options panel open: it closes as with
    "Fermer", play enabled."""
    options = kalvora.options_panel
    kalvora.expect(kalvora.showing(options), "the options panel is not open")
    kalvora.key("Next")
    kalvora.wait_until(lambda: kalvora.expect_panel_hidden(options, "options panel"), 20,
                       f"Page Down closing the options panel, {what}")
    kalvora.wait_until(lambda: kalvora.expect_pictures(play="enabled"), 20, f"play enabled, {what}")


def open_options(kalvora, what):
    kalvora.click(kalvora.button(OPTIONS))
    kalvora.wait_until(lambda: kalvora.expect_panel_over_board(kalvora.options_panel, "options panel"), 20,
                       f"the options panel open, {what}")


def choose(kalvora, mode):
    radio = kalvora.find("radio button", mode)
    kalvora.click(radio)
    kalvora.wait_until(lambda: kalvora.expect(kalvora.checked(radio), f'"{mode}" not checked'), 20,
                       f'"{mode}" chosen')


def reveal_paused_with_b(kalvora, what):
    """A reveal under way (Page Down pressed): B pauses the draw, and the
    number lands on the ball, stands its display seconds and goes; the
    number."""
    kalvora.wait_until(lambda: kalvora.expect_panel_painted(kalvora.ball_panel, "ball panel"), 20,
                       f"the ball panel shown, {what}")
    kalvora.key("b")
    kalvora.wait_until(lambda: kalvora.expect_pictures(play="enabled", pause="dimmed"), 20,
                       f"B pausing the draw, {what}: play enabled, pause dimmed")
    number = kalvora.wait_until(kalvora.ball_number, 30, f"the number on the ball, {what}")
    kalvora.wait_until(kalvora.expect_ball_panel_hidden, 30, f"the ball panel hidden, {what}")
    return number


def call(kalvora, number):
    """Types a ball from the hall's cage, then Enter."""
    kalvora.key(*str(number), "Return")


def ball_reads(kalvora, number):
    kalvora.wait_until(lambda: kalvora.expect(kalvora.ball_number() == number, f"{number} not on the ball"), 20,
                       f"{number} on the ball, standing still")


# --- The evening ---------------------------------------------------------------

def test_an_evening_from_the_keys_with_a_remote_and_the_hall_cage(kalvora, screen):
    full_screen(kalvora, screen)
    kalvora.set_seconds(display=DISPLAY, pause=PAUSE)
    kalvora.use_sound_if_present()

    # The remote starts the evening.
    close_options_with_page_down(kalvora, "at the start of the evening")
    kalvora.expect_pictures(pause="dimmed")
    drawn(kalvora, [], None, 90)()

    # An automatic draw: B pauses; B, "." and B again cannot pause and do
    # nothing at all; Page Down then plays.
    kalvora.key("Next")
    first = reveal_paused_with_b(kalvora, "first number")
    drawn(kalvora, [], first, 89)()
    kalvora.key("b", "period", "b", "Next")

    def next_plays():
        # The reveal shows once every key before Page Down has been taken.
        if not kalvora.showing(kalvora.ball_panel):
            expect_cells_hold_their_numbers(kalvora)  # why, when a cell took the keys
            raise AssertionError("Page Down started no reveal")
        return expect_cells_hold_their_numbers(kalvora)

    kalvora.wait_until(next_plays, 20, 'B, ".", B swallowed, every cell its own number, then Page Down playing')
    second = reveal_paused_with_b(kalvora, "second number")
    drawn(kalvora, [first], second, 88)()
    expect_cells_hold_their_numbers(kalvora)
    kalvora.wait_until(lambda: boardtext.expect_numbers(kalvora), 60,
                       "every cell showing its own number on the screen")

    # V opens the card check, Escape closes it, Page Down plays on.
    card_field = kalvora.find("text", CARD_FIELD)
    kalvora.key("v")
    kalvora.wait_until(lambda: card_check_open(kalvora, card_field), 20, "V: the card check open")
    kalvora.key("Escape")
    kalvora.wait_until(lambda: kalvora.expect(not kalvora.showing(card_field), "the card's field still shown"), 20,
                       "Escape: the card check closed")
    drawn(kalvora, [first], second, 88)()
    kalvora.key("Next")
    third = reveal_paused_with_b(kalvora, "third number, after the card check")
    drawn(kalvora, [first, second], third, 87)()

    # A new draw, then the hall's cage.
    open_options(kalvora, "for a new draw")
    kalvora.expect_pictures(play="dimmed", pause="dimmed")
    kalvora.click(kalvora.button(NEW_DRAW))
    kalvora.wait_until(lambda: kalvora.expect_status(status_left(90)), 20, "the new draw's full basket")
    choose(kalvora, CAGE)
    close_options_with_page_down(kalvora, "the cage chosen")
    drawn(kalvora, [], None, 90)()

    # From the cage: V and R after a call are the window's, never the entry's.
    call(kalvora, 34)
    kalvora.wait_until(drawn(kalvora, [], 34, 89), 20, "34 from the cage landed")
    ball_reads(kalvora, 34)
    kalvora.key("r", "v")
    kalvora.wait_until(lambda: card_check_open(kalvora, card_field), 5,
                       "R then V after 34 and Enter: the card check open at once")
    expect_entry_empty(kalvora, "34, Enter, R and V")
    kalvora.key("Escape")
    kalvora.wait_until(lambda: kalvora.expect(not kalvora.showing(card_field), "the card's field still shown"), 20,
                       "Escape: the card check closed")
    call(kalvora, 12)
    kalvora.wait_until(drawn(kalvora, [34], 12, 88), 20, "12 from the cage landed after Escape")
    ball_reads(kalvora, 12)
    shown = last_numbers(kalvora)
    assert shown == "12, 34", f'the last numbers read "{shown}", not "12, 34"'

    # A mistyped ball, the options opened and closed, then Ctrl+Z.
    call(kalvora, 7)
    kalvora.wait_until(drawn(kalvora, [34, 12], 7, 87), 20, "the mistyped 7 landed")
    kalvora.wait_until(kalvora.expect_ball_panel_hidden, 30, "the ball panel hidden after 7's display seconds")
    open_options(kalvora, "during the draw from the cage")
    close_options_with_page_down(kalvora, "back to the cage")
    kalvora.key("ctrl+z")
    kalvora.wait_until(drawn(kalvora, [34], 12, 88), 20, "Ctrl+Z after the options: 7 back in the basket")
    kalvora.wait_until(lambda: kalvora.expect("Numéro 7 retiré" in kalvora.announced(),
                                              f"the window announced {kalvora.announced()}"), 20,
                       '"Numéro 7 retiré" announced')
    call(kalvora, 17)
    kalvora.wait_until(drawn(kalvora, [34, 12], 17, 87), 20, "the right ball, 17, landed")
    kalvora.wait_until(kalvora.expect_ball_panel_hidden, 30, "the ball panel hidden after 17's display seconds")

    # Back to the automatic draw; the cage chosen during its pause countdown.
    open_options(kalvora, "back to the automatic draw")
    choose(kalvora, AUTOMATIC)
    close_options_with_page_down(kalvora, "the automatic draw chosen")
    kalvora.key("Next")
    kalvora.wait_until(lambda: kalvora.expect_panel_painted(kalvora.ball_panel, "ball panel"), 20,
                       "Page Down playing the automatic draw")
    last = kalvora.wait_until(kalvora.ball_number, 30, "the automatic draw's number on the ball")
    kalvora.wait_until(kalvora.expect_ball_panel_hidden, 30, "the ball panel hidden: the pause countdown running")
    counting_from = time.monotonic()
    kalvora.expect_pictures(play="dimmed", pause="enabled")
    open_options(kalvora, "during the pause countdown")
    choose(kalvora, CAGE)
    chosen_after = time.monotonic() - counting_from
    assert chosen_after < PAUSE, \
        f"the cage was chosen {chosen_after:.1f} s into the {PAUSE} s pause countdown, past its end: too late to tell"
    close_options_with_page_down(kalvora, "the cage chosen during the pause countdown")
    expected = drawn(kalvora, [34, 12, 17], last, 86)
    expected()

    status, ball_panel = kalvora.status_label(), kalvora.ball_panel

    def nothing_drawn():
        kalvora.expect(not kalvora.showing(ball_panel), "the ball panel is shown: the program drew a number")
        kalvora.expect(status.name == status_left(86), f'the status text reads "{status.name}"')

    kalvora.holds(nothing_drawn, PAUSE + 3, "no number of the program's own after the cage was chosen")
    expected()

    hall = 90 if last != 90 else 89
    call(kalvora, hall)
    kalvora.wait_until(drawn(kalvora, [34, 12, 17, last], hall, 85), 20, f"{hall} from the cage landed")
    kalvora.close()
