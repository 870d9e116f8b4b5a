"""The desktops the end-to-end tests run Kalvora 90 on, made of parts that
conftest.py composes into fixtures:

- Desktop: a private D-Bus session bus with the accessibility bus that screen
  readers use (at-spi-bus-launcher), this test process connected there as a
  screen reader is (pyatspi), listening to the names it is told of; and a
  virtual X server (Xvfb) with a real window manager (openbox, so that
  maximise, restore and Alt+F4 go through a window manager as on a desktop);
  or, for a desktop of two monitors (a laptop and a projector), Xorg with
  its dummy driver, whose monitors xrandr makes and takes away;
- Weston: a headless Wayland compositor on the same buses;
- Speech: speech-dispatcher speaking with espeak-ng to a null output;
- Orca: Debian's screen reader, with settings of its own, on the desktop's
  buses and speech.

Every wait polls a condition with a deadline (wait_until); the deadlines are
generous, for a sanitizer build, and KALVORA_E2E_TIMEOUT_SCALE stretches
them. Every process started here is stopped with the part that started it,
and so is whatever it started in turn (Processes).
"""

import ctypes
import itertools
import os
import re
import select
import shutil
import signal
import subprocess
import time
from pathlib import Path

TIMEOUT_SCALE = float(os.environ.get("KALVORA_E2E_TIMEOUT_SCALE") or 1)
STARTED = time.monotonic()


def log(text):
    """A line of the test's story, shown with a failing test's output."""
    print(f"[{time.monotonic() - STARTED:6.1f} s] {text}", flush=True)


# What the desktop needs, and the Debian package that brings it.
TOOLS = {
    "Xvfb": "xvfb",
    "Xorg": "xserver-xorg-core (and xserver-xorg-video-dummy)",
    "xrandr": "x11-xserver-utils",
    "openbox": "openbox",
    "xdotool": "xdotool",
    "xprop": "x11-utils",
    "convert": "imagemagick",
    "tesseract": "tesseract-ocr",
    "dbus-daemon": "dbus-daemon",
}
# Where Debian and other distributions put the accessibility bus launcher
# when it is not on the PATH.
BUS_LAUNCHER_PLACES = [
    "/usr/libexec/at-spi-bus-launcher",
    "/usr/lib/at-spi2-core/at-spi-bus-launcher",
    "/usr/libexec/at-spi2/at-spi-bus-launcher",
    "/usr/lib/at-spi2/at-spi-bus-launcher",
]


# Monitors of 1920 x 1080 side by side, by name, left to right: a laptop and
# a projector extended to its right, as a Linux desktop sets them up.
MONITOR = (1920, 1080)
LAPTOP_AND_PROJECTOR = ("LAPTOP", "PROJECTOR")
LAPTOP_ALONE = ("LAPTOP",)

# Xorg's dummy driver: one output, DUMMY0, on a frame buffer as large as
# two monitors side by side.
DUMMY_XORG_CONF = """Section "Device"
    Identifier "dummy"
    Driver "dummy"
    VideoRam 256000
EndSection
Section "Monitor"
    Identifier "monitor"
    HorizSync 5.0-1000.0
    VertRefresh 5.0-200.0
EndSection
Section "Screen"
    Identifier "screen"
    Device "dummy"
    Monitor "monitor"
    DefaultDepth 24
    SubSection "Display"
        Depth 24
        Virtual 3840 2160
    EndSubSection
EndSection
"""


class SetUpError(Exception):
    """The desktop could not be made: a tool is missing or did not start."""


def wait_until(condition, timeout, what, every=0.1, guard=None):
    """Calls condition() until it returns without an AssertionError, and
    returns what it returned. Fails after timeout seconds (times
    KALVORA_E2E_TIMEOUT_SCALE) with `what` and the last complaint. guard(what),
    called before each try, may end the wait at once by raising."""
    deadline = time.monotonic() + timeout * TIMEOUT_SCALE
    said = []  # the complaints, each once, latest last
    while True:
        if guard:
            guard(what)
        try:
            result = condition()
            log(f"ok: {what}")
            return result
        except AssertionError as complaint:
            text = str(complaint).split("\nassert ")[0]
            if text in said:
                said.remove(text)
            said.append(text)
        if time.monotonic() >= deadline:
            raise AssertionError(f"timed out after {timeout * TIMEOUT_SCALE:g} s waiting for {what}"
                                 + "".join(f"\n  {'last' if i == 0 else 'before'}: {text}"
                                           for i, text in enumerate(reversed(said[-4:]))))
        time.sleep(every)


