"""What a blind caller hears: Kalvora 90 beside Debian's own screen reader.

Orca runs as it does on a desktop, on a private accessibility bus: a virtual
X server (Xvfb), a session bus of the test's own (dbus-daemon) with the
AT-SPI bus on it (at-spi-bus-launcher), speech-dispatcher speaking with
espeak-ng to libao's null output, and Orca with its own settings folders and
a debug file, where it writes every utterance ("SPEECH OUTPUT: '...'").
Then the program: "Tirage manuel", "Fermer", and two reveals, each a click on
the play picture at the place the program tells over AT-SPI.

Checked: the window is a frame named by its title; each number that lands is
spoken once, in one notification naming it; nothing is announced while the
ball turns.

Run with Debian's python, which has pyatspi:
    KALVORA90=build/app/kalvora90 /usr/bin/python3 -m pytest tests/e2e/test_screen_reader_orca.py Every wait has a deadline
(stretched by KALVORA_E2E_TIMEOUT_SCALE); every process started here is
stopped at the end, whatever happened.
"""

import os
import re
import select
import shutil
import signal
import subprocess
import sys
import time
from pathlib import Path

import pytest

SCALE = float(os.environ.get("KALVORA_E2E_TIMEOUT_SCALE", "1"))
PYTHON = sys.executable  # ctest runs the suite with a python3 that has pyatspi
BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
TITLE = "Kalvora 90 - V1.0"
PLAY = "Tirer le numéro suivant"

# What a screen reader sees (atspi_client.py, beside this file).
ATSPI_CLIENT = str(Path(__file__).with_name("atspi_client.py"))


class Failure(Exception):
    pass


def wait_for(what, seconds, condition):
    """Polls condition() until it returns something true; its last falsy
    answer (a reason) is told if the deadline passes."""
    deadline = time.monotonic() + seconds * SCALE
    last = None
    while True:
        result = condition()
        if result and not isinstance(result, str):
            return result
        if isinstance(result, str) and result.startswith("ok:"):
            return result
        last = result
        if time.monotonic() > deadline:
            raise Failure(f"{what}: not after {seconds * SCALE:.0f} s (last: {last})")
        time.sleep(0.05)


