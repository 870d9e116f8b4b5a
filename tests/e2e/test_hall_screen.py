"""The hall's screen on a desktop of two monitors, a 1920 x 1080 laptop and
a 1920 x 1080 projector to its right (Xorg's dummy driver, its monitors
made with xrandr). S opens it full screen on the projector while the
operator's window stays as it was on the laptop, with the keys; after a
reveal both screens show the number; a card checked is framed on the
hall's board only once confirmed with Enter, never as its numbers are
typed; the projector unplugged closes the hall's screen and the draw goes
on; the operator's window moved onto the projector sends the hall's screen
to the laptop. A click on the hall's screen leaves the keys with the
operator's window: the remote's Page Down and the cage's digits still act.
The projector unplugged, the laptop says so; plugged back, the hall's screen
opens again. On the laptop alone S opens nothing and says why."""

import pytest

import desktop
from kalvora import CARD_FIELD, DRAWN, LATEST
from screen import Rect

HALL_TITLE = "Kalvora 90 - Écran de salle"
HALL_BOARD = "Tableau de la salle"
HALL_BALL = "Boule de la salle"
ONE_SCREEN = "Un seul écran : branchez le projecteur, ou passez en plein écran avec F11."
UNPLUGGED = "Projecteur débranché : l'écran de salle est fermé. Il se rouvrira au rebranchement."
CAGE = "Tirage au boulier"
CAGE_FIELD = "Numéro de la boule"
PROJECTOR = Rect(desktop.MONITOR[0], 0, *desktop.MONITOR)
LAPTOP = Rect(0, 0, *desktop.MONITOR)


# The two monitors' desktop stands in for conftest's one-screen desk.
from twomonitors import two_monitor_desk  # noqa: E402,F401


def hall_windows(kalvora):
    """The program's X windows shown under the hall's title."""
    found = desktop.run(["xdotool", "search", "--onlyvisible", "--pid", str(kalvora.process.pid)], check=False)
    return [xid for xid in found.split()
            if desktop.run(["xdotool", "getwindowname", xid], check=False).strip() == HALL_TITLE]


def x_geometry(xid):
    said = desktop.run(["xdotool", "getwindowgeometry", "--shell", xid])
    values = dict(line.split("=") for line in said.split())
    return Rect(values["X"], values["Y"], values["WIDTH"], values["HEIGHT"])


def show_the_hall(kalvora):
    """S, and the hall's window shown full screen on the projector: its id."""
    kalvora.key("s")
    kalvora.wait_until(lambda: kalvora.expect(len(hall_windows(kalvora)) == 1, "no hall's window"), 30,
                       "S: the hall's screen shown")
    hall = hall_windows(kalvora)[0]
    kalvora.wait_until(lambda: kalvora.expect(x_geometry(hall) == PROJECTOR, f"the hall's window is at "
                                              f"{x_geometry(hall)}"), 30, "the hall's screen on the projector")
    return hall


def choose_the_cage(kalvora):
    """"Tirage au boulier" chosen in the options panel, then "Fermer"."""
    radio = kalvora.find("radio button", CAGE)
    kalvora.click(radio)
    kalvora.wait_until(lambda: kalvora.expect(kalvora.checked(radio), "the cage not chosen"), 20,
                       "Tirage au boulier chosen")
    kalvora.close_options()


def hall_node(kalvora, name):
    """An object of the hall's window, as a screen reader finds it."""
    node = kalvora.descendant(lambda n: n.name == name, kalvora.app)
    assert node is not None, f'a screen reader finds no "{name}"'
    return node


def frame_colours(shot, colours):
    """Which of the two frames' colours show in a shot (their fills are
    exact: no pixel of them is blended)."""
    found = set()
    for name in ("CheckDrawn", "CheckMissing"):
        red, green, blue = getattr(colours, name)
        pattern, at = bytes((blue, green, red)), -1
        while True:
            at = shot.data.find(pattern, at + 1)
            if at < 0:
                break
            if at % 4 == 0:
                found.add(name)
                break
    return found


def hall_cell(board, number):
    """Where the cell of a number lies on the hall's board: nine rows of
    ten, the cell of n at row (n - 1) // 10, column (n - 1) % 10."""
    row, column = divmod(number - 1, 10)
    w, h = board.w / 10, board.h / 9
    return Rect(board.x + column * w, board.y + row * h, w, h)