def find_tool(name):
    path = shutil.which(name)
    if path is None:
        package = TOOLS.get(name, name)
        raise SetUpError(f"{name} is missing (Debian package {package}; bash scripts/deps.sh installs it)")
    return path


def find_bus_launcher():
    found = shutil.which("at-spi-bus-launcher")
    for place in [found] + BUS_LAUNCHER_PLACES:
        if place and os.access(place, os.X_OK):
            return place
    raise SetUpError("at-spi-bus-launcher is missing (Debian package at-spi2-core; bash scripts/deps.sh installs it)")


def end_with_this_process():
    """Run in a started process before its program: the kernel ends it when
    the test process ends, however that ends (PR_SET_PDEATHSIG)."""
    ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGTERM, 0, 0, 0)


class Processes:
    """Processes started for a test, each in a process group of its own with
    its output in a log file; stop() ends one and its group, stop_all() ends
    them all and then whatever they started that left their group (a service
    a bus started on demand, a daemon): each process started here carries
    the mark of this set in its environment, and so does whatever it starts
    in turn."""

    MARK = "KALVORA_E2E_PROCESSES"

    def __init__(self, folder):
        self.folder = Path(folder)
        self.folder.mkdir(parents=True, exist_ok=True)
        self.mark = str(self.folder.resolve())
        self.running = []

    def start(self, name, argv, env=None, pass_fds=(), log=None):
        log_path = Path(log) if log else self.folder / f"{name}.log"
        env = dict(os.environ if env is None else env)
        env[self.MARK] = self.mark
        log = open(log_path, "wb")
        process = subprocess.Popen(argv, stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
                                   env=env, pass_fds=pass_fds, start_new_session=True,
                                   preexec_fn=end_with_this_process)
        log.close()
        process.name = name
        process.log = log_path
        self.running.append(process)
        return process

    def stop(self, process, timeout=10):
        if process.poll() is None:
            try:
                os.killpg(process.pid, signal.SIGTERM)
                process.wait(timeout)
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, signal.SIGKILL)
                process.wait()
            except ProcessLookupError:
                process.wait()
        if process in self.running:
            self.running.remove(process)
        return process.returncode

    def marked(self):
        """The processes that carry this set's mark, whoever started them."""
        needle = f"{self.MARK}={self.mark}".encode()
        found = []
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                if needle in Path(f"/proc/{entry}/environ").read_bytes().split(b"\0"):
                    found.append(int(entry))
            except OSError:  # gone, or not this user's
                pass
        return found

    def stop_all(self):
        for process in reversed(list(self.running)):
            self.stop(process)
        for sig in (signal.SIGTERM, signal.SIGKILL):
            left = self.marked()
            for pid in left:
                try:
                    os.kill(pid, sig)
                except ProcessLookupError:
                    pass
            deadline = time.monotonic() + 5
            while left and time.monotonic() < deadline:
                time.sleep(0.05)
                left = self.marked()
            if not left:
                return
        raise SetUpError(f"processes of {self.folder} still there after SIGKILL: {left}")


def read_line(fd, process, timeout, what):
    """The first line written to fd by process (which was given its other
    end), waiting while the process runs."""
    deadline = time.monotonic() + timeout * TIMEOUT_SCALE
    data = b""
    while b"\n" not in data:
        if process.poll() is not None:
            raise SetUpError(f"{what} ended (status {process.returncode}): {tail(process.log)}")
        if time.monotonic() >= deadline:
            raise SetUpError(f"{what} said nothing in {timeout * TIMEOUT_SCALE:g} s: {tail(process.log)}")
        ready, _, _ = select.select([fd], [], [], 0.1)
        if ready:
            chunk = os.read(fd, 4096)
            if not chunk:
                time.sleep(0.05)
            data += chunk
    os.close(fd)
    return data.split(b"\n")[0].decode().strip()


