"""The room's view: in full screen the whole window grows with the screen, so
that the back of the hall reads the ball's number as it lands, the title,
the last numbers and the status. They are read by OCR on the screenshot
shrunk to half, about what the back of the hall sees, with no enlarging
before the reading; the ball's digits stand at least twice as high as the
board's. On a 1080p screen here, on a 4K one in test_room_view_4k.py."""

import re

from kalvora import PLAY
from screen import near, ocr
from test_board_legible import full_screen, prepare

TITLE = "KALVORA - TIRAGE N°1"
LAST_NUMBERS = "Derniers numéros"
# The back of the hall: the screenshot at half its size.
FAR = ["-resize", "50%"]
# Each number stays on the ball long enough to be read several times over,
# even from a 4K screenshot by a program built with the sanitizers.
READING_SECONDS = 20


def read_far(kalvora, shot, node, white_on_dark):
    """The text tesseract reads in a part of the screenshot shrunk to half:
    only made dark on light, in grey with its contrast stretched (the glyphs
    keep their anti-aliased edges, which a hard threshold at that size eats,
    reading a 59 as 55), and given a margin, never enlarged."""
    negate = ["-negate"] if white_on_dark else []
    return ocr(shot.crop(kalvora.rect(node)), kalvora.folder,
               [*FAR, "-colorspace", "gray", *negate, "-normalize", "-bordercolor", "white", "-border", "20"],
               ["-l", "fra", "--psm", "7"])


def ink_height(shot, place, colour, tolerance):
    """How many rows of `place` hold pixels of `colour`, from the first to
    the last: the height of what is drawn in it."""
    rows = [y for y in range(place.y, place.bottom)
            if any(near(shot.pixel(x, y), colour, tolerance) for x in range(place.x, place.right, 2))]
    return rows[-1] - rows[0] + 1 if rows else 0


def ball_read_far(kalvora, number):
    """The ball, standing still with `number` on it, read on the screenshot
    shrunk to half (then, for tesseract, further down to the height it reads
    best, never enlarged); its blue front's digits stand at least twice as
    high as a number of the board not drawn yet."""
    shot = kalvora.shot()
    ball = kalvora.rect(kalvora.ball_panel)
    read = kalvora.ball_text(shot, seen_as=FAR)
    assert read == str(number), f'the ball shows {number}; from the back of the hall it reads "{read}"'

    cells = kalvora.cell_places()
    grey = next(n for n in range(1, 91) if kalvora.board().colours.get(n) == "grey")
    board_digits = ink_height(shot, cells[grey], kalvora.colours.SlateGrey, 24)
    ball_digits = ink_height(shot, ball, kalvora.colours.Blue, 24)
    assert ball_digits >= 2 * board_digits, \
        f"the ball's digits are {ball_digits} px high, the board's {board_digits} px: not twice as high"
    return True


def test_the_back_of_the_hall_reads_the_window_in_full_screen(kalvora, screen):
    prepare(kalvora, display=READING_SECONDS)
    full_screen(kalvora, screen)

    drawn = []
    for _ in range(2):
        kalvora.click(kalvora.button(PLAY))
        number = kalvora.wait_until(kalvora.ball_number, 30, "a number on the ball, standing still")
        kalvora.wait_until(lambda: ball_read_far(kalvora, number), 30,
                           f"{number} on the ball read from the back of the hall")
        drawn.insert(0, number)
        kalvora.wait_until(kalvora.expect_ball_panel_hidden, READING_SECONDS + 30, "the ball panel hidden")

    def bands_read_far():
        shot = kalvora.shot()
        title = read_far(kalvora, shot, kalvora.find("label", TITLE), True)
        assert title == TITLE, f'the title reads "{title}" from the back of the hall'
        status = read_far(kalvora, shot, kalvora.status_label(), True)
        assert status == f"Reste dans le panier {90 - len(drawn)} numéros", \
            f'the status reads "{status}" from the back of the hall'
        last = read_far(kalvora, shot, kalvora.find("label", LAST_NUMBERS), True)
        numbers = [int(n) for n in re.findall(r"\d+", last)]
        assert last.startswith(LAST_NUMBERS) and numbers == drawn, \
            f'the last numbers read "{last}" from the back of the hall, not {drawn}'
        return True

    kalvora.wait_until(bands_read_far, 30, "the title, the status and the last numbers read from the back of the hall")
    kalvora.close()
