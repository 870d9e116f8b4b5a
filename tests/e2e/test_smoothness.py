"""The ball's turn on a real X server: the window test tst_smoothness (built
beside the program with the window tests) run on the test's X server instead
of the offscreen platform: the view paints frame after frame while the ball
turns."""

import os
import subprocess

import pytest

from desktop import TIMEOUT_SCALE


def test_the_ball_turns_smoothly_on_an_x_server(pytestconfig, desk, work):
    given = pytestconfig.getoption("--tst-smoothness")
    if not given or not os.access(given, os.X_OK):
        pytest.skip(f"no tst_smoothness at {given} (the window tests are not built)")
    done = subprocess.run([given, "-platform", "xcb"], env=desk.env(), capture_output=True, text=True,
                          timeout=600 * TIMEOUT_SCALE)
    output = done.stdout + done.stderr
    print(output)
    assert done.returncode == 0, f"tst_smoothness failed on the X server (status {done.returncode})"
    assert "platform xcb" in output, "tst_smoothness did not run on the X server"