def tail(path, lines=20):
    try:
        return "\n".join(Path(path).read_text(errors="replace").splitlines()[-lines:])
    except OSError:
        return ""


def run(argv, timeout=30, check=True):
    """A short command's output (a tool of the desktop: xdotool, xprop).
    Unchecked, a failure or a time-out gives what it printed, if anything."""
    try:
        done = subprocess.run(argv, capture_output=True, text=True, timeout=timeout * TIMEOUT_SCALE)
    except subprocess.TimeoutExpired as expired:
        if check:
            raise AssertionError(f"{' '.join(argv)} did not end in {timeout * TIMEOUT_SCALE:g} s") from None
        return expired.stdout.decode(errors="replace") if isinstance(expired.stdout, bytes) else ""
    if check and done.returncode != 0:
        raise AssertionError(f"{' '.join(argv)} failed ({done.returncode}): {done.stderr.strip()}")
    return done.stdout


class Desktop:
    """The buses and, unless told otherwise, the X server with its window
    manager, for one pytest run. Sets the session bus's address and DISPLAY
    in this process's environment (what the tools and pyatspi read)."""

    SCREEN = (1920, 1080)

    def __init__(self, folder, accessibility=True, x=True, size=None):
        self.folder = Path(folder)
        self.processes = Processes(self.folder)
        self.runtime = self.folder / "runtime"
        self.runtime.mkdir(mode=0o700)
        os.environ["XDG_RUNTIME_DIR"] = str(self.runtime)
        self.heard = []  # (role, name, description) of each name change, in order
        self.display = None
        self.openbox = None
        try:
            if x:
                self.start_x(size)
            if accessibility:
                self._start_buses()
                self._listen()
        except BaseException:
            self.stop()
            raise

    def env(self):
        """The environment for a program run on this desktop, with no
        scaling of its pixels."""
        env = dict(os.environ)
        for name in ("QT_QPA_PLATFORM", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
                     "QT_AUTO_SCREEN_SCALE_FACTOR", "QT_FONT_DPI", "QT_ENABLE_HIGHDPI_SCALING",
                     "WAYLAND_DISPLAY"):
            env.pop(name, None)
        env["XDG_RUNTIME_DIR"] = str(self.runtime)
        return env

    # --- The X server ----------------------------------------------------------

    def start_x(self, size=None, monitors=None):
        """Xvfb with openbox, once: later calls find it there. With
        `monitors` (names, left to right), Xorg's dummy driver instead, whose
        monitors set_monitors() changes."""
        if self.display is None:
            for tool in ("Xvfb", "openbox", "xdotool", "xprop", "convert", "tesseract"):
                find_tool(tool)
            if monitors:
                self._start_dummy_x_server()
                self.set_monitors(monitors)
            else:
                self._start_x_server(size or self.SCREEN)
            self._start_window_manager()
            self._settle_keyboard()
        return self

    def _start_x_server(self, size):
        # Xvfb picks a free display number itself and writes it once it
        # listens, so tests running side by side never share a display.
        ready, told = os.pipe()
        xvfb = self.processes.start("xvfb", ["Xvfb", "-displayfd", str(told), "-nolisten", "tcp", "-noreset",
                                             "-screen", "0", "%dx%dx24" % tuple(size)],
                                    pass_fds=(told,))
        os.close(told)
        self.display = ":" + read_line(ready, xvfb, 30, "Xvfb")
        os.environ["DISPLAY"] = self.display

    def _start_dummy_x_server(self):
        # As Xvfb does, Xorg picks a free display number and writes it once
        # it listens; its settings and log are the test's own.
        for tool in ("Xorg", "xrandr"):
            find_tool(tool)
        config = self.folder / "xorg.conf"
        config.write_text(DUMMY_XORG_CONF)
        ready, told = os.pipe()
        xorg = self.processes.start("xorg", ["Xorg", "-displayfd", str(told), "-noreset", "-nolisten", "tcp",
                                             "-config", str(config.resolve()),
                                             "-logfile", str((self.folder / "xorg-server.log").resolve())],
                                    pass_fds=(told,))
        os.close(told)
        self.display = ":" + read_line(ready, xorg, 30, "Xorg")
        os.environ["DISPLAY"] = self.display
        # The frame buffer holds both monitors, whichever are there: its
        # size stays, so a screenshot's never changes. The output shows all
        # of it: the X server keeps the pointer inside what its outputs
        # show, and a click on the projector's monitor must reach it.
        width, height = 2 * MONITOR[0], MONITOR[1]
        mode = f"{width}x{height}"
        run(["xrandr", "--newmode", mode, "296.70", str(width), str(width + 264), str(width + 680),
             str(width + 1360), str(height), str(height + 3), str(height + 13), str(height + 40),
             "-hsync", "+vsync"])
        run(["xrandr", "--addmode", "DUMMY0", mode])
        run(["xrandr", "--output", "DUMMY0", "--mode", mode])
        run(["xrandr", "--fb", mode])

    def monitors(self):
        """The X server's monitors by name, as `xrandr --listmonitors` tells
        them."""
        listed = run(["xrandr", "--listmonitors"])
        return re.findall(r"^\s*\d+: [+*]*(\S+) ", listed, re.MULTILINE)

    def set_monitors(self, names):
        """The monitors named, each 1920 x 1080, left to right from the
        frame buffer's left; the first is the dummy output's, the others
        have none (a monitor of its own to every program). Any other monitor
        goes, as when a projector is unplugged."""
        width, height = MONITOR
        for name in self.monitors():
            # The output's own monitor (DUMMY0) goes when the first one
            # named takes its output.
            if name not in names and name != "DUMMY0":
                run(["xrandr", "--delmonitor", name])
        there = self.monitors()
        for i, name in enumerate(names):
            if name not in there:
                output = "DUMMY0" if i == 0 else "none"
                run(["xrandr", "--setmonitor", name, f"{width}/508x{height}/286+{i * width}+0", output])
        assert self.monitors() == list(names), f"the X server has the monitors {self.monitors()}"

    def _start_window_manager(self):
        # openbox with its packaged settings, not a user's; its debugging
        # output (focus changes, windows managed and let go, key bindings
        # reloaded) goes to its log, kept when a test fails.
        env = dict(os.environ, XDG_CONFIG_HOME=str(self.folder / "config"))
        openbox = self.processes.start("openbox", ["openbox", "--sm-disable", "--debug"], env=env)

        def managed():
            assert openbox.poll() is None, f"openbox ended: {tail(openbox.log)}"
            assert "window id" in run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], check=False)
            # Its virtual desktops, which xdotool moves between only once
            # openbox says it has them.
            assert "_NET_CURRENT_DESKTOP" in run(["xprop", "-root", "_NET_SUPPORTED"], check=False)

        wait_until(managed, 30, "openbox to manage the screen")
        self.openbox = openbox

    def _settle_keyboard(self):
        """The first key xdotool sends (through the XTEST extension's keyboard)
        makes that keyboard the one the X server reads, and the server tells
        every client that the keyboard map changed; openbox then lets go of
        all its key bindings and takes them again. A key that comes in
        between reaches the focused window instead of openbox: an Alt+F4
        pressed then never closes the window. So a key that nothing is bound
        to (Shift) goes first, and the desktop is ready once openbox has
        dealt with what came after it: it has then taken its bindings again.
        The proof is a request sent after the key that openbox answers by
        setting a property (a move to the second virtual desktop and back)."""
        run(["xdotool", "key", "shift"])
        for number in (1, 0):

            def there(number=number):
                said = run(["xprop", "-root", "_NET_CURRENT_DESKTOP"], check=False).strip()
                if not said.endswith(f"= {number}"):
                    run(["xdotool", "set_desktop", str(number)], check=False)
                    raise AssertionError(f"openbox says {said}")

            wait_until(there, 30, f"openbox on virtual desktop {number} (its key bindings taken again)")

    def window_manager_state(self):
        return "runs" if self.openbox.poll() is None else f"has ended ({self.openbox.returncode})"

    def focus(self):
        """Which X window has the keyboard focus, and which one openbox
        calls active, as xdotool and xprop tell."""
        focus = run(["xdotool", "getwindowfocus"], check=False).strip()
        active = run(["xprop", "-root", "_NET_ACTIVE_WINDOW"], check=False).strip()
        return focus, active

    # --- The buses ---------------------------------------------------------------

    def _start_buses(self):
        """A session bus of the test's own, and on it the accessibility bus
        (AT-SPI) that screen readers listen on."""
        find_tool("dbus-daemon")
        launcher = find_bus_launcher()
        ready, told = os.pipe()
        bus = self.processes.start("session-bus", ["dbus-daemon", "--session", "--nofork",
                                                   f"--print-address={told}"], pass_fds=(told,))
        os.close(told)
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = read_line(ready, bus, 30, "the session bus")
        self.processes.start("accessibility-bus", [launcher, "--launch-immediately"])

        from gi.repository import Gio, GLib

        session = Gio.DBusConnection.new_for_address_sync(
            os.environ["DBUS_SESSION_BUS_ADDRESS"],
            Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION)

        def address():
            try:
                reply = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                                          GLib.VariantType("(s)"), Gio.DBusCallFlags.NO_AUTO_START, 2000)
            except GLib.Error as error:
                raise AssertionError(error.message)
            assert reply.unpack()[0], "no address yet"
            return reply.unpack()[0]

        # This process finds the accessibility bus as the program does,
        # through the session bus.
        self.accessibility_bus = wait_until(address, 30, "the accessibility bus")
        session.close_sync()

    def _listen(self):
        """Registers as a screen reader does, for every accessible name change
        (heard in the order told; read by pump())."""
        import pyatspi

        def on_name_change(event):
            try:
                name = event.any_data if isinstance(event.any_data, str) else event.source.name
                self.heard.append((event.source.getRoleName(), name, event.source.description))
            except Exception as error:  # the object went away: noted, not lost silently
                self.heard.append(("?", f"unreadable: {error}", ""))

        self._on_name_change = on_name_change
        pyatspi.Registry.registerEventListener(on_name_change, "object:property-change:accessible-name")

    def pump(self):
        """Hands the events that came over the accessibility bus to the
        listener."""
        from gi.repository import GLib

        context = GLib.MainContext.default()
        while context.pending():
            context.iteration(False)

    def stop(self):
        self.processes.stop_all()


