"""Kalvora 90 running on the test desktop, seen and driven as its operator and
a screen reader do.

Every control, the ball, the status text and the board's cells are found in
the accessibility tree by their role and French name; clicks and keys are
real X input (xdotool) at the place the tree gives, in screen coordinates.
What the screen shows is read from screenshots at those places (colours, and
the ball's number, the status text and the seconds by OCR) and compared with
what the tree says: a picture that disagrees with its accessible name or
state fails the check.

A check is a method that raises AssertionError saying what it saw; the same
method serves a check made at once and a wait (wait_until), which polls it
until it holds or its deadline passes.
"""

import re
import time
from pathlib import Path

import desktop
from screen import Rect, near, hex_colour, ocr

# What the window shows and a screen reader is told, in the window's words.
TITLE = "Kalvora 90 - V1.0"
APP_ID = "org.kalvora.kalvora90"  # the menu entry's id, the window's app id on Wayland
PLAY = "Tirer le numéro suivant"
PAUSE = "Pause du tirage automatique"
OPTIONS = "Options du tirage"
LOGO = "Logo Kalvora"
BOARD = "Tableau des numéros"
BALL = "Boule"
NUMBER_DRAWN = "Numéro tiré : {}"
STATUS = "État du tirage"  # the status text's description; its name is what it says
STATUS_LEFT = "Reste dans le panier {} numéros"
NEW_DRAW = "Nouveau tirage"
CLOSE = "Fermer"
MANUAL = "Tirage manuel"
SOUND = "Lire le son du numéro"
DISPLAY_SECONDS = "Temps d'affichage en secondes"
PAUSE_SECONDS = "Temps de pause en secondes"
PLUS = {DISPLAY_SECONDS: "Augmenter le temps d'affichage", PAUSE_SECONDS: "Augmenter le temps de pause"}
MINUS = {DISPLAY_SECONDS: "Diminuer le temps d'affichage", PAUSE_SECONDS: "Diminuer le temps de pause"}
NOT_DRAWN, DRAWN, LATEST = "Numéro non tiré", "Numéro tiré", "Dernier numéro tiré"
ERROR_BOX = "Erreur"
CARD_FIELD = "Numéros du carton"

# Display or pause seconds that the polling cannot outrun: a number stays on
# the ball, or the ball panel hidden between two automatic reveals, for
# several screenshots with their OCR, even on a loaded machine.
WATCHABLE_SECONDS = 8


def status_left(count):
    return STATUS_LEFT.format(count)


class Board:
    """The board as the screen shows it and as a screen reader hears it."""

    def __init__(self, colours, heard):
        self.colours = colours  # number -> "grey", "blue", "gold" or RRGGBB, for each cell seen
        self.heard = heard  # number -> description, for all 90

    def shown(self, colour):
        return sorted(n for n, c in self.colours.items() if c == colour)

    def heard_as(self, description):
        return sorted(n for n, d in self.heard.items() if d == description)

    @property
    def latest(self):
        """The one number heard as the latest and shown gold."""
        gold, latest = self.shown("gold"), self.heard_as(LATEST)
        assert len(latest) == 1 and gold == latest, f"expected one latest number; {self}"
        return latest[0]

    def __str__(self):
        other = {n: c for n, c in self.colours.items() if c not in ("grey", "blue", "gold")}
        return (f"{len(self.colours)} cells seen: {len(self.shown('grey'))} grey, blue {self.shown('blue')}, "
                f"gold {self.shown('gold')}, other {other}; heard drawn {self.heard_as(DRAWN)}, "
                f"latest {self.heard_as(LATEST)}")


