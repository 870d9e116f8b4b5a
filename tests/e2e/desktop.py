"""The desktop the end-to-end tests run Kalvora 90 on.

A virtual X server (Xvfb) with a real window manager (openbox, so that
maximise and restore go through a window manager as on a desktop), a private
D-Bus session bus with the accessibility bus that screen readers use
(at-spi-bus-launcher), and this test process connected to that bus as a
screen reader is (pyatspi), listening to the names it is told of.

Every wait polls a condition with a deadline (wait_until); the deadlines are
generous, for a sanitizer build, and KALVORA_E2E_TIMEOUT_SCALE stretches
them. Every process started here is stopped at the end.
"""

import ctypes
import os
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
    its output in a log file; stop() ends them and their children."""

    def __init__(self, folder):
        self.folder = Path(folder)
        self.running = []

    def start(self, name, argv, env=None, pass_fds=(), log=None):
        log_path = Path(log) if log else self.folder / f"{name}.log"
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

    def stop_all(self):
        for process in reversed(list(self.running)):
            self.stop(process)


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
    """The X server with its window manager and the buses, for one pytest
    run. Sets DISPLAY and the session bus's address in this process's
    environment (what the tools and pyatspi read)."""

    SCREEN = (1920, 1080)

    def __init__(self, folder, accessibility=True):
        self.folder = Path(folder)
        self.processes = Processes(self.folder)
        self.runtime = self.folder / "runtime"
        self.folder.mkdir(parents=True, exist_ok=True)
        self.runtime.mkdir(mode=0o700)
        self.heard = []  # (role, name, description) of each name change, in order
        try:
            for tool in ("Xvfb", "openbox", "xdotool", "xprop", "convert", "tesseract"):
                find_tool(tool)
            self._start_x_server()
            self._start_window_manager()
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
                     "QT_AUTO_SCREEN_SCALE_FACTOR", "QT_FONT_DPI", "QT_ENABLE_HIGHDPI_SCALING"):
            env.pop(name, None)
        env["XDG_RUNTIME_DIR"] = str(self.runtime)
        return env

    def _start_x_server(self):
        # Xvfb picks a free display number itself and writes it once it
        # listens, so tests running side by side never share a display.
        ready, told = os.pipe()
        xvfb = self.processes.start("xvfb", ["Xvfb", "-displayfd", str(told), "-nolisten", "tcp", "-noreset",
                                             "-screen", "0", "%dx%dx24" % self.SCREEN],
                                    pass_fds=(told,))
        os.close(told)
        os.environ["DISPLAY"] = ":" + read_line(ready, xvfb, 30, "Xvfb")
        os.environ["XDG_RUNTIME_DIR"] = str(self.runtime)

    def _start_window_manager(self):
        # openbox with its packaged settings, not a user's.
        env = dict(os.environ, XDG_CONFIG_HOME=str(self.folder / "config"))
        openbox = self.processes.start("openbox", ["openbox", "--sm-disable"], env=env)

        def managed():
            assert openbox.poll() is None, f"openbox ended: {tail(openbox.log)}"
            assert "window id" in run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], check=False)

        wait_until(managed, 30, "openbox to manage the screen")
        self.openbox = openbox

    def window_manager_state(self):
        return "runs" if self.openbox.poll() is None else f"has ended ({self.openbox.returncode})"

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
