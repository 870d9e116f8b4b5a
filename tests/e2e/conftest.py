"""Fixtures of the end-to-end tests: the desktop (one X server with its window
manager and buses for the whole pytest run), the program started from the
build, and, when a test fails, its screen and the program's output kept in
the artifacts folder (KALVORA_E2E_ARTIFACTS, or e2e-artifacts in the folder
pytest runs in).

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
    group.addoption("--colors", default=str(HERE.parent.parent / "ui" / "colors.h"),
                    help="the program's colour header (default: ui/colors.h of this source tree)")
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


@pytest.fixture(scope="session")
def desk(work):
    """The X server with openbox, the session bus and the accessibility bus,
    this process listening there as a screen reader."""
    try:
        made = desktop.Desktop(work / "desktop")
    except desktop.SetUpError as error:
        pytest.fail(str(error), pytrace=False)
    yield made
    made.stop()


@pytest.fixture(scope="session")
def screen(desk):
    made = Screen()
    yield made
    made.close()


def keep_artifacts(request, artifacts, screen, logs):
    """The screen and the logs of a failed test, in the artifacts folder."""
    artifacts.mkdir(parents=True, exist_ok=True)
    name = re.sub(r"[^A-Za-z0-9_.-]+", "-", f"{request.node.module.__name__}-{request.node.name}")
    kept = []
    try:
        kept.append(screen.shot().save(artifacts / f"{name}.png"))
    except Exception as error:  # the X server itself may be what failed
        print(f"no screenshot: {error}", file=sys.stderr)
    for log in dict.fromkeys(logs):
        if log.exists():
            kept.append(shutil.copy(log, artifacts / f"{name}.{log.stem}.log"))
            print(f"--- {log.stem} output (last lines) ---\n{desktop.tail(log)}", file=sys.stderr)
    print("kept: " + " ".join(str(k) for k in kept), file=sys.stderr)


@pytest.fixture
def launch(request, program, colours, desk, screen, work, artifacts):
    """Starts a copy of the program (the build's unless told) and waits for
    its window; every one started is stopped after the test, its screen and
    output kept first if the test failed."""
    started = []

    def start(path=program):
        folder = tempfile.mkdtemp(prefix="program.", dir=work)
        kalvora = Kalvora(desk, screen, colours, path, folder)
        started.append(kalvora)
        kalvora.start()
        return kalvora

    yield start
    if failed(request):
        keep_artifacts(request, artifacts, screen, [k.log for k in started if getattr(k, "log", None)]
                       + [p.log for p in desk.processes.running])
    for kalvora in started:
        kalvora.stop()


@pytest.fixture
def kalvora(launch):
    """The built program, started, its window shown and painted."""
    return launch()
