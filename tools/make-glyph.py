#!/usr/bin/env python3
"""Writes res/LoadFileSB.bmp: the load button's glyph, 85 x 21, 24 bits.

Four 21 x 21 images side by side (up, disabled, pressed, held down) and one
background column. The picture: an open folder, olive behind and yellow in
front, outlined in black, under a black arrow that curves over to the right.
Silver is the background; the button draws it transparent.
"""
import struct
import sys
from pathlib import Path

SILVER = (192, 192, 192)
COLOURS = {
    ".": SILVER,
    "k": (0, 0, 0),
    "o": (128, 128, 0),    # olive
    "y": (255, 255, 0),    # yellow
}
GREY = (128, 128, 128)
WHITE = (255, 255, 255)

UP = [
    "..............k......",
    "..............kk.....",
    "..............kkk....",
    "..........kkkkkkkk...",
    ".........kkkkkkkkk...",
    "........kkk...kkk....",
    ".......kk.....kk.....",
    "......kk......k......",
    "......kk.............",
    "..kkkk...............",
    ".kookkkkkkkkkk.......",
    ".kooooooooooook......",
    ".kooooooooooook......",
    ".koookkkkkkkkkkkkkk..",
    ".koookyyyyyyyyyyyk...",
    ".kookyyyyyyyyyyyyk...",
    ".kookyyyyyyyyyyyk....",
    ".kokyyyyyyyyyyyyk....",
    ".kokyyyyyyyyyyyk.....",
    ".kkkkkkkkkkkkkkk.....",
    ".....................",
]


def picture(rows):
    assert len(rows) == 21 and all(len(r) == 21 for r in rows)
    return [[COLOURS[c] for c in row] for row in rows]


def disabled(image):
    """Embossed grey: the shape in dark grey with a white edge below right."""
    size = len(image)
    shape = [[px != SILVER for px in row] for row in image]
    out = [[SILVER] * size for _ in range(size)]
    for y in range(size):
        for x in range(size):
            if shape[y][x] and y + 1 < size and x + 1 < size and not shape[y + 1][x + 1]:
                out[y + 1][x + 1] = WHITE
    for y in range(size):
        for x in range(size):
            if shape[y][x] and image[y][x] != COLOURS["y"]:
                out[y][x] = GREY
    return out


def glyph():
    up = picture(UP)
    images = [up, disabled(up), up, up]  # the button itself shifts a pressed image
    return [sum((img[y] for img in images), []) + [SILVER] for y in range(21)]


def bmp(pixels):
    height, width = len(pixels), len(pixels[0])
    stride = (width * 3 + 3) & ~3
    data = bytearray()
    for row in reversed(pixels):  # bottom-up
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        data += line + bytes(stride - len(line))
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    offset = 14 + len(header)
    return b"BM" + struct.pack("<IHHI", offset + len(data), 0, 0, offset) + header + data


if __name__ == "__main__":
    target = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "res" / "LoadFileSB.bmp")
    target.write_bytes(bmp(glyph()))