def test_the_room_sees_the_draw_on_the_projector(desk, launch):
    desk.set_monitors(desktop.LAPTOP_AND_PROJECTOR)
    kalvora = launch()
    kalvora.use_sound_if_present()
    window = kalvora.window_rect()
    assert LAPTOP.contains(window.x, window.y) and window.right <= LAPTOP.right, f"the window is at {window}"

    kalvora.key("s")

    def the_hall_window():
        found = hall_windows(kalvora)
        assert len(found) == 1, f"the hall's windows shown: {found}"
        return found[0]

    hall = kalvora.wait_until(the_hall_window, 30, "S: the hall's screen shown")
    kalvora.wait_until(lambda: kalvora.expect(x_geometry(hall) == PROJECTOR, f"the hall's window is at "
                                              f"{x_geometry(hall)}"), 30, "the hall's screen full screen on the projector")
    # The operator's window keeps its place, its size and the keys.
    assert kalvora.window_rect() == window
    focus, _ = desk.focus()
    assert int(focus) != int(hall), "the hall's window took the keyboard"

    kalvora.choose_manual_draw()
    kalvora.close_options()
    kalvora.key("Next")
    number = kalvora.wait_until(kalvora.ball_number, 60, "a number on the operator's ball")
    ball = hall_node(kalvora, HALL_BALL)
    assert PROJECTOR.contains(*kalvora.rect(ball).centre), f"the hall's ball is at {kalvora.rect(ball)}"

    def hall_reads_it():
        text = kalvora.ball_text(kalvora.screen.shot(), ball)
        assert text == str(number), f'the hall\'s ball reads "{text}"'
        return True

    kalvora.wait_until(hall_reads_it, 20, f"the hall's ball reading {number}")
    # One voice for a screen reader: the number announced once, by the
    # operator's window.
    said = kalvora.announced()
    assert said.count(f"Numéro {number}") == 1, f"a screen reader was told {said}"

    # A card claimed: its numbers typed, then confirmed with Enter.
    board = kalvora.board()
    drawn = board.heard_as(DRAWN) + board.heard_as(LATEST)
    missing = next(n for n in range(90, 0, -1) if n not in drawn)
    kalvora.key("v")
    field = kalvora.find("text", CARD_FIELD)
    kalvora.wait_until(lambda: kalvora.expect(kalvora.focused(field), "the card field has not the focus"), 20,
                       "V: the card check open")
    hall_board = kalvora.rect(hall_node(kalvora, HALL_BOARD))
    assert PROJECTOR.contains(*hall_board.centre), f"the hall's board is at {hall_board}"
    kalvora.type(f"{missing}, {number}")

    def typed_frames_on_the_window_only():
        shot = kalvora.screen.shot()
        assert frame_colours(shot.crop(kalvora.window_rect()), kalvora.colours) == {"CheckDrawn", "CheckMissing"}, \
            "the operator's board does not frame the numbers typed"
        assert not frame_colours(shot.crop(hall_board), kalvora.colours), "the hall shows a card being typed"

    kalvora.wait_until(typed_frames_on_the_window_only, 20, "the card framed on the operator's board only")
    kalvora.holds(typed_frames_on_the_window_only, 1, "the room not shown the card being typed")

    kalvora.key("Return")

    def confirmed_frames_in_the_hall():
        shot = kalvora.screen.shot()
        seen = {n: frame_colours(shot.crop(hall_cell(hall_board, n)), kalvora.colours) for n in (number, missing)}
        assert seen == {number: {"CheckDrawn"}, missing: {"CheckMissing"}}, f"the hall frames {seen}"
        return True

    kalvora.wait_until(confirmed_frames_in_the_hall, 20, "Enter: the card framed on the hall's board")

    # The operator's window moved onto the projector: the hall's screen goes
    # to the laptop; moved back, to the projector again.
    kalvora.key("Escape")
    for (x, y), hall_on in (((PROJECTOR.x + 200, 200), LAPTOP), ((200, 200), PROJECTOR)):
        desktop.run(["xdotool", "windowmove", kalvora.xid, str(x), str(y)])
        kalvora.wait_until(lambda: kalvora.expect(x_geometry(the_hall_window()) == hall_on,
                                                  f"the hall's window is at {x_geometry(the_hall_window())}"),
                           30, f"the window moved to {x}, {y}: the hall's screen full screen at {hall_on}")

    # The projector unplugged: the hall's screen goes, the draw goes on.
    desk.set_monitors(desktop.LAPTOP_ALONE)
    kalvora.wait_until(lambda: kalvora.expect(not hall_windows(kalvora), "the hall's window is still shown"), 30,
                       "the projector unplugged: the hall's screen closed")
    assert kalvora.process.poll() is None
    kalvora.wait_until(lambda: kalvora.expect_board(gold=[number]), 20, "the operator's board as it was")
    kalvora.wait_until(lambda: kalvora.expect_pictures(play="enabled"), 60, "play enabled again")
    kalvora.key("Next")
    kalvora.wait_until(lambda: kalvora.expect(kalvora.board().latest not in (None, number), "no second number"),
                       60, "the draw going on: a second number")
    kalvora.close()


