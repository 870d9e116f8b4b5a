"""The desktop of the hall's screen: Xorg with two monitors side by side, a
laptop's and a projector's, and openbox. A test module that imports
`two_monitor_desk` from here runs on it: the fixture stands in for the
one-screen `desk` of conftest.py."""

import pytest

import desktop


@pytest.fixture(scope="session", name="desk")
def two_monitor_desk(buses):
    """The buses, and on them Xorg with two monitors and openbox."""
    try:
        return buses.start_x(monitors=desktop.LAPTOP_AND_PROJECTOR)
    except desktop.SetUpError as error:
        pytest.fail(str(error), pytrace=False)
