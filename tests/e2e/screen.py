"""What the X screen shows: screenshots, colours, and text read by OCR.

Screenshots come over one X connection kept for the whole test, so that one
costs an image request of a few tens of milliseconds: the tests poll the
screen, and the ball's "?" stands still for only a second before it turns.
The colours are the program's own, read from the header it is built with
(ui/look/colors.h), never copied here.
"""

import ctypes
import os
import re
import subprocess
import time
from pathlib import Path

from desktop import TIMEOUT_SCALE

ZPIXMAP = 2
ALL_PLANES = 0xFFFFFFFF


class XImage(ctypes.Structure):
    # The leading fields of Xlib's XImage, as far as the pixels.
    _fields_ = [(name, ctypes.c_int) for name in ("width", "height", "xoffset", "format")] + [
        ("data", ctypes.c_void_p)] + [(name, ctypes.c_int) for name in (
            "byte_order", "bitmap_unit", "bitmap_bit_order", "bitmap_pad", "depth", "bytes_per_line",
            "bits_per_pixel")]


class Rect:
    """A rectangle of the screen, in screen pixels."""

    def __init__(self, x, y, w, h):
        self.x, self.y, self.w, self.h = int(x), int(y), int(w), int(h)

    @property
    def right(self):  # the first column past the rectangle
        return self.x + self.w

    @property
    def bottom(self):
        return self.y + self.h

    @property
    def centre(self):
        return self.x + self.w // 2, self.y + self.h // 2

    def contains(self, x, y):
        return self.x <= x < self.right and self.y <= y < self.bottom

    def __eq__(self, other):
        return isinstance(other, Rect) and tuple(self) == tuple(other)

    def __iter__(self):
        return iter((self.x, self.y, self.w, self.h))

    def __repr__(self):
        return f"{self.w}x{self.h}+{self.x}+{self.y}"


class Colours:
    """The program's colours by their names in its colour header, as
    (red, green, blue)."""

    LINE = re.compile(r"constexpr\s+QRgb\s+(\w+)\s*=\s*0x([0-9A-Fa-f]{6,8})\s*;")

    def __init__(self, header):
        text = Path(header).read_text()
        self.named = {name: tuple(int(value[-6:][i:i + 2], 16) for i in (0, 2, 4))
                      for name, value in self.LINE.findall(text)}
        if not self.named:
            raise ValueError(f"{header} names no colour (constexpr QRgb Name = 0x...;)")
        self.header = header

    def __getattr__(self, name):
        try:
            return self.named[name]
        except KeyError:
            raise AttributeError(f"{self.header} names no colour {name}") from None


def near(colour, expected, tolerance=8):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, expected))


def hex_colour(colour):
    return "%02X%02X%02X" % colour


class Shot:
    """The pixels of a rectangle of the screen at one moment: four bytes a
    pixel (blue, green, red, unused), row after row."""

    def __init__(self, rect, data, taken):
        self.rect, self.data, self.taken = rect, data, taken

    def pixel(self, x, y):
        """The colour (red, green, blue) at screen point (x, y)."""
        if not self.rect.contains(x, y):
            raise AssertionError(f"({x}, {y}) is outside the screenshot {self.rect}")
        at = ((y - self.rect.y) * self.rect.w + (x - self.rect.x)) * 4
        blue, green, red = self.data[at:at + 3]
        return red, green, blue

    def crop(self, rect):
        """The part of this shot within rect (screen coordinates)."""
        x0, y0 = max(rect.x, self.rect.x), max(rect.y, self.rect.y)
        x1, y1 = min(rect.right, self.rect.right), min(rect.bottom, self.rect.bottom)
        if x1 <= x0 or y1 <= y0:
            raise AssertionError(f"{rect} is outside the screenshot {self.rect}")
        rows = []
        for y in range(y0, y1):
            at = ((y - self.rect.y) * self.rect.w + (x0 - self.rect.x)) * 4
            rows.append(self.data[at:at + (x1 - x0) * 4])
        return Shot(Rect(x0, y0, x1 - x0, y1 - y0), b"".join(rows), self.taken)

    def save(self, path, *convert_options):
        """Writes the shot as a picture file (its format by the name), after
        ImageMagick's convert options."""
        subprocess.run(["convert", "-size", f"{self.rect.w}x{self.rect.h}", "-depth", "8", "bgra:-",
                        "-alpha", "off", *convert_options, str(path)],
                       input=self.data, check=True, capture_output=True, timeout=60 * TIMEOUT_SCALE)
        return path


