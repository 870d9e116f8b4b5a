"""The board's numbers read back from the screen by OCR, as the room reads
them: every cell cropped clear of the grid lines, its ink (slate grey, white
or black) made black and all else white, scaled to the size tesseract reads
best, and read as one line of digits."""

import os
import shutil
import subprocess

from desktop import TIMEOUT_SCALE
from screen import Rect, hex_colour

# The digits' heights the reading is scaled to and tesseract's page modes,
# tried in turn: tesseract misreads a few of the 90 numbers in each that the
# others read right (a lone "4", a "7" as "1"); a cell passes when one reads
# it as its number. A blank cell or another number never does.
ATTEMPTS = ((36, 7), (24, 7), (30, 8), (48, 8))


def _sheet(shot, places, background, across=10):
    """The cells' pixels (BGRA rows), each cropped clear of the grid lines,
    laid on tiles of one size filled with `background`, `across` tiles a
    row (ImageMagick refuses a picture over 16,000 pixels high); the
    picture's bytes and size, and the tile's size."""
    crops = [shot.crop(Rect(p.x + 3, p.y + 3, p.w - 6, p.h - 6)) for p in places]
    tile_w, tile_h = max(c.rect.w for c in crops), max(c.rect.h for c in crops)
    fill = bytes([background[2], background[1], background[0], 255])
    blank = fill * tile_w
    rows = []
    for first in range(0, len(crops), across):
        line = crops[first:first + across]
        for y in range(tile_h):
            parts = []
            for crop in line:
                w, h = crop.rect.w, crop.rect.h
                parts.append((crop.data[y * w * 4:(y + 1) * w * 4] if y < h else fill * w) + fill * (tile_w - w))
            parts.extend([blank] * (across - len(line)))
            rows.append(b"".join(parts))
    tiles_down = (len(crops) + across - 1) // across
    return b"".join(rows), (tile_w * across, tile_h * tiles_down), (tile_w, tile_h)


def read_cells(kalvora, shot, numbers, read_height, page_mode):
    """The text of each of these cells as tesseract reads it, by the cell's
    number: the cells cut from one prepared picture and read in one
    tesseract run."""
    cells = kalvora._cells()
    colours = kalvora.colours
    data, (width, height), (tile_w, tile_h) = _sheet(shot, [cells[n][1] for n in numbers], colours.CellGrey)
    # The numbers are drawn 20 px smaller than the cells are high.
    scale = min(100.0, 100.0 * read_height / max(1, 0.72 * (cells[1][1].h - 20)))
    folder = kalvora.folder / "board-cells"
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir()
    subprocess.run(["convert", "-size", f"{width}x{height}", "-depth", "8", "bgra:-",
                    "-alpha", "off",
                    "-fuzz", "10%", "-fill", "black", "-opaque", "#" + hex_colour(colours.White),
                    "-fuzz", "20%", "-opaque", "#" + hex_colour(colours.SlateGrey),
                    "-opaque", "#" + hex_colour(colours.Black),
                    "-fuzz", "0%", "-fill", "white", "+opaque", "black",
                    "-crop", f"{tile_w}x{tile_h}", "+repage", "-resize", f"{scale:.2f}%",
                    "-bordercolor", "white", "-border", "20", str(folder / "cell-%02d.png")],
                   input=data, check=True, capture_output=True, timeout=60 * TIMEOUT_SCALE)
    pictures = [folder / f"cell-{i:02d}.png" for i in range(len(numbers))]
    (folder / "list.txt").write_text("".join(f"{p}\n" for p in pictures))
    done = subprocess.run(["tesseract", str(folder / "list.txt"), "-", "--psm", str(page_mode), "-c",
                           "tessedit_char_whitelist=0123456789"],
                          capture_output=True, text=True, env=dict(os.environ, OMP_THREAD_LIMIT="1"),
                          timeout=120 * TIMEOUT_SCALE)
    pages = done.stdout.split("\f")
    return {n: " ".join(pages[i].split()) if i < len(pages) else "" for i, n in enumerate(numbers)}


def expect_numbers(kalvora):
    """Every one of the 90 cells shows its own number on the screen."""
    shot = kalvora.shot()
    unread = list(range(1, 91))
    read = {}
    for read_height, page_mode in ATTEMPTS:
        read = read_cells(kalvora, shot, unread, read_height, page_mode)
        unread = [n for n in unread if read[n] != str(n)]
        if not unread:
            return True
    wrong = [f'{n} reads "{read[n]}"' for n in unread]
    assert not wrong, f"of the board's 90 numbers on the screen, {len(wrong)} misread: " + ", ".join(wrong)
    return True
