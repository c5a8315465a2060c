#!/usr/bin/env python3
"""Draws the two-state button glyphs start.bmp and load.bmp as 4-bit BMPs, and their
@2x versions for screens of more than 96 pixels per inch: the same pixels, each drawn as
2 x 2, so the glyphs stay sharp instead of being smoothed up."""

import struct
import sys
from pathlib import Path

# The standard 16-colour VGA palette, in palette order, as (red, green, blue).
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]

# One letter per pixel. Olive ('.') is the colour the button treats as transparent.
INK = {
    '.': 3,   # olive
    'K': 0,   # black
    'M': 1,   # maroon
    'S': 7,   # silver
    'G': 8,   # grey
    'Y': 11,  # yellow
    'C': 14,  # cyan
    'W': 15,  # white
}
OLIVE = INK['.']
GREY = INK['G']
WHITE = INK['W']

# The enabled images. Their black outlines make the disabled images; the last column and
# row stay free for the white offset edge.
START = [
    "CCCCCCCCCCCCCCC.",
    "CKKKKKKKKKKKKKC.",
    "CKWWWWWWWWWWGKC.",
    "CKW.........GKC.",
    "CKW...K.....GKC.",
    "CKW...KK....GKC.",
    "CKW...KKK...GKC.",
    "CKW...KKKK..GKC.",
    "CKW...KKK...GKC.",
    "CKW...KK....GKC.",
    "CKW...K.....GKC.",
    "CKW.........GKC.",
    "CKGGGGGGGGGGGKC.",
    "CKKKKKKKKKKKKKC.",
    "CCCCCCCCCCCCCCC.",
    "................",
]
# An open door: the leaf swings out to the left of a lit doorway.
LOAD = [
    "................",
    "..KKK...........",
    "..KCCKKKKKKKKKK.",
    "..KMCMKYYYYYYYK.",
    "..KMMMKYYYYYYYK.",
    "..KMMMKYYYYYYYK.",
    "..KMMMKYYYYYYYK.",
    "..KMMMKYYYYYYYK.",
    "..KMMMKYYYYYYYK.",
    "..KMMMKYYYYYYYK.",
    "..KMMMKYYYYYYYK.",
    "..KMMMKYYYYYYYK.",
    "..KMMMKYYYYYYYK.",
    "..KMMKKYYYYYYYK.",
    "..KMKK.KKKKKKKK.",
    "..KK............",
]

SIZE = 16


def parse(rows):
    if len(rows) != SIZE or any(len(r) != SIZE for r in rows):
        raise ValueError("a glyph is 16 x 16 pixels")
    return [[INK[c] for c in row] for row in rows]


def disabled(image):
    """The classic embossed look: each black outline pixel turns grey over a white copy
    shifted one pixel right and down; everything else becomes transparent."""
    dark = {INK['K']}
    out = [[OLIVE] * SIZE for _ in range(SIZE)]
    for y in range(SIZE - 1):
        for x in range(SIZE - 1):
            if image[y][x] in dark:
                out[y + 1][x + 1] = WHITE
    for y in range(SIZE):
        for x in range(SIZE):
            if image[y][x] in dark:
                out[y][x] = GREY
    return out


def bmp_bytes(image):
    """A BI_RGB bottom-up bitmap, 4 bits per pixel, with the 16-colour palette."""
    height = len(image)
    width = len(image[0])
    stride = ((width * 4 + 31) // 32) * 4
    pixels = bytearray()
    for row in reversed(image):
        line = bytearray()
        for x in range(0, width, 2):
            high = row[x]
            low = row[x + 1] if x + 1 < width else 0
            line.append((high << 4) | low)
        line.extend(b"\0" * (stride - len(line)))
        pixels += line
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in PALETTE)
    offset = 14 + 40 + len(palette)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 4, 0, len(pixels), 2835, 2835,
                       16, 0)
    head = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    return head + info + palette + bytes(pixels)


def two_state(rows):
    enabled = parse(rows)
    grey = disabled(enabled)
    strip = [enabled[y] + grey[y] for y in range(SIZE)]
    if strip[SIZE - 1][0] != OLIVE:
        raise ValueError("the bottom-left pixel must be the transparent olive")
    return strip


def doubled(image):
    return [[c for c in row for _ in range(2)] for row in image for _ in range(2)]


def main():
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent
    for name, rows in (("start", START), ("load", LOAD)):
        strip = two_state(rows)
        (out / f"{name}.bmp").write_bytes(bmp_bytes(strip))
        (out / f"{name}@2x.bmp").write_bytes(bmp_bytes(doubled(strip)))


if __name__ == "__main__":
    main()
