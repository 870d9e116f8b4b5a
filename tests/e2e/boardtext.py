"""The board's numbers read back from the screen by OCR, as the room reads
them: each row of ten cells, every cell cropped clear of the grid lines and
laid side by side, its ink (slate grey, white or black) made black and all
else white, read by tesseract as one line of digits."""

import os
import subprocess

from desktop import TIMEOUT_SCALE
from screen import Rect, hex_colour

# The digits' height the reading is scaled to: tesseract reads best there.
READ_HEIGHT = 48


def _row_picture(shot, places, background):
    """The cells' pixels (BGRA rows) side by side, a cell's width of
    `background` between them, and the picture's size."""
    crops = [shot.crop(Rect(p.x + 3, p.y + 3, p.w - 6, p.h - 6)) for p in places]
    height = max(c.rect.h for c in crops)
    gap_width = crops[0].rect.w // 2
    fill = bytes([background[2], background[1], background[0], 255])
    rows = []
    for y in range(height):
        parts = [fill * gap_width]
        for crop in crops:
            w = crop.rect.w
            parts.append(crop.data[y * w * 4:(y + 1) * w * 4] if y < crop.rect.h else fill * w)
            parts.append(fill * gap_width)
        rows.append(b"".join(parts))
    return b"".join(rows), sum(c.rect.w for c in crops) + gap_width * (len(crops) + 1), height


def read_rows(kalvora, shot=None):
    """The text of each of the board's nine rows as tesseract reads it."""
    cells = kalvora._cells()
    shot = shot or kalvora.shot()
    colours = kalvora.colours
    cell_height = cells[1][1].h
    # The numbers are drawn 20 px smaller than the cells are high.
    scale = min(100.0, 100.0 * READ_HEIGHT / max(1, 0.72 * (cell_height - 20)))
    read = []
    for row in range(9):
        places = [cells[10 * row + column + 1][1] for column in range(10)]
        data, width, height = _row_picture(shot, places, colours.CellGrey)
        picture = kalvora.folder / "board-row.png"
        subprocess.run(["convert", "-size", f"{width}x{height}", "-depth", "8", "bgra:-", "-alpha", "off",
                        "-fuzz", "10%", "-fill", "black", "-opaque", "#" + hex_colour(colours.White),
                        "-fuzz", "25%", "-opaque", "#" + hex_colour(colours.SlateGrey),
                        "-opaque", "#" + hex_colour(colours.Black),
                        "-fuzz", "0%", "-fill", "white", "+opaque", "black",
                        "-resize", f"{scale:.2f}%", "-bordercolor", "white", "-border", "20", str(picture)],
                       input=data, check=True, capture_output=True, timeout=60 * TIMEOUT_SCALE)
        done = subprocess.run(["tesseract", str(picture), "-", "--psm", "7", "-c",
                               "tessedit_char_whitelist=0123456789"],
                              capture_output=True, text=True, env=dict(os.environ, OMP_THREAD_LIMIT="1"),
                              timeout=60 * TIMEOUT_SCALE)
        read.append(" ".join(done.stdout.split()))
    return read


def expect_numbers(kalvora):
    """Every one of the 90 cells shows its own number on the screen."""
    read = read_rows(kalvora)
    expected = [" ".join(str(10 * row + column + 1) for column in range(10)) for row in range(9)]
    wrong = [f"row {row + 1} reads \"{seen}\"" for row, (seen, want) in enumerate(zip(read, expected))
             if seen != want]
    assert not wrong, "the board's numbers on the screen: " + "; ".join(wrong)
    return True
