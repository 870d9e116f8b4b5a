"""The built program on a Wayland desktop: Debian's weston, headless.

The test starts its own weston (headless back end, its own runtime folder and
socket) and its own session bus, then the program natively on Wayland
(QT_QPA_PLATFORM=wayland, no X display) with the client's Wayland protocol log
(WAYLAND_DEBUG=client). It checks, from that log, the window's title and its
app id (the menu entry's id, by which a Wayland desktop finds the window's
icon and menu entry), then drives one reveal the way a screen reader does,
over AT-SPI (weston headless gives no input): it presses the play button's
action and waits until the board and the status text say one number was
drawn, while the window keeps committing new frames to the compositor.

    KALVORA90=build/bin/kalvora90 /usr/bin/python3 -m pytest tests/e2e/test_wayland.py

Needs weston, qt6-wayland, dbus-daemon, at-spi2-core and python3-pyatspi
(bash scripts/deps.sh installs them). KALVORA_E2E_TIMEOUT_SCALE stretches the
waits on a slow machine. Every process the test starts is stopped at the end,
whether it passed or not.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

import pytest

APP_ID = "org.kalvora.kalvora90"
TITLE = "Kalvora 90 - V1.0"
PLAY = "Tirer le numéro suivant"
CLOSE_OPTIONS = "Fermer"
STATUS = "État du tirage"
LATEST = "Dernier numéro tiré"
SCALE = float(os.environ.get("KALVORA_E2E_TIMEOUT_SCALE", "1"))

SET_APP_ID = re.compile(r'-> xdg_toplevel@\d+\.set_app_id\("(.*)"\)$', re.M)
SET_TITLE = re.compile(r'-> xdg_toplevel@\d+\.set_title\("(.*)"\)$', re.M)
COMMIT = re.compile(r"-> wl_surface@\d+\.commit\(\)$", re.M)
PROTOCOL_ERROR = re.compile(r"wl_display@\d+\.error\(", re.M)


def wait_for(what, condition, seconds, processes=()):
    """Polls condition until it returns something true; fails when a process
    of processes ends first or when the deadline passes."""
    deadline = time.monotonic() + seconds * SCALE
    last = None
    while True:
        last = condition()
        if last:
            return last
        for name, process in processes:
            if process.poll() is not None:
                pytest.fail(f"{name} ended (status {process.returncode}) while waiting for {what}")
        if time.monotonic() > deadline:
            pytest.fail(f"no {what} within {seconds * SCALE:.0f} s")
        time.sleep(0.05)  # the polling interval


def stop(process):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


# What a screen reader sees (atspi_client.py, beside this file).
ATSPI_CLIENT = str(Path(__file__).with_name("atspi_client.py"))


class Accessibility:
    def __init__(self, env):
        self.env = env

    def run(self, *args):
        return subprocess.run([sys.executable, ATSPI_CLIENT, *args], env=self.env,
                              capture_output=True, text=True, timeout=60 * SCALE)

    def tree(self):
        """The accessible objects as (role, name, description, enabled,
        showing), or None while the program is not on the bus."""
        result = self.run("tree")
        if result.returncode != 0:
            return None
        return [tuple(line.split("\t")[:5]) for line in result.stdout.splitlines() if line.count("\t") == 5]

    def press(self, name):
        result = self.run("press", name)
        assert result.returncode == 0, f"pressing {name}: {result.stderr.strip()}"


@pytest.fixture
def program(pytestconfig):
    path = pytestconfig.getoption("--program") or os.environ.get("KALVORA90")
    if not path:
        pytest.fail("KALVORA90 names no program (KALVORA90=build/bin/kalvora90)")
    assert os.access(path, os.X_OK), f"{path} is not an executable program"
    return path


@pytest.fixture
def runtime_dir():
    """The compositor's and the program's own XDG_RUNTIME_DIR, mode 0700."""
    folder = tempfile.mkdtemp(prefix="kalvora-wayland-")
    os.chmod(folder, 0o700)
    yield folder
    shutil.rmtree(folder, ignore_errors=True)


@pytest.fixture
def weston(runtime_dir, tmp_path):
    """A headless weston on a socket of its own; yields the socket's name."""
    assert shutil.which("weston"), "weston is missing (bash scripts/deps.sh installs it)"
    socket = f"kalvora-test-{os.getpid()}"
    env = {k: v for k, v in os.environ.items() if k not in ("WAYLAND_DISPLAY", "DISPLAY")}
    env["XDG_RUNTIME_DIR"] = runtime_dir
    log = tmp_path / "weston.log"
    process = subprocess.Popen(
        ["weston", "--backend=headless-backend.so", f"--socket={socket}", "--no-config",
         "--idle-time=0", "--width=1280", "--height=800", f"--log={log}"],
        env=env, stdout=subprocess.DEVNULL, stderr=subprocess.STDOUT)
    try:
        wait_for("weston socket", lambda: os.path.exists(os.path.join(runtime_dir, socket)), 30,
                 [("weston", process)])
        yield socket
        assert process.poll() is None, "weston ended during the test"
    finally:
        stop(process)
        if log.exists():
            print("--- weston log (end) ---\n" + log.read_text(errors="replace")[-3000:])


