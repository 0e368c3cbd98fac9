#!/usr/bin/env python3
"""Draws the game's icon, a crocodile's head rising from swamp water inside a rounded square, as
RGBA PNGs of the sizes the desktop's icon theme uses, and the 192 px a phone's home screen asks of
the web app (which also takes the 512 px): packaging/icons/snapmire-SIZE.png. The
drawing is made of shapes in a 256-unit square, evaluated at each size's own pixels, so every size
is sharp. Plain Python (zlib only), so anyone can redraw them:

    python3 packaging/draw_icon.py [FOLDER] [SIZE...]    (packaging/icons; 48 64 128 192 256 512)
"""
import math
import os
import struct
import sys
import zlib

SIZES = (48, 64, 128, 192, 256, 512)
UNITS = 256  # the drawing's own square


def clamp(x, lo=0.0, hi=1.0):
    return lo if x < lo else hi if x > hi else x


def rounded_box(px, py, cx, cy, hw, hh, r):
    qx, qy = abs(px - cx) - hw + r, abs(py - cy) - hh + r
    return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - r


def ellipse(px, py, cx, cy, rx, ry):
    d = math.hypot((px - cx) / rx, (py - cy) / ry)
    return (d - 1.0) * min(rx, ry)


EDGE = 1.0  # the width of an anti-aliased edge in drawing units: one pixel of the size drawn


def coverage(d):
    """Anti-aliased coverage of a signed distance (negative inside)."""
    return clamp(0.5 - d / EDGE)


def over(dst, colour, alpha):
    r, g, b, a = dst
    cr, cg, cb = colour
    out_a = alpha + a * (1 - alpha)
    if out_a <= 0:
        return (0.0, 0.0, 0.0, 0.0)
    mix = lambda c, d: (c * alpha + d * a * (1 - alpha)) / out_a
    return (mix(cr, r), mix(cg, g), mix(cb, b), out_a)


def pixel(x, y):
    px, py = x + 0.5, y + 0.5
    p = (0.0, 0.0, 0.0, 0.0)
    tile = rounded_box(px, py, 128, 128, 120, 120, 44)
    # Dusk sky over dark swamp water.
    sky = (0.96 - 0.3 * py / 256, 0.72 - 0.2 * py / 256, 0.38)
    water_line = 150 + 4 * math.sin(px / 18)
    colour = sky if py < water_line else (0.06, 0.24 + 0.1 * (py - 150) / 106, 0.16)
    p = over(p, colour, coverage(tile))
    inside = coverage(tile)
    if inside <= 0:
        return p
    green, dark, cream = (0.30, 0.58, 0.22), (0.16, 0.36, 0.13), (0.97, 0.94, 0.82)
    # The snout: a long rounded body, the upper jaw open over the lower.
    upper = rounded_box(px, py, 118, 128, 86, 18, 18)
    upper = max(upper, -(py - 108 - (px - 40) * 0.08))  # a gentle slope down to the nose
    lower = rounded_box(px, py, 112, 166, 78, 12, 12)
    head = ellipse(px, py, 176, 126, 46, 40)
    for shape, col in ((lower, dark), (min(upper, head), green)):
        p = over(p, col, coverage(shape) * inside)
    # Teeth along both jaws.
    for i in range(7):
        tx = 50 + i * 18
        tooth_up = max(abs(px - tx) * 2.2 - (146 - py), py - 158, 146 - py)
        tooth_dn = max(abs(px - tx - 9) * 2.2 - (py - 144), py - 156, 144 - py)
        p = over(p, cream, coverage(min(tooth_up, tooth_dn) * 0.8) * inside)
    # Bumps on the back of the head, the nostril and the eye.
    for bx in (150, 170, 190):
        p = over(p, dark, coverage(ellipse(px, py, bx, 92 - (bx - 150) * 0.05, 9, 7)) * inside)
    p = over(p, dark, coverage(ellipse(px, py, 44, 112, 6, 4)) * inside)
    p = over(p, (0.98, 0.86, 0.20), coverage(ellipse(px, py, 182, 104, 15, 13)) * inside)
    p = over(p, (0.08, 0.08, 0.06), coverage(ellipse(px, py, 184, 104, 4, 11)) * inside)
    # Water laps over the lower jaw.
    if py > water_line + 14:
        p = over(p, (0.06, 0.26, 0.17), 0.55 * inside)
    return p


def write_png(path, size, rows):
    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    chunk = lambda kind, data: struct.pack(">I", len(data)) + kind + data + struct.pack(
        ">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def draw(path, size):
    """Each pixel is sampled at four points of the 256-unit drawing, so edges stay smooth at any size."""
    global EDGE
    scale = UNITS / size
    EDGE = scale
    offsets = ((0.25, 0.25), (0.75, 0.25), (0.25, 0.75), (0.75, 0.75))
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for ox, oy in offsets:
                r, g, b, a = pixel((x + ox) * scale - 0.5, (y + oy) * scale - 0.5)
                acc[0] += r * a
                acc[1] += g * a
                acc[2] += b * a
                acc[3] += a
            a = acc[3] / len(offsets)
            r, g, b = ((c / acc[3]) if acc[3] > 0 else 0.0 for c in acc[:3])
            row += [round(clamp(r) * 255), round(clamp(g) * 255), round(clamp(b) * 255), round(clamp(a) * 255)]
        rows.append(row)
    write_png(path, size, rows)


def main(folder, sizes):
    os.makedirs(folder, exist_ok=True)
    for size in sizes:
        draw(os.path.join(folder, "snapmire-%d.png" % size), size)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "packaging/icons",
         [int(s) for s in sys.argv[2:]] or SIZES)