class Session:
    """The processes of one run, each in a process group of its own, and
    every process that carries this run's mark in its environment."""

    def __init__(self, work):
        self.work = work
        self.processes = []
        self.mark = str(work)
        runtime = work / "runtime"
        runtime.mkdir(mode=0o700)
        for folder in ("home", "config", "data", "cache"):
            (work / folder).mkdir()
        self.env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "LANG": "C.UTF-8",
            "HOME": str(work / "home"),
            "XDG_RUNTIME_DIR": str(runtime),
            "XDG_CONFIG_HOME": str(work / "config"),
            "XDG_DATA_HOME": str(work / "data"),
            "XDG_CACHE_HOME": str(work / "cache"),
            "KALVORA_E2E_ORCA_RUN": self.mark,
        }

    def start(self, name, argv, **kwargs):
        log = open(self.work / f"{name}.log", "wb")
        process = subprocess.Popen(argv, env=kwargs.pop("env", self.env), stdout=kwargs.pop("stdout", log),
                                   stderr=log, stdin=subprocess.DEVNULL, start_new_session=True, **kwargs)
        log.close()
        self.processes.append((name, process))
        return process

    def log_of(self, name):
        path = self.work / f"{name}.log"
        return path.read_text(errors="replace")[-3000:] if path.exists() else ""

    def alive(self, name, process):
        if process.poll() is not None:
            raise Failure(f"{name} ended with status {process.returncode}: {self.log_of(name)}")

    def marked_pids(self):
        pids = []
        needle = ("KALVORA_E2E_ORCA_RUN=" + self.mark).encode() + b"\0"
        for entry in os.listdir("/proc"):
            if not entry.isdigit() or int(entry) == os.getpid():
                continue
            try:
                with open(f"/proc/{entry}/environ", "rb") as environ:
                    if needle in environ.read() + b"\0":
                        pids.append(int(entry))
            except OSError:
                pass
        return pids

    def stop(self):
        for name, process in reversed(self.processes):
            for sig in (signal.SIGTERM, signal.SIGKILL):
                try:
                    os.killpg(process.pid, sig)
                except ProcessLookupError:
                    break
                try:
                    process.wait(timeout=5)
                    break
                except subprocess.TimeoutExpired:
                    continue
        # What the bus or the speech server started on the run's behalf.
        for sig in (signal.SIGTERM, signal.SIGKILL):
            pids = self.marked_pids()
            if not pids:
                break
            for pid in pids:
                try:
                    os.kill(pid, sig)
                except ProcessLookupError:
                    pass
            deadline = time.monotonic() + 5
            while self.marked_pids() and time.monotonic() < deadline:
                time.sleep(0.05)
        left = self.marked_pids()
        assert not left, f"processes of the run still there: {left}"

    # --- the desktop -------------------------------------------------------

    def start_display(self):
        read_end, write_end = os.pipe()
        xvfb = self.start("xvfb", ["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp", "-noreset",
                                   "-screen", "0", "1280x1024x24"], pass_fds=(write_end,))
        os.close(write_end)
        try:
            number = self.read_line("Xvfb's display number", xvfb, read_end)
        finally:
            os.close(read_end)
        self.env["DISPLAY"] = ":" + number

    def read_line(self, what, process, fd):
        data = b""
        deadline = time.monotonic() + 30 * SCALE
        while b"\n" not in data:
            self.alive(what, process)
            if time.monotonic() > deadline:
                raise Failure(f"{what}: nothing read")
            ready, _, _ = select.select([fd], [], [], 0.1)
            if ready:
                chunk = os.read(fd, 4096)
                if not chunk:
                    raise Failure(f"{what}: closed before a line")
                data += chunk
        return data.split(b"\n", 1)[0].decode().strip()

    def start_buses(self):
        read_end, write_end = os.pipe()
        bus = self.start("dbus", ["dbus-daemon", "--session", "--nofork", f"--print-address={write_end}"],
                         pass_fds=(write_end,))
        os.close(write_end)
        try:
            self.env["DBUS_SESSION_BUS_ADDRESS"] = self.read_line("the session bus", bus, read_end)
        finally:
            os.close(read_end)
        launcher = self.start("at-spi-bus-launcher", [BUS_LAUNCHER, "--launch-immediately"])

        def accessibility_bus():
            self.alive("at-spi-bus-launcher", launcher)
            reply = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                                    "/org/a11y/bus", "org.a11y.Bus.GetAddress"],
                                   env=self.env, capture_output=True, text=True)
            return reply.returncode == 0 and "string" in reply.stdout or reply.stderr.strip()

        wait_for("the accessibility bus", 30, accessibility_bus)

    def start_speech(self):
        config = self.work / "config" / "speech-dispatcher"
        (config / "modules").mkdir(parents=True)
        (config / "speechd.conf").write_text(
            'AudioOutputMethod "libao"\n'
            'AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"\n'
            'DefaultModule espeak-ng\n'
            'DefaultLanguage "fr"\n'
            # Only this server: a client that cannot reach it fails.
            'DisableAutoSpawn\n')
        (config / "modules" / "espeak-ng.conf").write_text("")
        # libao's null driver: the speech is made and thrown away.
        (self.work / "home" / ".libao").write_text("default_driver=null\n")
        socket = self.work / "runtime" / "speechd.sock"
        self.env["SPEECHD_ADDRESS"] = f"unix_socket:{socket}"
        server = self.start("speech-dispatcher", ["speech-dispatcher", "--run-single", "--timeout", "0",
                                                  "--config-dir", str(config), "--socket-path", str(socket),
                                                  "--log-dir", str(self.work), "--pid-file",
                                                  str(self.work / "speechd.pid")])

        def listening():
            self.alive("speech-dispatcher", server)
            return socket.is_socket() or "no socket yet"

        wait_for("speech-dispatcher listening", 30, listening)

    def start_orca(self):
        self.orca_log = self.work / "orca-debug.out"
        # Orca writes its debug file through a block buffer: each line is
        # written out as it comes, from Orca's own customizations file.
        prefs = self.work / "data" / "orca"
        prefs.mkdir(parents=True)
        (prefs / "orca-customizations.py").write_text(
            "import orca.debug\n"
            "if orca.debug.debugFile:\n"
            "    orca.debug.debugFile.reconfigure(line_buffering=True)\n"
            "    orca.debug.debugFile.write('KALVORA: debug file line-buffered\\n')\n")
        orca = self.start("orca", ["orca", f"--debug-file={self.orca_log}"])

        def ready():
            self.alive("orca", orca)
            text = self.orca_text()
            return ("KALVORA: debug file line-buffered" in text and "SPEECH OUTPUT" in text
                    or "not line-buffered or nothing spoken yet")

        wait_for("Orca speaking", 60, ready)
        return orca

    def orca_text(self):
        return self.orca_log.read_text(errors="replace") if self.orca_log.exists() else ""

    def utterances(self):
        # "18:36:55.672758 - SPEECH OUTPUT: 'Screen reader on.'{'established': False}"
        return re.findall(r"SPEECH OUTPUT: '(.*)'(?:\{.*\})?\s*$", self.orca_text(), re.MULTILINE)

    def start_program(self, program):
        env = dict(self.env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        self.program = self.start("kalvora90", [program], env=env)

    def tree(self):
        """The program's accessible objects as (role, name, enabled, x, y,
        w, h), or a reason."""
        self.alive("kalvora90", self.program)
        reply = subprocess.run([PYTHON, ATSPI_CLIENT, "tree"], env=self.env, capture_output=True, text=True,
                               timeout=30 * SCALE)
        if reply.returncode != 0:
            return reply.stderr.strip()[-300:] or "no tree"
        objects = []
        for line in reply.stdout.splitlines():
            role, name, _, enabled, _, place = line.split("\t")
            numbers = [int(v) if v != "-" else None for v in place.split()]
            objects.append((role, name, enabled == "enabled", *numbers))
        return objects

    def find(self, role, name):
        tree = self.tree()
        if isinstance(tree, str):
            return tree
        for found in tree:
            if found[0] == role and found[1] == name:
                return found
        return f"no {role} named \"{name}\""

    def click(self, found):
        _, name, _, x, y, w, h = found
        subprocess.run(["xdotool", "mousemove", "--sync", str(x + w // 2), str(y + h // 2), "click", "1"],
                       env=self.env, check=True, timeout=30 * SCALE)


@pytest.fixture
def program(pytestconfig):
    path = pytestconfig.getoption("--program") or os.environ.get("KALVORA90")
    if not path:
        pytest.fail("the program's path: KALVORA90=PATH")
    if not os.access(path, os.X_OK):
        pytest.fail(f"no program at {path}")
    return path


@pytest.fixture
def session(tmp_path):
    missing = [tool for tool in ("Xvfb", "dbus-daemon", "dbus-send", "xdotool", "orca", "speech-dispatcher")
               if shutil.which(tool) is None]
    if not os.access(BUS_LAUNCHER, os.X_OK):
        missing.append(BUS_LAUNCHER)
    if missing:
        pytest.fail(f"missing: {' '.join(missing)} (bash scripts/deps.sh installs them)")
    run = Session(tmp_path)
    try:
        yield run
    finally:
        artifacts = Path(os.environ.get("KALVORA_E2E_ARTIFACTS", Path.cwd() / "e2e-artifacts"))
        run.stop()
        if run.orca_text():
            artifacts.mkdir(parents=True, exist_ok=True)
            shutil.copy(run.orca_log, artifacts / "orca-debug.out")


def notifications_since(session, start):
    return [u for u in session.utterances()[start:] if u.startswith("notification")]


def mentions(utterance, number):
    return re.search(rf"(?<!\d){number}(?!\d)", utterance) is not None


def play_enabled(session):
    found = session.find("push button", PLAY)
    if isinstance(found, str):
        return found
    return found if found[2] else "the play picture disabled"


def reveal(session, previous_ball_name):
    """Clicks play once it is enabled; returns the number that landed, the
    utterances Orca spoke from the click until play is enabled again."""
    play = wait_for("the play picture enabled", 60, lambda: play_enabled(session))
    start = len(session.utterances())
    session.click(play)

    def landed():
        tree = session.tree()
        if isinstance(tree, str):
            return tree
        names = [o[1] for o in tree if o[1].startswith("Numéro tiré : ") and o[1] != previous_ball_name]
        return names[:1] or "no number on the ball yet"

    ball_name = wait_for("a number landed on the ball", 60, landed)[0]
    number = ball_name.removeprefix("Numéro tiré : ")
    # Heard, then the number's display to its end: play enabled again.
    wait_for(f"Orca speaking {number}", 30,
             lambda: any(mentions(u, number) for u in notifications_since(session, start))
             or f"notifications: {notifications_since(session, start)}")
    wait_for("the play picture enabled again", 60, lambda: play_enabled(session))
    return number, ball_name, session.utterances()[start:]


def test_orca_speaks_each_number_once_when_it_lands(program, session):
    session.start_display()
    session.start_buses()
    session.start_speech()
    session.start_orca()
    session.start_program(program)

    frame = wait_for("the window on the accessibility bus", 60, lambda: session.find("frame", TITLE))
    assert frame[1] == TITLE

    wait_for("the manual draw chosen", 30, lambda: session.find("radio button", "Tirage manuel"))
    session.click(session.find("radio button", "Tirage manuel"))
    sounds = Path(program).parent / "numeros"
    if not ((sounds / "1.mp3").exists() and (sounds / "90.mp3").exists()):
        # Without the numbers' recordings every reveal would stop on an error.
        session.click(wait_for("the sound box", 30, lambda: session.find("check box", "Lire le son du numéro")))
    session.click(wait_for("Fermer", 30, lambda: session.find("push button", "Fermer")))

    first, first_name, heard_first = reveal(session, "Boule")
    second, _, heard_second = reveal(session, first_name)

    report = (f"first {first}: {heard_first}\nsecond {second}: {heard_second}\n"
              f"Orca's debug file: {session.orca_log}")
    print(report)
    for number, heard in ((first, heard_first), (second, heard_second)):
        notifications = [u for u in heard if u.startswith("notification")]
        # One notification, naming the number, nothing announced while the
        # ball turned (it would be another notification before it).
        assert notifications == [f"notification Numéro {number}."], report
        assert [u for u in heard if mentions(u, number)] == notifications, report

