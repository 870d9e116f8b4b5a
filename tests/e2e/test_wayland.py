"""The built program on a Wayland desktop: Debian's weston, headless, with
the program running natively on it (no X display) and writing the client's
Wayland protocol log. From that log: the window's title, and its app id (the
menu entry's id, by which a Wayland desktop finds the window's icon and menu
entry). Then one reveal driven the way a screen reader does, over AT-SPI
(weston headless gives no input): the play button's press action, until the
board and the status text say one number was drawn, while the window keeps
committing new frames to the compositor."""

import re

from kalvora import APP_ID, CLOSE, LATEST, PLAY, STATUS, TITLE, status_left

SET_APP_ID = re.compile(r'-> xdg_toplevel@\d+\.set_app_id\("(.*)"\)$', re.M)
SET_TITLE = re.compile(r'-> xdg_toplevel@\d+\.set_title\("(.*)"\)$', re.M)
COMMIT = re.compile(r"-> wl_surface@\d+\.commit\(\)$", re.M)
PROTOCOL_ERROR = re.compile(r"wl_display@\d+\.error\(", re.M)


def test_window_on_wayland_has_the_menu_entry_id_and_reveals(launch, weston):
    kalvora = launch(weston=weston)

    def told(pattern, what):
        found = pattern.findall(kalvora.log.read_text(errors="replace"))
        assert found, f"no {what} in the protocol log yet"
        return found

    # The window's identity, as the program announces it to the compositor.
    app_ids = kalvora.wait_until(lambda: told(SET_APP_ID, "xdg_toplevel.set_app_id"), 60, "the window's app id")
    titles = kalvora.wait_until(lambda: told(SET_TITLE, "xdg_toplevel.set_title"), 60, "the window's title")
    assert (app_ids[-1], titles[-1]) == (APP_ID, TITLE), f"app ids announced: {app_ids}; titles: {titles}"

    # The options panel, shown at start, closed as its button would be.
    kalvora.press(kalvora.button(CLOSE))
    play = kalvora.button(PLAY)
    kalvora.wait_until(lambda: kalvora.expect(kalvora.enabled(play), "the play button is disabled"), 30,
                       "the play button enabled after the options closed")
    kalvora.has("label", status_left(90), STATUS)
    assert not cells_heard_as(kalvora, LATEST), "a number is the latest before any reveal"

    # One reveal.
    commits_before = len(told(COMMIT, "wl_surface.commit"))
    kalvora.press(play)

    def revealed():
        kalvora.has("label", status_left(89), STATUS)
        latest = cells_heard_as(kalvora, LATEST)
        assert len(latest) == 1, f"cells heard as the latest: {latest}"
        return latest[0]

    number = kalvora.wait_until(revealed, 30, "one number revealed (board and status text)")
    assert 1 <= number <= 90, number

    # The reveal reached the screen: the window keeps committing new frames
    # (the ball turning) to the compositor.
    def committed():
        commits = len(told(COMMIT, "wl_surface.commit")) - commits_before
        assert commits >= 10, f"{commits} frames committed since the press"
        return commits

    kalvora.wait_until(committed, 30, "at least 10 new frames committed after the press")
    assert not PROTOCOL_ERROR.search(kalvora.log.read_text(errors="replace")), \
        "the compositor reported a protocol error"



def cells_heard_as(kalvora, description):
    return sorted(n for n, heard in kalvora.cells_heard().items() if heard == description)
