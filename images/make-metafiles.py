#!/usr/bin/env python3
"""Writes the sample metafiles: a small scene of filled shapes as an EMF and as a placeable WMF.

Records are written by hand so the samples depend on no drawing program.
Usage: make-metafiles.py OUTDIR
"""
import math
import struct
import sys

WIDTH, HEIGHT = 400, 300

# The scene, in picture units (pixels at 96 dpi): (shape, fill COLORREF, box or points).
SKY = (0, 0, 400, 200)
SCENE = [
    ("rect", 0x00F0C080, SKY),                      # sky, light blue
    ("rect", 0x00308030, (0, 200, 400, 300)),       # grass
    # Clouds of their own sizes, so that no two pieces of sky are alike.
    ("ellipse", 0x00FFFFFF, (10, 15, 62, 35)),
    ("ellipse", 0x00FFFFFF, (15, 78, 55, 94)),
    ("ellipse", 0x00FFFFFF, (95, 20, 152, 44)),
    ("ellipse", 0x00FFFFFF, (172, 8, 214, 26)),
    ("ellipse", 0x00FFFFFF, (330, 128, 392, 156)),
    ("ellipse", 0x0000D0FF, (300, 30, 370, 100)),   # sun
    ("polygon", 0x004060A0, [(40, 200), (120, 90), (200, 200)]),   # brown hill
    ("polygon", 0x00507090, [(150, 200), (240, 60), (330, 200)]),  # second hill
    ("rect", 0x002020C0, (60, 220, 160, 280)),      # red house
    ("polygon", 0x00204080, [(50, 220), (110, 180), (170, 220)]),  # roof
    ("ellipse", 0x00C03090, (220, 230, 300, 290)),  # purple bush
    ("rect", 0x0000A0F0, (100, 245, 125, 280)),     # door
]


def ellipse_points(box, count):
    left, top, right, bottom = box
    cx, cy, rx, ry = (left + right) / 2, (top + bottom) / 2, (right - left) / 2, (bottom - top) / 2
    return [(round(cx + rx * math.cos(2 * math.pi * i / count)),
             round(cy + ry * math.sin(2 * math.pi * i / count))) for i in range(count)]


def emf(path):
    records = []

    def rec(kind, payload):
        records.append(struct.pack("<II", kind, 8 + len(payload)) + payload)

    handle = 1
    for shape, colour, geometry in SCENE:
        rec(39, struct.pack("<IIII", handle, 0, colour, 0))        # CREATEBRUSHINDIRECT
        rec(38, struct.pack("<IIiiI", handle + 1, 0, 1, 0, colour))  # CREATEPEN, solid
        rec(37, struct.pack("<I", handle))                         # SELECTOBJECT brush
        rec(37, struct.pack("<I", handle + 1))                     # SELECTOBJECT pen
        if shape == "rect":
            rec(43, struct.pack("<iiii", *geometry))               # RECTANGLE
        elif shape == "ellipse":
            rec(42, struct.pack("<iiii", *geometry))               # ELLIPSE
        else:
            xs = [p[0] for p in geometry]
            ys = [p[1] for p in geometry]
            payload = struct.pack("<iiiiI", min(xs), min(ys), max(xs), max(ys), len(geometry))
            payload += b"".join(struct.pack("<hh", x, y) for x, y in geometry)
            rec(86, payload)                                       # POLYGON16
        rec(37, struct.pack("<I", 0x80000000))                     # select WHITE_BRUSH back
        rec(37, struct.pack("<I", 0x80000008))                     # select NULL_PEN back
        rec(40, struct.pack("<I", handle))                         # DELETEOBJECT
        rec(40, struct.pack("<I", handle + 1))
    rec(14, struct.pack("<III", 0, 16, 20))                        # EOF

    device = (1024, 768)
    millimetres = (320, 240)
    frame = (0, 0, WIDTH * 100 * millimetres[0] // device[0], HEIGHT * 100 * millimetres[1] // device[1])
    header_size = 108
    body = b"".join(records)
    total = header_size + len(body)
    header = struct.pack("<II", 1, header_size)
    header += struct.pack("<iiii", 0, 0, WIDTH, HEIGHT)
    header += struct.pack("<iiii", *frame)
    header += struct.pack("<IIIIHHIII", 0x464D4520, 0x10000, total, len(records) + 1, 3, 0, 0, 0, 0)
    header += struct.pack("<ii", *device) + struct.pack("<ii", *millimetres)
    header += struct.pack("<III", 0, 0, 0)                          # no pixel format, no OpenGL
    header += struct.pack("<ii", millimetres[0] * 1000, millimetres[1] * 1000)
    assert len(header) == header_size
    with open(path, "wb") as f:
        f.write(header + body)


def wmf(path):
    records = []

    def rec(function, *words):
        records.append(struct.pack("<IH", 3 + len(words), function) + struct.pack("<%dh" % len(words), *words))

    def colour_words(c):
        return struct.unpack("<hh", struct.pack("<I", c))

    rec(0x020B, 0, 0)                                  # SETWINDOWORG y, x
    rec(0x020C, HEIGHT, WIDTH)                         # SETWINDOWEXT y, x
    for shape, colour, geometry in SCENE:
        rec(0x02FC, 0, *colour_words(colour), 0)       # CREATEBRUSHINDIRECT -> object 0
        rec(0x02FA, 0, 1, 0, *colour_words(colour))    # CREATEPENINDIRECT solid -> object 1
        rec(0x012D, 0)                                 # SELECTOBJECT
        rec(0x012D, 1)
        if shape == "rect":
            left, top, right, bottom = geometry
            rec(0x041B, bottom, right, top, left)      # RECTANGLE
        elif shape == "ellipse":
            # libwmf's raster device leaves ellipses unfilled: trace them as polygons instead.
            rec(0x0324, 48, *[v for p in ellipse_points(geometry, 48) for v in p])  # POLYGON
        else:
            rec(0x0324, len(geometry), *[v for p in geometry for v in p])  # POLYGON
        rec(0x01F0, 0)                                 # DELETEOBJECT
        rec(0x01F0, 1)
    rec(0x0000)                                        # EOF

    body = b"".join(records)
    size_words = (18 + len(body)) // 2
    max_record = max(len(r) for r in records) // 2
    meta = struct.pack("<HHHIHIH", 1, 9, 0x0300, size_words, 2, max_record, 0)
    placeable = struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, 0, 0, WIDTH, HEIGHT, 96, 0)
    checksum = 0
    for (word,) in struct.iter_unpack("<H", placeable[:20]):
        checksum ^= word
    placeable += struct.pack("<H", checksum)
    with open(path, "wb") as f:
        f.write(placeable + meta + body)


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else "."
    emf(f"{out}/shapes.emf")
    wmf(f"{out}/shapes.wmf")