class Screen:
    """Screenshots of the X server named by DISPLAY."""

    def __init__(self):
        xlib = ctypes.cdll.LoadLibrary("libX11.so.6")
        xlib.XOpenDisplay.restype = ctypes.c_void_p
        xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        xlib.XDefaultRootWindow.restype = ctypes.c_ulong
        xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        xlib.XDefaultScreenOfDisplay.restype = ctypes.c_void_p
        xlib.XDefaultScreenOfDisplay.argtypes = [ctypes.c_void_p]
        xlib.XWidthOfScreen.argtypes = [ctypes.c_void_p]
        xlib.XHeightOfScreen.argtypes = [ctypes.c_void_p]
        xlib.XGetImage.restype = ctypes.POINTER(XImage)
        xlib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                   ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        xlib.XDestroyImage.argtypes = [ctypes.POINTER(XImage)]
        self.xlib = xlib
        self.display = xlib.XOpenDisplay(None)
        if not self.display:
            raise RuntimeError(f"no X display {os.environ.get('DISPLAY')}")
        self.root = xlib.XDefaultRootWindow(self.display)
        screen = xlib.XDefaultScreenOfDisplay(self.display)
        self.rect = Rect(0, 0, xlib.XWidthOfScreen(screen), xlib.XHeightOfScreen(screen))

    def shot(self, rect=None):
        rect = rect or self.rect
        if rect.x < 0 or rect.y < 0 or rect.w <= 0 or rect.h <= 0 or rect.right > self.rect.w \
                or rect.bottom > self.rect.h:
            raise AssertionError(f"{rect} is not on the {self.rect.w}x{self.rect.h} screen")
        taken = time.monotonic()
        image = self.xlib.XGetImage(self.display, self.root, rect.x, rect.y, rect.w, rect.h, ALL_PLANES, ZPIXMAP)
        if not image:
            raise AssertionError("the X server gave no image")
        pixels = image.contents
        try:
            if pixels.bits_per_pixel != 32 or pixels.bytes_per_line != 4 * rect.w or pixels.byte_order != 0:
                raise AssertionError(f"unexpected pixel format: {pixels.bits_per_pixel} bits a pixel, "
                                     f"{pixels.bytes_per_line} bytes a row, byte order {pixels.byte_order}")
            data = ctypes.string_at(pixels.data, pixels.bytes_per_line * rect.h)
        finally:
            self.xlib.XDestroyImage(image)
        return Shot(rect, data, taken)

    def close(self):
        if self.display:
            self.xlib.XCloseDisplay(self.display)
            self.display = None


def ocr(shot, folder, convert_options, tesseract_options):
    """The text tesseract reads in a shot prepared by ImageMagick's options,
    spaces and line ends folded to single spaces."""
    picture = shot.save(Path(folder) / "ocr.png", *convert_options)
    # tesseract's worker threads spin while they wait for each other, which
    # on a loaded machine makes one reading take seconds: one thread reads as
    # fast.
    done = subprocess.run(["tesseract", str(picture), "-", *tesseract_options], capture_output=True, text=True,
                          env=dict(os.environ, OMP_THREAD_LIMIT="1"), timeout=60 * TIMEOUT_SCALE)
    return " ".join(done.stdout.split())
