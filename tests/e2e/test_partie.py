"""The game being played, on a desktop of two monitors (a 1920 x 1080 laptop
and a projector to its right, as in test_hall_screen), from the real
keyboard. P, "Un jambon", Enter: the hall's screen and the operator's window
both read "Quine" and "Un jambon" in screenshots shrunk to half, as the back
of the hall sees them. Twelve numbers out, "Nouveau tirage", then Ctrl+Z:
the twelve numbers come back in their order with the count, and the room is
told. H lists every drawn number in its order on both screens."""

import re

import pytest

import desktop
from kalvora import DRAWN, NEW_DRAW, OPTIONS, status_left
from screen import Rect, ocr
from test_hall_screen import PROJECTOR, show_the_hall

DRAW_ORDER = "Ordre du tirage"
RESTORED = "Tirage précédent rétabli"
# The hall's header: the title and the partie, 110 of its 1080 lines.
HALL_HEADER = Rect(PROJECTOR.x, 0, PROJECTOR.w, 110)


# The two monitors' desktop stands in for conftest's one-screen desk.
from twomonitors import two_monitor_desk  # noqa: E402,F401


def read_at_half(kalvora, rect):
    """What tesseract reads of a part of the screen shrunk to half: light
    text on the dark red band, made dark on light for it."""
    return ocr(kalvora.screen.shot().crop(rect), kalvora.folder,
               ["-resize", "50%", "-colorspace", "gray", "-negate", "-resize", "300%"], ["-l", "fra", "--psm", "6"])


def order_told(kalvora, view_name):
    """The numbers a view of the draw's order lists, as a screen reader
    reads them: "Ordre du tirage : 1. 34, 2. 7"."""
    import pyatspi

    views = pyatspi.utils.findAllDescendants(kalvora.app, lambda n: n.name == view_name)
    told = [node.description for node in views if kalvora.showing(node)]
    return [[int(n) for n in re.findall(r"\d+\. (\d+)", text)] for text in told]


def test_a_partie_a_new_draw_taken_back_and_the_draws_order(desk, launch):
    desk.set_monitors(desktop.LAPTOP_AND_PROJECTOR)
    kalvora = launch()
    kalvora.use_sound_if_present()
    kalvora.set_seconds(display=1, pause=1)
    show_the_hall(kalvora)

    # The partie, from the keyboard.
    kalvora.key("p")
    kalvora.wait_until(lambda: kalvora.expect(kalvora.focused(kalvora.find("text", "Lot de la quine")),
                                              "the quine's lot has not the focus"), 20, "P: the partie band open")
    kalvora.type("Un jambon")
    kalvora.key("Return")
    header = kalvora.window_rect()
    header = Rect(header.x, header.y, header.w, 88)

    def both_read_the_partie():
        for where, rect in (("the hall's screen", HALL_HEADER), ("the operator's window", header)):
            text = read_at_half(kalvora, rect)
            assert "Quine" in text and "Un jambon" in text, f'{where} reads "{text}" at half size'
        return True

    kalvora.wait_until(both_read_the_partie, 30, "Enter: both screens reading the partie at half size")
    assert any("Un jambon" in said for said in kalvora.announced()), "a screen reader was not told the partie"

    # Twelve numbers out, by the automatic draw.
    kalvora.close_options()
    kalvora.key("Next")
    kalvora.wait_until(lambda: kalvora.expect(len(kalvora.board().heard_as(DRAWN)) + 1 >= 12,
                                              "fewer than 12 numbers out"), 120, "12 numbers out")
    kalvora.click(kalvora.button(OPTIONS))
    kalvora.wait_until(lambda: kalvora.expect(kalvora.showing(kalvora.options_panel), "no options"), 20,
                       "the options open")
    kalvora.key("h")
    shown = kalvora.wait_until(lambda: order_told(kalvora, DRAW_ORDER) or None, 20, "H: the draw's order shown")
    before = shown[0]
    assert shown == [before, before], f"the two screens list {shown}"
    kalvora.key("h")
    count = len(before)
    assert count >= 12, f"{count} numbers out"
    kalvora.wait_until(lambda: kalvora.expect_status(status_left(90 - count)), 20, "the count before")

    kalvora.click(kalvora.button(NEW_DRAW))
    kalvora.wait_until(lambda: kalvora.expect_status(status_left(90)), 20, "Nouveau tirage: a full basket")
    kalvora.key("ctrl+z")
    kalvora.wait_until(lambda: kalvora.expect_status(status_left(90 - count)), 20, "Ctrl+Z: the count back")
    assert RESTORED in " ".join(kalvora.announced()), "a screen reader was not told the draw came back"
    assert RESTORED.split()[0] in read_at_half(kalvora, HALL_HEADER), "the hall is not told the draw came back"

    # H: the same numbers in the same order, on both screens.
    kalvora.key("h")
    orders = kalvora.wait_until(lambda: order_told(kalvora, DRAW_ORDER) or None, 20, "H: the order shown")
    assert orders == [before, before], f"the order came back as {orders}, not {before} on both screens"

    def the_hall_lists_them():
        # The board's side of the hall's screen, left of the ball.
        board = Rect(PROJECTOR.x, 110, PROJECTOR.w * 58 // 100, PROJECTOR.h - 200)
        text = ocr(kalvora.screen.shot().crop(board), kalvora.folder, ["-resize", "50%", "-colorspace", "gray",
                                                                        "-resize", "200%"], ["-l", "fra", "--psm", "6"])
        # tesseract may lose the dot after the place, or read it as a comma: "1. 77" read "177" or "1,77".
        unread = [f"{place}. {number}" for place, number in enumerate(before, 1)
                  if not re.search(rf"(^|\s){place}\s*[.,]?\s*{number}(\s|$)", text)]
        assert not unread, f'the hall\'s screen reads "{text}", not {unread}'
        return True

    kalvora.wait_until(the_hall_lists_them, 30, "the hall listing the numbers in order")
    kalvora.key("Escape")
    kalvora.close()
