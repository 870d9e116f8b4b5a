"""What a screen reader hears of the window, read over AT-SPI as Orca reads
it: the French names of the controls and the board; the status text read as
what it says, and each change of it announced; each board cell's state in
words ("Numéro non tiré", "Numéro tiré", "Dernier numéro tiré"), which the
board's colours on the screen must match, after one and after two manual
reveals."""

from kalvora import (BOARD, CLOSE, DRAWN, LATEST, MANUAL, NOT_DRAWN, OPTIONS, PAUSE, PLAY, SOUND, STATUS,
                     status_left)


CONTROLS = [
    ("push button", PLAY),
    ("push button", PAUSE),
    ("push button", OPTIONS),
    ("table", BOARD),
    ("push button", CLOSE),
    ("radio button", MANUAL),
    ("check box", SOUND),
]


def test_a_screen_reader_finds_each_control_by_its_french_name(kalvora):
    missing = []
    for role, name in CONTROLS:
        try:
            kalvora.has(role, name)
        except AssertionError as complaint:
            missing.append(str(complaint))
    assert not missing, "\n".join(missing)


def test_a_screen_reader_hears_the_status_and_every_cell_as_the_board_shows_them(kalvora):
    heard_status_and_cells(kalvora, status_left(90), drawn=[], latest=[])
    kalvora.choose_manual_draw()
    kalvora.use_sound_if_present()
    kalvora.close_options()

    numbers = []
    for left in (89, 88):
        kalvora.wait_until(lambda: kalvora.expect_pictures(play="enabled"), 20, "the play picture enabled")
        kalvora.click(kalvora.button(PLAY))
        numbers.append(kalvora.wait_until(lambda: new_latest(kalvora, numbers), 30,
                                          "a new cell heard as the latest number"))
        kalvora.wait_until(lambda: heard_status_and_cells(kalvora, status_left(left), numbers[:-1], numbers[-1:]),
                           30, f"the status and the cells heard after reveal {len(numbers)}")
        kalvora.wait_until(lambda: announced(kalvora, status_left(left)), 20,
                           f'the status "{status_left(left)}" announced')
        kalvora.wait_until(kalvora.expect_ball_panel_hidden, 30, "the ball panel hidden after the display seconds")
        kalvora.expect_board(blue=numbers[:-1], gold=numbers[-1:])

    kalvora.close()


def heard_status_and_cells(kalvora, status, drawn, latest):
    """The status text heard as `status`; exactly the numbers `drawn`
    described as drawn, `latest` as the latest, every other as not drawn."""
    kalvora.has("label", status, STATUS)
    board = kalvora.board()
    heard = (board.heard_as(DRAWN), board.heard_as(LATEST), len(board.heard_as(NOT_DRAWN)))
    expected = (sorted(drawn), sorted(latest), 90 - len(drawn) - len(latest))
    assert heard == expected, f"cells heard (drawn, latest, count not drawn): {heard}, expected {expected}"
    return True


def new_latest(kalvora, before):
    latest = kalvora.board().heard_as(LATEST)
    assert len(latest) == 1 and latest[0] not in before, f"cells heard as the latest: {latest}"
    return latest[0]


def announced(kalvora, status):
    told = kalvora.heard_status()
    assert status in told, f"status changes told: {told}"
    return True
