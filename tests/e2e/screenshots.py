#!/usr/bin/python3
"""Screenshots of a part of the X screen for the end-to-end tests, on request.

    screenshots.py            (with DISPLAY set)

Reads requests on its standard input, one a line: a file path, then x, y,
width and height of a rectangle of the screen. For each, writes the pixels of
that rectangle to the file, whole at once (written aside, then renamed), as
raw bytes: four a pixel in the order blue, green, red and one byte of no
meaning, row after row from the top; then prints "ok" on its standard output,
or what went wrong. Ends at the end of its input.

It stays connected to the X server for the whole test, so that a screenshot
costs one image request of a few tens of milliseconds rather than the start
of a program: the tests poll the screen, and the ball's "?" stands still for
only a second before the ball turns.
"""

import ctypes
import os
import sys

ZPIXMAP = 2
ALL_PLANES = 0xFFFFFFFF


class XImage(ctypes.Structure):
    # The leading fields of Xlib's XImage, as far as the pixels.
    _fields_ = [
        ("width", ctypes.c_int),
        ("height", ctypes.c_int),
        ("xoffset", ctypes.c_int),
        ("format", ctypes.c_int),
        ("data", ctypes.c_void_p),
        ("byte_order", ctypes.c_int),
        ("bitmap_unit", ctypes.c_int),
        ("bitmap_bit_order", ctypes.c_int),
        ("bitmap_pad", ctypes.c_int),
        ("depth", ctypes.c_int),
        ("bytes_per_line", ctypes.c_int),
        ("bits_per_pixel", ctypes.c_int),
    ]


def main():
    xlib = ctypes.cdll.LoadLibrary("libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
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

    display = xlib.XOpenDisplay(None)
    if not display:
        print("no X display", file=sys.stderr)
        return 1
    root = xlib.XDefaultRootWindow(display)
    screen = xlib.XDefaultScreenOfDisplay(display)
    width, height = xlib.XWidthOfScreen(screen), xlib.XHeightOfScreen(screen)

    for line in sys.stdin:
        try:
            path, x, y, w, h = line.rsplit(None, 4)
            x, y, w, h = int(x), int(y), int(w), int(h)
        except ValueError:
            print("not a request: %s" % line.strip(), flush=True)
            continue
        if x < 0 or y < 0 or w <= 0 or h <= 0 or x + w > width or y + h > height:
            print("%dx%d+%d+%d is not on the %dx%d screen" % (w, h, x, y, width, height), flush=True)
            continue
        image = xlib.XGetImage(display, root, x, y, w, h, ALL_PLANES, ZPIXMAP)
        if not image:
            print("the X server gave no image", flush=True)
            continue
        try:
            pixels = image.contents
            if pixels.bits_per_pixel != 32 or pixels.bytes_per_line != 4 * w or pixels.byte_order != 0:
                print("unexpected pixel format: %d bits a pixel, %d bytes a row, byte order %d"
                      % (pixels.bits_per_pixel, pixels.bytes_per_line, pixels.byte_order), flush=True)
                continue
            with open(path + ".part", "wb") as out:
                out.write(ctypes.string_at(pixels.data, pixels.bytes_per_line * h))
            os.replace(path + ".part", path)
        finally:
            xlib.XDestroyImage(image)
        print("ok", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
