#!/usr/bin/env python3
"""Draws the program icon, a patchwork jigsaw piece, as tessaroll.ico (32 x 32),
tessaroll@2x.ico (the same drawing at 64 x 64, for screens of more than 96 pixels per inch)
and tessaroll.svg."""

import math
import struct
import sys
from pathlib import Path

SIZE = 32

# The piece, in pixel units of the 32 x 32 icon: a body with a round tab on a short neck
# above and below, and a round socket with a short mouth cut into either side. The neck is
# as wide as the mouth, so that two such pieces would fit together.
LEFT, RIGHT, TOP, BOTTOM = 4.0, 28.0, 7.5, 24.5
MID_X, MID_Y = 16.0, 16.0
NECK = 2.0  # half the width of a neck or a mouth
TAB_R, TAB_RISE = 3.5, 4.0  # the bulb's radius and how far its centre lies beyond the edge
SOCKET_R, SOCKET_DEPTH = 3.3, 4.0  # the hole's radius and how far its centre lies inside

OUTLINE = (48, 32, 64)
COLOURS = {
    "pink": (255, 102, 178),
    "violet": (160, 82, 235),
    "yellow": (255, 220, 40),
    "green": (70, 200, 80),
    "light blue": (110, 200, 255),
    "dark blue": (40, 70, 210),
    "salmon": (250, 140, 114),
}

# Patch centres; each point of the piece takes the colour of the nearest centre.
PATCHES = [
    ((16.0, 3.0), "yellow"),
    ((8.5, 9.5), "pink"),
    ((16.5, 11.0), "light blue"),
    ((24.5, 9.0), "green"),
    ((11.0, 17.5), "dark blue"),
    ((20.0, 18.5), "salmon"),
    ((26.0, 23.0), "violet"),
    ((6.5, 23.5), "green"),
    ((14.0, 24.5), "violet"),
    ((17.0, 29.5), "pink"),
]


def outline():
    """The outline, clockwise from the body's top-left corner, as ("line", point) and
    ("arc", centre, radius, point, sweep) steps; sweep +1 runs clockwise on screen."""
    tab = math.sqrt(TAB_R**2 - NECK**2)
    hole = math.sqrt(SOCKET_R**2 - NECK**2)
    top, bottom = TOP - TAB_RISE, BOTTOM + TAB_RISE
    right, left = RIGHT - SOCKET_DEPTH, LEFT + SOCKET_DEPTH
    return [
        ("line", (MID_X - NECK, TOP)),
        ("line", (MID_X - NECK, top + tab)),
        ("arc", (MID_X, top), TAB_R, (MID_X + NECK, top + tab), +1),
        ("line", (MID_X + NECK, TOP)),
        ("line", (RIGHT, TOP)),
        ("line", (RIGHT, MID_Y - NECK)),
        ("line", (right + hole, MID_Y - NECK)),
        ("arc", (right, MID_Y), SOCKET_R, (right + hole, MID_Y + NECK), -1),
        ("line", (RIGHT, MID_Y + NECK)),
        ("line", (RIGHT, BOTTOM)),
        ("line", (MID_X + NECK, BOTTOM)),
        ("line", (MID_X + NECK, bottom - tab)),
        ("arc", (MID_X, bottom), TAB_R, (MID_X - NECK, bottom - tab), +1),
        ("line", (MID_X - NECK, BOTTOM)),
        ("line", (LEFT, BOTTOM)),
        ("line", (LEFT, MID_Y + NECK)),
        ("line", (left - hole, MID_Y + NECK)),
        ("arc", (left, MID_Y), SOCKET_R, (left - hole, MID_Y - NECK), -1),
        ("line", (LEFT, MID_Y - NECK)),
        ("line", (LEFT, TOP)),
    ]


def outline_polygon(steps=64):
    """The outline with each arc replaced by many short straight edges."""
    points = [(LEFT, TOP)]
    for step in outline():
        if step[0] == "arc":
            _, c, r, end, sweep = step
            a0 = math.atan2(points[-1][1] - c[1], points[-1][0] - c[0])
            a1 = math.atan2(end[1] - c[1], end[0] - c[0])
            # Every arc of the piece is the long way round.
            while sweep * (a1 - a0) <= 0:
                a1 += sweep * 2 * math.pi
            for n in range(1, steps):
                a = a0 + (a1 - a0) * n / steps
                points.append((c[0] + r * math.cos(a), c[1] + r * math.sin(a)))
        points.append(step[-1] if step[0] == "line" else step[3])
    return points[:-1]


def inside_piece(x, y, polygon):
    """Even-odd rule: a ray to the right crosses the outline an odd number of times."""
    inside = False
    for (x0, y0), (x1, y1) in zip(polygon, polygon[1:] + polygon[:1]):
        if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
            inside = not inside
    return inside


def patch_at(x, y):
    return min(PATCHES, key=lambda p: (p[0][0] - x) ** 2 + (p[0][1] - y) ** 2)[1]