class Weston:
    """A headless weston on the desktop's buses, on a socket of its own in
    the desktop's runtime folder; a program started with env() runs natively
    on it (no X display)."""

    SIZE = (1280, 800)
    made = itertools.count(1)

    def __init__(self, desk, folder):
        weston = find_tool("weston")
        self.processes = Processes(folder)
        self.socket = f"wayland-kalvora-{next(Weston.made)}"
        env = desk.env()
        env.pop("DISPLAY", None)
        try:
            process = self.processes.start("weston", [weston, "--backend=headless-backend.so",
                                                      f"--socket={self.socket}", "--no-config", "--idle-time=0",
                                                      "--width=%d" % self.SIZE[0], "--height=%d" % self.SIZE[1]],
                                           env=env)
            self.log = process.log
            path = Path(desk.runtime) / self.socket

            def listening():
                assert process.poll() is None, f"weston ended ({process.returncode}): {tail(self.log)}"
                assert path.is_socket(), f"no socket {path} yet"

            wait_until(listening, 30, "weston listening")
            self.process = process
        except BaseException:
            self.stop()
            raise

    def env(self, env):
        """env, for a program run natively on this compositor."""
        env = dict(env, QT_QPA_PLATFORM="wayland", WAYLAND_DISPLAY=self.socket)
        env.pop("DISPLAY", None)
        return env

    def stop(self):
        self.processes.stop_all()


