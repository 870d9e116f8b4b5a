"""Fixtures of the end-to-end tests, composed from the parts in desktop.py:
the buses (a session bus with the accessibility bus) and the X server with
openbox, each one for the whole pytest run; for one test, a headless weston,
the speech stack and Orca; the program started from the build. When a test
fails, its screen, the program's output and the logs of every part it used
are kept in the artifacts folder (KALVORA_E2E_ARTIFACTS, or e2e-artifacts
in the folder pytest runs in).

    python3 -m pytest tests/e2e/test_start_state.py --program build/bin/kalvora90
"""

import os
import re
import shutil
import signal
import sys
import tempfile
from pathlib import Path

import pytest

import desktop
from kalvora import Kalvora
from screen import Colours, Screen

HERE = Path(__file__).resolve().parent


def pytest_addoption(parser):
    group = parser.getgroup("kalvora", "Kalvora 90 end-to-end tests")
    group.addoption("--program", help="the built kalvora90 to test")
    group.addoption("--colors", default=str(HERE.parent.parent / "ui" / "look" / "colors.h"),
                    help="the program's colour header (default: ui/look/colors.h of this source tree)")
    group.addoption("--tst-smoothness", help="the built window test tst_smoothness, run on the X server")


def pytest_configure(config):
    # pyatspi calls what its own library has deprecated: not this suite's.
    config.addinivalue_line("filterwarnings", "ignore::DeprecationWarning:pyatspi.*")
    # Ended from outside (ctest's time-out), the tests still stop what they
    # started, as after Ctrl+C.
    signal.signal(signal.SIGTERM, signal.default_int_handler)


@pytest.hookimpl(hookwrapper=True)
def pytest_runtest_makereport(item, call):
    outcome = yield
    report = outcome.get_result()
    setattr(item, f"report_{report.when}", report)


def failed(request):
    return any(getattr(request.node, f"report_{when}", None) is not None
               and getattr(request.node, f"report_{when}").failed for when in ("setup", "call"))


@pytest.fixture(scope="session")
def program(pytestconfig):
    path = pytestconfig.getoption("--program")
    if not path:
        pytest.fail("no program given: --program <path of the built kalvora90>", pytrace=False)
    path = Path(path).resolve()
    if not os.access(path, os.X_OK):
        pytest.fail(f"no program at {path}", pytrace=False)
    return path


@pytest.fixture(scope="session")
def colours(pytestconfig):
    return Colours(pytestconfig.getoption("--colors"))


@pytest.fixture(scope="session")
def artifacts():
    return Path(os.environ.get("KALVORA_E2E_ARTIFACTS") or Path.cwd() / "e2e-artifacts")


@pytest.fixture(scope="session")
def work():
    folder = Path(tempfile.mkdtemp(prefix="kalvora-e2e."))
    yield folder
    shutil.rmtree(folder, ignore_errors=True)


class Evidence:
    """What a failed test leaves in the artifacts folder: the screenshots
    taken before its programs were stopped, and the logs in the folders of
    what it started (each process's output, Orca's debug file)."""

    def __init__(self):
        self.shots = []  # (name, Shot)
        self.folders = []

    def shoot(self, screen, name="screen"):
        try:
            self.shots.append((name, screen.shot()))
        except Exception as error:  # the X server itself may be what failed
            print(f"no screenshot: {error}", file=sys.stderr)

    def keep(self, request, artifacts):
        artifacts.mkdir(parents=True, exist_ok=True)
        stem = re.sub(r"[^A-Za-z0-9_.-]+", "-", f"{request.node.module.__name__}-{request.node.name}")
        kept = [shot.save(artifacts / f"{stem}.{name}.png") for name, shot in self.shots]
        for folder in dict.fromkeys(self.folders):
            for log in sorted(Path(folder).glob("*")):
                if log.suffix in (".log", ".out") and log.is_file():
                    kept.append(shutil.copy(log, artifacts / f"{stem}.{Path(folder).name}.{log.name}"))
                    print(f"--- {log} (last lines) ---\n{desktop.tail(log)}", file=sys.stderr)
        print("kept: " + " ".join(str(k) for k in kept), file=sys.stderr)


@pytest.fixture(autouse=True)
def evidence(request, artifacts):
    """Set up before every other fixture of a test and ended after them, so
    that it keeps what they left."""
    kept = Evidence()
    yield kept
    if failed(request):
        kept.keep(request, artifacts)


@pytest.fixture(scope="session")
def buses(work):
    """The session bus and the accessibility bus, this process listening
    there as a screen reader."""
    try:
        made = desktop.Desktop(work / "desktop", x=False)
    except desktop.SetUpError as error:
        pytest.fail(str(error), pytrace=False)
    yield made
    made.stop()


@pytest.fixture(scope="session")
def desk(buses):
    """The buses, and on them the X server with openbox."""
    try:
        return buses.start_x()
    except desktop.SetUpError as error:
        pytest.fail(str(error), pytrace=False)


@pytest.fixture(scope="session")
def screen(desk):
    made = Screen()
    yield made
    made.close()


def part(kind, evidence, work, *args):
    """A part of the desktop for one test (desktop.Weston, Speech, Orca) in a
    folder of its own, whose logs are kept if the test fails."""
    folder = Path(tempfile.mkdtemp(prefix=f"{kind.__name__.lower()}.", dir=work))
    evidence.folders.append(folder)
    try:
        return kind(*args, folder)
    except desktop.SetUpError as error:
        pytest.fail(str(error), pytrace=False)


@pytest.fixture
def weston(buses, work, evidence):
    """A headless weston on the buses."""
    made = part(desktop.Weston, evidence, work, buses)
    yield made
    made.stop()


@pytest.fixture
def speech(desk, work, evidence):
    """speech-dispatcher with espeak-ng, on a null output."""
    made = part(desktop.Speech, evidence, work, desk)
    yield made
    made.stop()


@pytest.fixture
def orca(desk, speech, work, evidence):
    """Orca on the X server, speaking through the speech stack."""
    made = part(desktop.Orca, evidence, work, desk, speech)
    yield made
    made.stop()


@pytest.fixture
def launch(request, program, colours, buses, work, evidence):
    """Starts a copy of the program (the build's unless told) and waits for
    its window: on the X server, or natively on a weston when one is given.
    Every one started is stopped after the test, the screen taken first if
    the test failed."""
    started = []
    screens = []

    def start(path=program, weston=None):
        screen = None
        if weston is None:
            screen = request.getfixturevalue("screen")
            screens.append(screen)
        folder = tempfile.mkdtemp(prefix="program.", dir=work)
        kalvora = Kalvora(buses, screen, colours, path, folder, weston=weston)
        started.append(kalvora)
        evidence.folders.append(folder)
        kalvora.start()
        return kalvora

    evidence.folders.append(buses.folder)
    yield start
    if failed(request):
        for screen in screens[:1]:
            evidence.shoot(screen)
    for kalvora in started:
        kalvora.stop()


@pytest.fixture
def kalvora(launch):
    """The built program on the X server, started, its window shown and
    painted."""
    return launch()