def raster(scale=1):
    """Colour per pixel, or None where the icon is transparent, at scale times 32 pixels a
    side. A pixel belongs to the piece when most of it does (4 x 4 samples); the mask has no
    partial transparency. The outline is scale pixels wide, so it keeps its weight."""
    size = SIZE * scale
    polygon = outline_polygon()
    covered = [[False] * size for _ in range(size)]
    for j in range(size):
        for i in range(size):
            hits = sum(
                inside_piece((i + (a + 0.5) / 4) / scale, (j + (b + 0.5) / 4) / scale, polygon)
                for a in range(4) for b in range(4))
            covered[j][i] = hits >= 8

    def solid(i, j):
        return 0 <= i < size and 0 <= j < size and covered[j][i]

    near = [(d, 0) for d in range(1, scale + 1)] + [(-d, 0) for d in range(1, scale + 1)]
    near += [(y, x) for x, y in near]
    image = [[None] * size for _ in range(size)]
    for j in range(size):
        for i in range(size):
            if not covered[j][i]:
                continue
            edge = not all(solid(i + di, j + dj) for di, dj in near)
            image[j][i] = (OUTLINE if edge else COLOURS[patch_at((i + 0.5) / scale,
                                                                 (j + 0.5) / scale)])
    return image


def palette():
    """256 entries: black first (the colour under the mask), the icon's own colours, then
    a colour cube and greys to fill the table."""
    entries = [(0, 0, 0), OUTLINE] + list(COLOURS.values())
    steps = (0, 51, 102, 153, 204, 255)
    for r in steps:
        for g in steps:
            for b in steps:
                entries.append((r, g, b))
    grey = 8
    while len(entries) < 256:
        entries.append((grey, grey, grey))
        grey += 8
    return entries[:256]


def ico_bytes(image):
    size = len(image)
    colours = palette()
    index = {}
    for n, c in enumerate(colours):
        index.setdefault(c, n)
    xor = bytearray()
    mask = bytearray()
    mask_stride = ((size + 31) // 32) * 4
    for row in reversed(image):
        xor += bytes(0 if c is None else index[c] for c in row)
        bits = bytearray(mask_stride)
        for i, c in enumerate(row):
            if c is None:
                bits[i // 8] |= 0x80 >> (i % 8)
        mask += bits
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in colours)
    # The image height counts the colour rows and the mask rows together.
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 8, 0, len(xor) + len(mask), 0,
                         0, 256, 0)
    data = header + table + bytes(xor) + bytes(mask)
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", size, size, 0, 0, 1, 8,
                                                           len(data), 6 + 16)
    return directory + data


def outline_path():
    f = lambda v: f"{v:.3f}".rstrip("0").rstrip(".")
    d = [f"M {f(LEFT)} {f(TOP)}"]
    for step in outline():
        if step[0] == "line":
            d.append(f"L {f(step[1][0])} {f(step[1][1])}")
        else:
            _, _, r, end, sweep = step
            d.append(f"A {f(r)} {f(r)} 0 1 {1 if sweep > 0 else 0} {f(end[0])} {f(end[1])}")
    return " ".join(d[:-1] + ["Z"])


def patch_polygon(k):
    """The part of the piece nearer to patch k than to any other. Clipping the outline by
    each half-plane keeps the result exact even though the outline is not convex."""
    poly = outline_polygon()
    (px, py), _ = PATCHES[k]
    for n, ((qx, qy), _) in enumerate(PATCHES):
        if n == k:
            continue
        # Keep the points p for which (p - mid) . (q - own) <= 0.
        mx, my = (px + qx) / 2, (py + qy) / 2
        dx, dy = qx - px, qy - py
        side = lambda p: (p[0] - mx) * dx + (p[1] - my) * dy
        clipped = []
        for a, b in zip(poly, poly[1:] + poly[:1]):
            sa, sb = side(a), side(b)
            if sa <= 0:
                clipped.append(a)
            if (sa < 0 < sb) or (sb < 0 < sa):
                t = sa / (sa - sb)
                clipped.append((a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1])))
        poly = clipped
        if not poly:
            break
    return poly


def svg_text():
    hexc = lambda c: "#%02x%02x%02x" % c
    patches = []
    for k, (_, name) in enumerate(PATCHES):
        poly = patch_polygon(k)
        if not poly:
            continue
        points = " ".join(f"{x:.2f},{y:.2f}" for x, y in poly)
        patches.append(f'  <polygon points="{points}" fill="{hexc(COLOURS[name])}"/>')
    path = outline_path()
    return "\n".join([
        '<?xml version="1.0" encoding="UTF-8"?>',
        '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 32 32">',
        *patches,
        f'  <path d="{path}" fill="none" stroke="{hexc(OUTLINE)}" stroke-width="0.9"'
        ' stroke-linejoin="round"/>',
        '</svg>',
        '',
    ])


def main():
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent
    (out / "tessaroll.ico").write_bytes(ico_bytes(raster()))
    (out / "tessaroll@2x.ico").write_bytes(ico_bytes(raster(2)))
    (out / "tessaroll.svg").write_text(svg_text())


if __name__ == "__main__":
    main()