def test_a_click_on_the_hall_keeps_the_keys_and_a_projector_comes_back(desk, launch):
    desk.set_monitors(desktop.LAPTOP_AND_PROJECTOR)
    kalvora = launch()
    kalvora.use_sound_if_present()
    choose_the_cage(kalvora)
    hall = show_the_hall(kalvora)

    # A click in the middle of the projector, as a hand on the wrong mouse
    # does; then the keys as the remote and the keyboard send them, to
    # whichever window has the focus (the program's window is not made the
    # active one again first).
    told_before = desk.openbox.log.stat().st_size
    kalvora.click(PROJECTOR.centre)

    def keys_with_the_operator():
        focus, active = desk.focus()
        assert focus and int(focus) == int(kalvora.xid), f"the X input focus is on {focus or 'nothing'}"
        assert active.endswith(hex(int(kalvora.xid))), f"openbox says {active}"
        return True

    kalvora.wait_until(keys_with_the_operator, 10, "the click on the hall's screen: the keys with the operator")
    kalvora.holds(keys_with_the_operator, 1, "the keys kept by the operator's window")
    # The window manager was never asked to give the keyboard to the hall's
    # screen: a desktop that then gives it to no window at all never can.
    with open(desk.openbox.log, "rb") as log:
        log.seek(told_before)
        told = log.read().decode(errors="replace")
    assert f"focus window {hex(int(hall))} " not in told, f"openbox tried to focus the hall's screen: {told}"
    desktop.run(["xdotool", "key", "--clearmodifiers", "Next"])
    field = kalvora.find("text", CAGE_FIELD)
    kalvora.wait_until(lambda: kalvora.expect(kalvora.focused(field), "the cage's entry is not open"), 20,
                       "Page Down: the cage's entry open")
    desktop.run(["xdotool", "key", "--clearmodifiers", "4", "2", "Return"])
    kalvora.wait_until(lambda: kalvora.expect_board(gold=[42], skip_panels=True), 20, "42 typed: it lands")

    # The projector unplugged: the laptop says so, in the band over the
    # header and to a screen reader; plugged back, the hall's screen is open
    # again, on it.
    desk.set_monitors(desktop.LAPTOP_ALONE)
    kalvora.wait_until(lambda: kalvora.expect(not hall_windows(kalvora), "the hall's window is still shown"), 30,
                       "the projector unplugged: the hall's screen closed")
    kalvora.wait_until(lambda: kalvora.has("label", UNPLUGGED), 20, "the laptop saying the projector went")
    kalvora.wait_until(lambda: kalvora.expect(UNPLUGGED in kalvora.announced(), f"announced {kalvora.announced()}"),
                       20, "a screen reader told the projector went")
    label = kalvora.descendant(lambda n: n.getRoleName() == "label" and n.name == UNPLUGGED)
    place = kalvora.rect(label)
    assert kalvora.window_rect().contains(*place.centre), f"the message is at {place}"
    desk.set_monitors(desktop.LAPTOP_AND_PROJECTOR)

    def hall_back():
        found = hall_windows(kalvora)
        assert len(found) == 1 and x_geometry(found[0]) == PROJECTOR, \
            f"the hall's windows: {[(xid, x_geometry(xid)) for xid in found]}"
        return True

    kalvora.wait_until(hall_back, 30, "the projector plugged back: the hall's screen open on it again")
    kalvora.wait_until(lambda: kalvora.expect_board(gold=[42], skip_panels=True), 20, "the draw as it was")
    kalvora.close()


def test_the_laptop_alone_is_told_why(desk, launch):
    desk.set_monitors(desktop.LAPTOP_ALONE)
    kalvora = launch()
    kalvora.key("s")
    kalvora.wait_until(lambda: kalvora.has("label", ONE_SCREEN), 20,
                       "the message under the button in the options panel")
    kalvora.wait_until(lambda: kalvora.expect(ONE_SCREEN in kalvora.announced(), f"announced {kalvora.announced()}"),
                       20, "the message said to a screen reader")
    kalvora.holds(lambda: kalvora.expect(not hall_windows(kalvora), "a hall's window shown"), 2,
                  "no hall's window")
    kalvora.close()