def private_home(folder):
    """A home folder and XDG folders of their own, for a program that must
    not read or write the user's settings."""
    folder = Path(folder)
    env = {"HOME": folder / "home", "XDG_CONFIG_HOME": folder / "config", "XDG_DATA_HOME": folder / "data",
           "XDG_CACHE_HOME": folder / "cache"}
    for path in env.values():
        path.mkdir(parents=True, exist_ok=True)
    return {name: str(path) for name, path in env.items()}


class Speech:
    """speech-dispatcher with espeak-ng in French, speaking to libao's null
    output (the speech is made and thrown away), reachable only at its own
    socket: a client that cannot reach it fails instead of starting
    another."""

    def __init__(self, desk, folder):
        server = find_tool("speech-dispatcher")
        self.processes = Processes(folder)
        self.env = dict(desk.env(), **private_home(folder))
        config = Path(self.env["XDG_CONFIG_HOME"]) / "speech-dispatcher"
        (config / "modules").mkdir(parents=True)
        (config / "speechd.conf").write_text(
            'AudioOutputMethod "libao"\n'
            'AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"\n'
            "DefaultModule espeak-ng\n"
            'DefaultLanguage "fr"\n'
            "DisableAutoSpawn\n")
        (config / "modules" / "espeak-ng.conf").write_text("")
        (Path(self.env["HOME"]) / ".libao").write_text("default_driver=null\n")
        socket = Path(folder) / "speechd.sock"
        self.address = f"unix_socket:{socket}"
        try:
            process = self.processes.start("speech-dispatcher", [
                server, "--run-single", "--timeout", "0", "--config-dir", str(config), "--socket-path", str(socket),
                "--log-dir", str(folder), "--pid-file", str(Path(folder) / "speechd.pid")], env=self.env)
            self.log = process.log

            def listening():
                assert process.poll() is None, f"speech-dispatcher ended ({process.returncode}): {tail(self.log)}"
                assert socket.is_socket(), f"no socket {socket} yet"

            wait_until(listening, 30, "speech-dispatcher listening")
        except BaseException:
            self.stop()
            raise

    def stop(self):
        self.processes.stop_all()