class Kalvora:
    def __init__(self, desk, screen, colours, program, folder, weston=None):
        self.desk, self.screen, self.colours = desk, screen, colours
        self.program = Path(program)
        self.folder = Path(folder)
        self.weston = weston
        self.process = None
        self.error_box_expected = False
        self._nodes = {}
        self._cell_places = (None, {})
        self._still = (None, None, 0.0)  # the ball's rectangle and pixels, and since when they are the same

    # --- Starting and ending ---------------------------------------------------

    def start(self):
        """Starts the program with its accessibility bridge on (as with a
        screen reader running) and waits until its window is shown and, on
        the X server, painted. On weston (a Weston given) the program runs
        natively on Wayland and writes its Wayland protocol log (the
        client's side) to its output."""
        import pyatspi

        env = self.desk.env()
        if self.weston is not None:
            env = self.weston.env(env)
            env["WAYLAND_DEBUG"] = "client"
        env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        self.desk.heard.clear()
        self.process = self.desk.processes.start("program", [str(self.program)], env=env,
                                                log=self.folder / "program.log")
        self.log = self.process.log

        def application():
            for app in pyatspi.Registry.getDesktop(0):
                if app is not None and app.get_process_id() == self.process.pid:
                    return app
            raise AssertionError("not on the accessibility bus yet")

        self.app = self.wait_until(application, 60, "the program on the accessibility bus")
        self.window = self.wait_until(self._main_window, 60, "the program's window shown")
        self.title = self.window.name
        if self.weston is None:
            self.xid = self.wait_until(self._x_window, 30, f'the X window "{self.title}"')
            self.wait_until(self.expect_painted, 60, "the window painted")

    def _main_window(self):
        import pyatspi

        for window in self.app:
            if window is not None and window.getState().contains(pyatspi.STATE_SHOWING) and \
                    self.descendant(lambda n: n.getRoleName() == "table" and n.name == BOARD, window):
                return window
        raise AssertionError("no window with the board shown")

    def _x_window(self):
        found = desktop.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid)], check=False)
        for xid in found.split():
            if desktop.run(["xdotool", "getwindowname", xid], check=False).strip() == self.title:
                return xid
        raise AssertionError(f"X windows of the program: {found.split()}")

    def close(self):
        """Closes the window as the operator does, with one Alt+F4 through the
        window manager; the program must end within the deadline, cleanly:
        status 0, no sanitizer report."""

        def ended():
            if self.process.poll() is None:
                focus, active = self.desk.focus()
                raise AssertionError(f"the program still runs; the X input focus is on {focus or 'nothing'}, "
                                     f"{active}; the program's window is {self.xid}; "
                                     f"the window manager {self.desk.window_manager_state()}")

        self.key("alt+F4")
        desktop.wait_until(ended, 60, "the program to end after Alt+F4")
        report = self.log.read_text(errors="replace")
        assert not re.search(r"ERROR: (Address|Leak)Sanitizer|runtime error:", report), \
            "the sanitizer reported an error:\n" + desktop.tail(self.log, 40)
        assert self.process.returncode == 0, f"the program ended with status {self.process.returncode}"

    def stop(self):
        """Ends the program at once, whatever it shows."""
        if self.process is not None:
            self.desk.processes.stop(self.process)

    # --- Waiting ---------------------------------------------------------------

    def wait_until(self, condition, timeout, what):
        """desktop.wait_until, ended at once if the program ends or an error
        box comes up unexpectedly; the accessibility bus's events are heard
        before each try."""
        from gi.repository import GLib

        def attempt():
            try:
                return condition()
            except GLib.Error as error:  # an object went away as it was read: asked again
                raise AssertionError(f"accessibility bus: {error.message}")

        return desktop.wait_until(attempt, timeout, what, guard=self._guard)

    def _guard(self, what):
        self.desk.pump()
        if self.process.poll() is not None:
            status = self.process.returncode
            raise AssertionError(f"the program ended (status {status}) while waiting for {what}:\n"
                                 + desktop.tail(self.log))
        if not self.error_box_expected and getattr(self, "app", None) is not None and self.error_box():
            raise AssertionError(f"an error box appeared while waiting for {what}")

    def holds(self, check, seconds, what):
        """Checks that something lasts: polls it for the whole time given
        (not stretched by KALVORA_E2E_TIMEOUT_SCALE: the program's own
        seconds are measured) and fails where it does not hold."""
        until = time.monotonic() + seconds
        while time.monotonic() < until:
            self._guard(what)
            try:
                check()
            except AssertionError as complaint:
                raise AssertionError(f"{what}: {complaint}") from None
            time.sleep(0.1)

    # --- The accessibility tree ------------------------------------------------

    def descendant(self, wanted, node=None):
        """The first accessible object under node (the window unless told),
        breadth first, for which wanted(object) holds; None if there is
        none."""
        import pyatspi

        return pyatspi.utils.findDescendant(self.window if node is None else node, wanted, breadth_first=True)

    def _found(self, key, wanted, what):
        """An object of the window found once, then kept: it stays the same
        object while the program runs."""
        if key not in self._nodes:
            self._nodes[key] = self.descendant(wanted)
            assert self._nodes[key] is not None, f"a screen reader finds no {what} in the window"
        return self._nodes[key]

    def find(self, role, name):
        """The window's accessible object of that role and name."""
        return self._found((role, name), lambda n: n.getRoleName() == role and n.name == name,
                           f'{role} named "{name}"')

    def button(self, name):
        return self.find("push button", name)

    def has(self, role, name, description=None):
        """A screen reader finds this object now (and hears it so described)."""
        node = self.descendant(lambda n: n.getRoleName() == role and n.name == name)
        assert node is not None, f'a screen reader finds no {role} named "{name}"'
        assert description is None or node.description == description, \
            f'the {role} "{name}" is described "{node.description}", not "{description}"'

    def _ball(self):
        # Named "Boule" until a number lands on it, then after the number.
        return self._found("ball", lambda n: n.name == BALL or n.name.startswith(NUMBER_DRAWN.format("")),
                           "ball")

    def ball_name(self):
        return self._ball().name

    def status_label(self):
        return self._found("status", lambda n: n.getRoleName() == "label" and n.description == STATUS,
                           f'label described "{STATUS}"')

    @property
    def ball_panel(self):
        """The panel the ball lies in."""
        return self._ball().parent

    @property
    def options_panel(self):
        """The panel "Fermer" lies in."""
        return self.button(CLOSE).parent

    def rect(self, node):
        import pyatspi

        box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return Rect(box.x, box.y, box.width, box.height)

    def _has_state(self, node, state):
        import pyatspi

        return node.getState().contains(getattr(pyatspi, "STATE_" + state.upper()))

    def showing(self, node):
        return self._has_state(node, "showing")

    def enabled(self, node):
        return self._has_state(node, "enabled")

    def checked(self, node):
        return self._has_state(node, "checked")

    def focused(self, node):
        """The control has the keyboard's focus."""
        return self._has_state(node, "focused")

    def error_box(self):
        """The error box, when the program shows one."""
        for window in self.app:
            if window is not None and window.name == ERROR_BOX and self.showing(window):
                return window
        return None

    def window_rect(self):
        """The window's client area on the screen."""
        return self.rect(self.window)

    def heard(self):
        """The names a screen reader was told of since the program started,
        leaving out the status text's (a screen reader reads the status text
        as it says, and is told each change of it) and the announcements
        (announced())."""
        self.desk.pump()
        return [name for role, name, description in self.desk.heard
                if description != STATUS and role != "notification"]

    def announced(self):
        """What the window announced for a screen reader to speak, in order:
        each number as it lands, and the end of the draw."""
        self.desk.pump()
        return [name for role, name, description in self.desk.heard if role == "notification"]

    def heard_status(self):
        self.desk.pump()
        return [name for role, name, description in self.desk.heard if role == "label" and description == STATUS]

    # --- Input -----------------------------------------------------------------

    def pointer_to(self, x, y):
        """Moves the pointer and waits until it is there. (Not "mousemove
        --sync", which stalls for seconds when the pointer is already at the
        place.)"""
        desktop.run(["xdotool", "mousemove", str(x), str(y)])

        def there():
            said = desktop.run(["xdotool", "getmouselocation", "--shell"])
            place = dict(line.split("=", 1) for line in said.split())
            assert (int(place["X"]), int(place["Y"])) == (x, y), f"the pointer is at {place['X']},{place['Y']}"

        desktop.wait_until(there, 10, f"the pointer at ({x}, {y})", every=0.02)

    def click(self, target):
        """A left click at the middle of a control, or at a point."""
        x, y = self.rect(target).centre if not isinstance(target, tuple) else target
        self.pointer_to(x, y)
        desktop.run(["xdotool", "click", "1"])

    def activate(self):
        """Makes the program's window the active one, as a click on it does,
        and waits until the window manager says it is and the X server gives
        it the keyboard's input."""

        def active():
            focus, said = self.desk.focus()
            now = said.split("#")[-1].strip() if "#" in said else ""
            if now == "" or int(now, 16) != int(self.xid):
                desktop.run(["xdotool", "windowactivate", self.xid], check=False)
            assert now and int(now, 16) == int(self.xid), \
                f"the active window is {now or 'none'}, not the program's {self.xid}"
            assert focus == self.xid, f"the X input focus is on {focus or 'nothing'}, not the program's {self.xid}"

        desktop.wait_until(active, 20, "the program's window active, with the keyboard's focus")

    def key(self, *keys):
        """Presses keys (xdotool's names: Next, Right, b, period, F11,
        Escape) as the keyboard does: to the window that has the focus, the
        program's window made the active one and given the focus first."""
        self.activate()
        desktop.run(["xdotool", "key", "--clearmodifiers", *keys])

    def hold(self, key, seconds):
        """Holds a key down, as a finger left on a remote's button does: the
        X server repeats it (after 660 ms, 25 times a second) until it is let
        go."""
        self.activate()
        desktop.run(["xdotool", "keydown", key, "sleep", str(seconds), "keyup", key])

    def type(self, text):
        """Types text as the keyboard does, into the control that has the
        focus in the program's window."""
        self.activate()
        desktop.run(["xdotool", "type", "--delay", "80", text])

    def press(self, node):
        """Presses a control through its accessible action, as a screen
        reader does (where there is no X input: on weston)."""
        action = node.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        assert "Press" in names, f'"{node.name}" has no press action, only {names}'
        assert action.doAction(names.index("Press")), f'the press action of "{node.name}" failed'

    def frame_extents(self):
        """The window manager's frame around the window: left, right, top,
        bottom."""
        said = desktop.run(["xprop", "-id", self.xid, "_NET_FRAME_EXTENTS"])
        values = [int(v) for v in re.findall(r"\d+", said.split("=", 1)[-1])]
        assert len(values) == 4, f"no frame extents: {said.strip()}"
        return values

    def minimum_size(self):
        """The smallest size the program gives the window manager for its
        window."""
        said = desktop.run(["xprop", "-id", self.xid, "WM_NORMAL_HINTS"])
        found = re.search(r"minimum size: (\d+) by (\d+)", said)
        assert found, f"the window has no minimum size: {said.strip()}"
        return int(found.group(1)), int(found.group(2))

    def toggle_maximise(self):
        """Double-clicks the title bar: the window manager maximises or
        restores the window."""
        window = self.window_rect()
        _, _, top, _ = self.frame_extents()
        self.pointer_to(window.x + window.w // 2, window.y - top // 2)
        desktop.run(["xdotool", "click", "--repeat", "2", "--delay", "120", "1"])

    def use_sound_if_present(self):
        """The sound box stays ticked when the number sounds are beside the
        program (the machine may have no audio device: the draw goes on
        silently); without them every reveal would stop on an error box, so
        it is unticked."""
        sounds = self.program.parent / "numeros"
        if (sounds / "1.mp3").is_file() and (sounds / "90.mp3").is_file():
            return
        box = self.find("check box", SOUND)
        self.click(box)
        self.wait_until(lambda: self.expect(not self.checked(box), "sound box still ticked"), 20,
                        "the sound box unticked")

    def choose_manual_draw(self):
        radio = self.find("radio button", MANUAL)
        self.click(radio)
        self.wait_until(lambda: self.expect(self.checked(radio), "manual draw not chosen"), 20,
                        "the manual draw chosen")

    def close_options(self):
        """Fermer: the options panel closes and play is enabled."""
        self.click(self.button(CLOSE))
        self.wait_until(lambda: self.expect_pictures(play="enabled"), 20, "the play picture enabled after Fermer")

    @staticmethod
    def expect(condition, complaint):
        assert condition, complaint
        return True

    # --- Reading the screen ----------------------------------------------------

    def shot(self):
        """A screenshot of the window's client area."""
        return self.screen.shot(self.window_rect())

    def expect_painted(self):
        """The header band is painted: its colour just right of the logo, where
        the right-aligned title leaves the band bare."""
        logo = self.rect(self.find("push button", LOGO))
        colour = self.shot().pixel(logo.right + 4, logo.y + logo.h // 2)
        assert near(colour, self.colours.DarkRed), f"the header reads {hex_colour(colour)} beside the logo"

    def picture_state(self, name, shot=None):
        """A picture of the bottom band, "enabled" or "dimmed", as the screen
        shows it along the row through its middle and as a screen reader is
        told. Enabled, a white part of it is white; dimmed, its white parts
        are white laid over the band's brown at part opacity."""
        picture = self.button(name)
        place = self.rect(picture)
        shot = shot or self.shot()
        row = [shot.pixel(x, place.y + place.h // 2) for x in range(place.x, place.right)]
        white, brown = self.colours.White, self.colours.Brown
        if any(near(colour, white, 6) for colour in row):
            shown = "enabled"
        elif any(self._white_over(colour, brown) for colour in row):
            shown = "dimmed"
        else:
            shown = "neither enabled nor dimmed (" + " ".join(hex_colour(c) for c in row) + ")"
        told = "enabled" if self.enabled(picture) else "dimmed"
        assert shown == told, f'the picture "{name}" shows {shown} but a screen reader is told it is {told}'
        return shown

    def _white_over(self, colour, under):
        """White drawn at an opacity between 0.3 and 0.9 over `under`, the
        same opacity in each channel."""
        white = self.colours.White
        opacities = [(c - u) / (w - u) for c, u, w in zip(colour, under, white) if w - u > 40]
        return opacities and 0.3 <= min(opacities) and max(opacities) <= 0.9 \
            and max(opacities) - min(opacities) <= 0.06

    def expect_pictures(self, play=None, pause=None):
        shot = self.shot()
        states = {PLAY: play, PAUSE: pause}
        seen = {name: self.picture_state(name, shot) for name, want in states.items() if want}
        assert all(seen[name] == want for name, want in states.items() if want), \
            "the play and pause pictures are " + ", ".join(f"{n}: {s}" for n, s in seen.items())
        return True

    def status_text(self, shot=None):
        place = self.rect(self.status_label())
        return ocr((shot or self.shot()).crop(place), self.folder,
                   ["-colorspace", "gray", "-negate", "-resize", "300%"], ["-l", "fra", "--psm", "7"])

    def expect_status(self, text):
        """The status text reads `text` on the screen and to a screen
        reader."""
        told = self.status_label().name
        assert told == text, f'a screen reader reads the status text "{told}"'
        shown = self.status_text()
        assert shown == text, f'the status text reads "{shown}" on the screen'
        return True

    # --- The seconds fields ----------------------------------------------------

    def seconds(self, field):
        """A seconds field's value, as the screen shows it (OCR of its text,
        left of its "+" and "-") and as a screen reader reads it."""
        node = self.find("text", field)
        told = node.queryText().getText(0, -1)
        box, plus = self.rect(node), self.rect(self.button(PLUS[field]))
        text = Rect(box.x + 2, box.y + 2, plus.x - box.x - 4, box.h - 4)
        shown = ocr(self.shot().crop(text), self.folder,
                    ["-colorspace", "gray", "-resize", "400%", "-bordercolor", "white", "-border", "20"],
                    ["--psm", "8", "-c", "tessedit_char_whitelist=0123456789"])
        assert shown == told, f'the field "{field}" shows "{shown}" but a screen reader reads "{told}"'
        assert told.isdigit(), f'the field "{field}" reads "{told}", not whole seconds'
        return int(told)

    def set_seconds(self, display, pause):
        """Sets the display and the pause seconds with their "+" and "-".
        Two presses at one place pair into a double click (whose second
        press a "+" or "-" ignores) unless the pointer is seen to move away
        in between, which a busy program may not see; so before each press
        of a button comes a press on the field's text, which does nothing."""
        for field, target in ((DISPLAY_SECONDS, display), (PAUSE_SECONDS, pause)):
            now = self.wait_until(lambda: self.seconds(field), 20, f'the field "{field}" read')
            button = self.button(PLUS[field] if target >= now else MINUS[field])
            box = self.rect(self.find("text", field))
            for _ in range(abs(target - now)):
                self.click((box.x + 8, box.y + box.h // 2))
                self.click(button)

        def read():
            now = (self.seconds(DISPLAY_SECONDS), self.seconds(PAUSE_SECONDS))
            assert now == (display, pause), f"the seconds fields read {now}"
            return True

        self.wait_until(read, 20, f"display seconds at {display} and pause seconds at {pause}")

    # --- Panels ------------------------------------------------------------------

    def _outline_sides(self, shot, place, colour):
        """Where a panel's outline is, walking in from each side of its
        place at the side's middle: the offset of its first pixel and its
        thickness, and whether the panel's white fill follows."""
        x, y = place.centre
        walks = {
            "left": [(place.x + i, y) for i in range(40)],
            "right": [(place.right - 1 - i, y) for i in range(40)],
            "top": [(x, place.y + i) for i in range(40)],
            "bottom": [(x, place.bottom - 1 - i) for i in range(40)],
        }
        sides = {}
        for side, points in walks.items():
            colours = [shot.pixel(*p) for p in points]
            inside = [i for i, c in enumerate(colours) if near(c, colour, 40)]
            if not inside:
                sides[side] = None
                continue
            start = inside[0]
            end = start
            while end + 1 < len(colours) and near(colours[end + 1], colour, 40):
                end += 1
            filled = end + 2 < len(colours) and near(colours[end + 1], self.colours.White, 6) \
                and near(colours[end + 2], self.colours.White, 6)
            sides[side] = (start, end - start + 1, filled)
        return sides

    def expect_panel_painted(self, panel, what, shot=None):
        """The panel shows on the screen where the tree puts it: its outline
        starts at each edge of its place (within a pixel), is as thick on
        every side (within a pixel), and the panel's white fill lies inside
        it."""
        assert self.showing(panel), f"a screen reader is told the {what} is not shown"
        place = self.rect(panel)
        sides = self._outline_sides(shot or self.shot(), place, self.colours.Gold)
        wrong = {side: found for side, found in sides.items() if found is None or found[0] > 1 or not found[2]}
        thickness = [found[1] for found in sides.values() if found]
        assert not wrong and max(thickness) - min(thickness) <= 1, \
            f"the {what} at {place} is not painted there: outline (offset, thickness, white inside) {sides}"
        return True

    def expect_centred_over_board(self, panel, what):
        """A panel's middle on the board's middle, within a pixel."""
        place, board = self.rect(panel), self.rect(self.find("table", BOARD))
        dx = 2 * place.x + place.w - 2 * board.x - board.w
        dy = 2 * place.y + place.h - 2 * board.y - board.h
        assert abs(dx) <= 2 and abs(dy) <= 2, f"the {what} at {place} is not centred over the board at {board}"
        return True

    def expect_panel_over_board(self, panel, what):
        return self.expect_centred_over_board(panel, what) and self.expect_panel_painted(panel, what)

    def expect_panel_hidden(self, panel, what):
        """A screen reader is told the panel is hidden, and the screen shows
        the whole board: every cell in a colour of the board."""
        assert not self.showing(panel), f"a screen reader is told the {what} is shown"
        board = self.board()
        assert len(board.colours) == 90 and not [c for c in board.colours.values()
                                                 if c not in ("grey", "blue", "gold")], \
            f"the {what} is hidden but the board does not show whole: {board}"
        return True

    def expect_ball_panel_hidden(self):
        return self.expect_panel_hidden(self.ball_panel, "ball panel")

    # --- The ball ---------------------------------------------------------------

    def ball_text(self, shot, ball=None, seen_as=()):
        """The ball's text read by OCR (the blue front of the extruded text):
        "?" or digits; the window's ball unless another (the hall's) is
        given. Two scalings of the picture, as each misreads a few of the 91
        texts the other reads right; the first that reads as a ball's text
        wins. They bring a ball of any size to the window's ball's, 193
        pixels high, a third and a quarter of it. `seen_as` are ImageMagick
        options applied to the picture first (the back of the hall's view:
        shrunk to half).

        Only the ball itself is read, never its panel: the panel's corners
        show the board beyond its rounded outline, and those specks in the
        picture's corners make tesseract misread one ball in four."""
        ball = shot.crop(self.rect(ball or self._ball()))
        blue = "#" + hex_colour(self.colours.Blue)
        text = ""
        # The ball's picture brought to one height whatever its size (the
        # room's view grows it in full screen): 64 and 48 px, a third and a
        # quarter of its design height.
        for scaling in (["-resize", "x64"], ["-resize", "x48", "-bordercolor", "white", "-border", "10"]):
            text = ocr(ball, self.folder, [*seen_as, "-fuzz", "25%", "-fill", "black", "-opaque", blue,
                                           "-fill", "white", "+opaque", "black", *scaling],
                       ["--psm", "7", "-c", "tessedit_char_whitelist=0123456789?"]).replace(" ", "")
            if text == "?" or (text.isdigit() and 1 <= int(text) <= 90):
                break
        return text

    def expect_ball_question_mark(self):
        """The ball panel shows the "?" of a reveal under way."""
        shot = self.shot()
        self.expect_panel_painted(self.ball_panel, "ball panel", shot)
        text = self.ball_text(shot)
        assert text == "?", f'the ball reads "{text}"'
        return True

    def ball_number(self):
        """The number on the ball once the ball stands still, which must be
        the number a screen reader is told. A "?" caught turning can read as
        digits: the ball stands still when its pixels stay the same over a
        quarter of a second of screenshots."""
        shot = self.shot()
        self.expect_panel_painted(self.ball_panel, "ball panel", shot)
        place = self.rect(self._ball())
        pixels = shot.crop(place).data
        last_place, last_pixels, since = self._still
        if (place, pixels) != (last_place, last_pixels):
            self._still = (place, pixels, shot.taken)
            raise AssertionError("the ball is turning")
        if shot.taken - since < 0.25:
            raise AssertionError("the ball has not stood still for a quarter of a second")
        text = self.ball_text(shot)
        assert text.isdigit() and 1 <= int(text) <= 90, f'the ball reads "{text}"'
        told = self.ball_name()
        assert told == NUMBER_DRAWN.format(text), f'the ball shows {text} but a screen reader is told "{told}"'
        return int(text)

    # --- The board ---------------------------------------------------------------

    def _cells(self):
        """The board's cells by number, with their places (read again when
        the board's place or size changes)."""
        board = self.rect(self.find("table", BOARD))
        if self._cell_places[0] != board:
            table = self.find("table", BOARD)
            cells = {}
            for child in table:
                if child is not None and child.getRoleName() == "table cell":
                    cells[int(child.name)] = (child, self.rect(child))
            assert sorted(cells) == list(range(1, 91)), f"the board's cells are numbered {sorted(cells)}"
            self._cell_places = (board, cells)
        return self._cell_places[1]

    def cell_texts(self):
        """What each board cell reads now, left to right and top to bottom."""
        table = self.find("table", BOARD)
        return [child.name for child in table if child is not None and child.getRoleName() == "table cell"]

    def cell_places(self):
        """Each cell's place on the screen, by number (read again when the
        window's place or size changes)."""
        return {number: place for number, (_, place) in self._cells().items()}

    def cells_heard(self):
        """What a screen reader hears of each cell, by number."""
        return {number: node.description for number, (node, _) in self._cells().items()}

    def board(self, skip_panels=False):
        """Each cell's colour near its top-left corner (an eighth of its width
        and height in, clear of the centred number and of the grid lines), and
        what a screen reader hears of it. A cell under a shown panel is left
        out when skip_panels is set."""
        cells = self._cells()
        covering = [self.rect(p) for p in (self.options_panel, self.ball_panel)
                    if skip_panels and self.showing(p)]
        shot = self.shot()
        colours, heard = {}, {}
        named = {"grey": self.colours.CellGrey, "blue": self.colours.Blue, "gold": self.colours.Gold}
        for number, (node, place) in cells.items():
            heard[number] = node.description
            x, y = place.x + place.w // 8, place.y + place.h // 8
            if any(panel.contains(x, y) for panel in covering):
                continue
            colour = shot.pixel(x, y)
            colours[number] = next((name for name, c in named.items() if near(colour, c, 4)), hex_colour(colour))
        return Board(colours, heard)

    def expect_board(self, blue=(), gold=(), skip_panels=False):
        """The board shows exactly these blue and gold numbers (blue in any
        order), every other cell light grey, all 90 seen unless panels are
        skipped; a screen reader hears the blue ones as drawn, the gold one as
        the latest, the others as not drawn."""
        board = self.board(skip_panels)
        expected = {n: "blue" for n in blue} | {n: "gold" for n in gold}
        seen = {n: c for n, c in board.colours.items() if c != "grey"}
        assert seen == {n: c for n, c in expected.items() if n in board.colours} and \
            (skip_panels or len(board.colours) == 90), \
            f"expected blue {sorted(blue)} and gold {list(gold)}; the board shows {board}"
        assert board.heard_as(DRAWN) == sorted(blue) and board.heard_as(LATEST) == sorted(gold), \
            f"expected drawn {sorted(blue)} and latest {list(gold)}; a screen reader hears {board}"
        return board

    def expect_board_frame(self):
        """The board's gold frame: walking out from the middle of each edge
        of the board, a gold rim right at the edge, as wide on every side
        (within a pixel), then, past the frame's edge line, the white of the
        board area. Looked at beside the first column and across the middle
        of the board, away from where the options panel lies over the
        board."""
        board = self.rect(self.find("table", BOARD))
        first = self._cells()[1][1]
        x, y = first.centre[0], board.y + board.h // 2
        walks = {
            "left": [(board.x - 1 - i, y) for i in range(12)],
            "right": [(board.right + i, y) for i in range(12)],
            "top": [(x, board.y - 1 - i) for i in range(12)],
            "bottom": [(x, board.bottom + i) for i in range(12)],
        }
        shot = self.shot()
        rims = {}
        for side, points in walks.items():
            colours = [shot.pixel(*p) for p in points]
            rim = 0
            while rim < len(colours) and near(colours[rim], self.colours.Gold, 12):
                rim += 1
            white = [near(c, self.colours.White, 12) for c in colours[rim:rim + 5]]
            rims[side] = (rim, white[-2:] == [True, True], " ".join(hex_colour(c) for c in colours))
        widths = [rim for rim, _, _ in rims.values()]
        assert min(widths) >= 2 and max(widths) - min(widths) <= 1 and all(w for _, w, _ in rims.values()), \
            f"around the board at {board}, (gold rim, white beyond, colours walking out): {rims}"
        return True
