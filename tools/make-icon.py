#!/usr/bin/env python3
"""Writes res/VornWadPellmar.ico: the application icon.

Three images of one picture, drawn here from shapes: 32 x 32 in 16 colours,
32 x 32 in 256 colours and 64 x 64 in 256 colours. The picture: a navy tile
with a white circular arrow round a yellow block, the file being reworked.
"""
import math
import struct
import sys
from pathlib import Path

NAVY = (0, 0, 128)
WHITE = (255, 255, 255)
YELLOW = (255, 255, 0)
OLIVE = (128, 128, 0)
BLACK = (0, 0, 0)

# The sixteen colours of the standard VGA palette.
VGA16 = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]


def inside_rounded_square(u, v, margin, radius):
    lo, hi = margin + radius, 1 - margin - radius
    dx = max(lo - u, 0, u - hi)
    dy = max(lo - v, 0, v - hi)
    return u >= margin and u <= 1 - margin and v >= margin and v <= 1 - margin and dx * dx + dy * dy <= radius * radius


def inside_triangle(p, a, b, c):
    def side(p1, p2, p3):
        return (p1[0] - p3[0]) * (p2[1] - p3[1]) - (p2[0] - p3[0]) * (p1[1] - p3[1])
    d1, d2, d3 = side(p, a, b), side(p, b, c), side(p, c, a)
    return not ((d1 < 0 or d2 < 0 or d3 < 0) and (d1 > 0 or d2 > 0 or d3 > 0))


def polar(angle_degrees, radius):
    a = math.radians(angle_degrees)
    return (0.5 + radius * math.cos(a), 0.5 + radius * math.sin(a))


def colour_at(u, v):
    """The colour at (u, v) in [0, 1), v growing upwards; None is transparent."""
    if not inside_rounded_square(u, v, 0.03, 0.16):
        return None
    if abs(u - 0.5) <= 0.13 and abs(v - 0.5) <= 0.13:
        return YELLOW if abs(u - 0.5) <= 0.09 and abs(v - 0.5) <= 0.09 else OLIVE
    r = math.hypot(u - 0.5, v - 0.5)
    angle = math.degrees(math.atan2(v - 0.5, u - 0.5)) % 360
    if 0.25 <= r <= 0.36 and 40 <= angle <= 330:
        return WHITE
    if inside_triangle((u, v), polar(40, 0.17), polar(40, 0.44), polar(5, 0.305)):
        return WHITE
    return NAVY


def render(size):
    rows = []
    for y in range(size):  # top row first
        v = 1 - (y + 0.5) / size
        rows.append([colour_at((x + 0.5) / size, v) for x in range(size)])
    return rows


def nearest(palette, colour):
    return min(range(len(palette)), key=lambda i: sum((a - b) ** 2 for a, b in zip(palette[i], colour)))


def icon_image(size, bits):
    pixels = render(size)
    if bits == 4:
        palette = VGA16
    else:
        palette = [NAVY, WHITE, YELLOW, OLIVE, BLACK]
        palette += [(0, 0, 0)] * (256 - len(palette))
    xor_stride = ((size * bits + 31) // 32) * 4
    and_stride = ((size + 31) // 32) * 4
    xor, mask = bytearray(), bytearray()
    for row in reversed(pixels):  # bottom-up
        indexes = [nearest(palette, px) if px else 0 for px in row]
        line = bytearray()
        if bits == 4:
            for i in range(0, size, 2):
                line.append(indexes[i] << 4 | indexes[i + 1])
        else:
            line += bytes(indexes)
        xor += line + bytes(xor_stride - len(line))
        m = bytearray(and_stride)
        for x, px in enumerate(row):
            if px is None:
                m[x // 8] |= 0x80 >> (x % 8)
        mask += m
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, bits, 0, len(xor) + len(mask), 0, 0, 0, 0)
    quads = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    return header + quads + xor + mask


def ico(images):
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = len(directory) + 16 * len(images)
    entries, blobs = b"", b""
    for size, bits, data in images:
        colours = 16 if bits == 4 else 0
        entries += struct.pack("<BBBBHHII", size % 256, size % 256, colours, 0, 1, bits, len(data), offset)
        offset += len(data)
        blobs += data
    return directory + entries + blobs


if __name__ == "__main__":
    target = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "res" / "VornWadPellmar.ico")
    target.write_bytes(ico([(size, bits, icon_image(size, bits)) for size, bits in ((32, 4), (32, 8), (64, 8))]))