class Orca:
    """Orca on the desktop's X server and buses, speaking through `speech`,
    with settings of its own (its private XDG folders) and a debug file
    where it writes each utterance ("SPEECH OUTPUT: '...'")."""

    READY = "KALVORA: debug file line-buffered"

    def __init__(self, desk, speech, folder):
        orca = find_tool("orca")
        self.processes = Processes(folder)
        env = dict(desk.env(), **private_home(folder), SPEECHD_ADDRESS=speech.address)
        self.debug_file = Path(folder) / "orca-debug.out"
        # Orca writes its debug file through a block buffer: each line is
        # written out as it comes, from Orca's own customizations file.
        settings = Path(env["XDG_DATA_HOME"]) / "orca"
        settings.mkdir(parents=True)
        (settings / "orca-customizations.py").write_text(
            "import orca.debug\n"
            "if orca.debug.debugFile:\n"
            "    orca.debug.debugFile.reconfigure(line_buffering=True)\n"
            f"    orca.debug.debugFile.write('{self.READY}\\n')\n")
        try:
            process = self.processes.start("orca", [orca, f"--debug-file={self.debug_file}"], env=env)
            self.log = process.log

            def speaking():
                assert process.poll() is None, f"Orca ended ({process.returncode}): {tail(self.log)}"
                text = self.text()
                assert self.READY in text, "the debug file is not line-buffered yet"
                assert "SPEECH OUTPUT" in text, "nothing spoken yet"

            wait_until(speaking, 60, "Orca speaking")
        except BaseException:
            self.stop()
            raise

    def text(self):
        return self.debug_file.read_text(errors="replace") if self.debug_file.exists() else ""

    def utterances(self):
        """What Orca has said, in order."""
        # "18:36:55.672758 - SPEECH OUTPUT: 'Screen reader on.'{'established': False}"
        return re.findall(r"SPEECH OUTPUT: '(.*)'(?:\{.*\})?\s*$", self.text(), re.MULTILINE)

    def stop(self):
        self.processes.stop_all()