@pytest.fixture
def session_bus(runtime_dir):
    """A session bus of the test's own; the accessibility bus is started
    through it (at-spi-bus-launcher) when first asked for, and ends with it."""
    assert shutil.which("dbus-daemon"), "dbus-daemon is missing (bash scripts/deps.sh installs it)"
    env = dict(os.environ, XDG_RUNTIME_DIR=runtime_dir)
    process = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                               env=env, stdout=subprocess.PIPE, text=True)
    try:
        address = process.stdout.readline().strip()
        assert address, "the session bus gave no address"
        yield address
    finally:
        stop(process)
        process.stdout.close()


@pytest.fixture
def kalvora(program, weston, session_bus, runtime_dir, tmp_path):
    """The program on weston, natively on Wayland; yields (process, log path,
    the environment of an AT-SPI client)."""
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "QT_QPA_PLATFORM")}
    env.update(XDG_RUNTIME_DIR=runtime_dir, DBUS_SESSION_BUS_ADDRESS=session_bus)
    client_env = dict(env)
    env.update(QT_QPA_PLATFORM="wayland", WAYLAND_DISPLAY=weston, WAYLAND_DEBUG="client",
               QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    log = tmp_path / "kalvora90.log"
    with open(log, "wb") as out:
        process = subprocess.Popen([program], env=env, stdout=out, stderr=subprocess.STDOUT)
    try:
        yield process, log, client_env
    finally:
        stop(process)
        print(f"--- the program's log: {log} ---")


def read(log):
    return log.read_text(errors="replace")


def test_window_on_wayland_has_the_menu_entry_id_and_reveals(kalvora):
    process, log, client_env = kalvora
    running = [("the program", process)]

    # The window's identity, as the program announces it to the compositor.
    app_ids = wait_for("xdg_toplevel.set_app_id in the protocol log",
                       lambda: SET_APP_ID.findall(read(log)), 60, running)
    titles = wait_for("xdg_toplevel.set_title in the protocol log",
                      lambda: SET_TITLE.findall(read(log)), 60, running)
    print(f"app ids announced: {app_ids}; titles announced: {titles}")
    assert app_ids[-1] == APP_ID
    assert titles[-1] == TITLE

    # The program as a screen reader sees it: the play button and the board.
    reader = Accessibility(client_env)

    def find(tree, role, name=None, description=None):
        """The showing objects of this role (and name, description)."""
        return [o for o in tree if o[0] == role and (name is None or o[1] == name)
                and (description is None or o[2] == description) and o[4] == "showing"]

    def play_enabled():
        tree = reader.tree()
        if tree is None:
            return None
        if find(tree, "push button", CLOSE_OPTIONS):
            return "options"
        return bool([o for o in find(tree, "push button", PLAY) if o[3] == "enabled"]) and tree

    state = wait_for("the program on the accessibility bus with its play button enabled or its options open",
                     play_enabled, 60, running)
    if state == "options":
        # Shown at start: closed as its button would be.
        reader.press(CLOSE_OPTIONS)

        def closed():
            now = play_enabled()
            return None if now == "options" else now

        state = wait_for("the play button enabled after the options closed", closed, 30, running)
    tree = state
    assert find(tree, "label", "Reste dans le panier 90 numéros", STATUS), \
        f"status before the reveal: {find(tree, 'label', description=STATUS)}"
    assert not find(tree, "table cell", description=LATEST)

    # One reveal.
    commits_before = len(COMMIT.findall(read(log)))
    reader.press(PLAY)

    def revealed():
        tree = reader.tree()
        if tree is None:
            return None
        latest = find(tree, "table cell", description=LATEST)
        status = find(tree, "label", "Reste dans le panier 89 numéros", STATUS)
        return len(latest) == 1 and status and latest[0][1]

    number = wait_for("one number revealed (board and status text)", revealed, 30, running)
    assert re.fullmatch(r"[1-9][0-9]?", number) and 1 <= int(number) <= 90, number
    print(f"revealed: {number}")

    # The reveal reached the screen: the window keeps committing new frames
    # (the ball turning) to the compositor, and the program is still running.
    commits = wait_for("at least 10 new frames committed after the press",
                       lambda: len(COMMIT.findall(read(log))) - commits_before >= 10 and
                       len(COMMIT.findall(read(log))) - commits_before, 30, running)
    print(f"frames committed after the press: at least {commits}")
    text = read(log)
    assert not PROTOCOL_ERROR.search(text), "the compositor reported a protocol error"
    assert process.poll() is None, "the program ended"
