#!/usr/bin/env python3
"""Draws the game's icon: a road running to the horizon under a dusk sky, with a red car on it.

make_icons.py OUTDIR [SIZE...] writes OUTDIR/hicolor/NxN/apps/vantor.png for every size (the
sizes desktops use when none are given) and OUTDIR/hicolor/scalable/apps/vantor.svg. Pure Python
(zlib only): every pixel averages a grid of samples of the same shapes the SVG draws, in a
100 x 100 design space.
"""

import os
import struct
import sys
import zlib

DEFAULT_SIZES = [16, 22, 24, 32, 48, 64, 128, 256]

SKY_TOP = (28, 36, 92)
SKY_BOTTOM = (236, 120, 64)
GROUND = (40, 92, 52)
ROAD = (62, 64, 72)
LINE = (245, 245, 235)
CAR = (214, 36, 40)
GLASS = (40, 48, 64)
CORNER = 18.0  # radius of the rounded square, design units
HORIZON = 46.0
# The road: a trapezoid from the bottom edge (x 14..86) to the horizon (x 46..54).
ROAD_BOTTOM = (14.0, 86.0)
ROAD_TOP = (46.0, 54.0)
# The car seen from behind: body and rear window (x0, y0, x1, y1, corner radius).
BODY = (33.0, 66.0, 67.0, 86.0, 4.0)
WINDOW = (38.0, 60.0, 62.0, 70.0, 3.0)


def inside_rounded(x, y, box):
    x0, y0, x1, y1, r = box
    if x < x0 or x > x1 or y < y0 or y > y1:
        return False
    cx = min(max(x, x0 + r), x1 - r)
    cy = min(max(y, y0 + r), y1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def road_edges(y):
    t = (y - HORIZON) / (100.0 - HORIZON)
    left = ROAD_TOP[0] + (ROAD_BOTTOM[0] - ROAD_TOP[0]) * t
    right = ROAD_TOP[1] + (ROAD_BOTTOM[1] - ROAD_TOP[1]) * t
    return left, right


def on_centre_line(x, y):
    # Dashes that grow towards the viewer: on where the perspective depth's fraction is below one half.
    t = (y - HORIZON) / (100.0 - HORIZON)
    if t <= 0.02:
        return False
    half_width = 0.4 + 1.6 * t
    depth = 1.0 / t
    return abs(x - 50.0) <= half_width and (depth * 1.5) % 1.0 < 0.5


def colour_at(x, y):
    """The colour at design point (x, y), or None outside the rounded square."""
    if not inside_rounded(x, y, (0.0, 0.0, 100.0, 100.0, CORNER)):
        return None
    if inside_rounded(x, y, WINDOW):
        return GLASS
    if inside_rounded(x, y, BODY):
        return CAR
    if y < HORIZON:
        t = y / HORIZON
        return tuple(round(a + (b - a) * t) for a, b in zip(SKY_TOP, SKY_BOTTOM))
    left, right = road_edges(y)
    if left <= x <= right:
        return LINE if on_centre_line(x, y) else ROAD
    return GROUND


def render(size):
    samples = max(2, min(6, 768 // size))
    rows = []
    step = 100.0 / (size * samples)
    for py in range(size):
        row = bytearray([0])  # PNG filter type: none
        for px in range(size):
            r = g = b = covered = 0
            for sy in range(samples):
                y = (py * samples + sy + 0.5) * step
                for sx in range(samples):
                    colour = colour_at((px * samples + sx + 0.5) * step, y)
                    if colour is not None:
                        r += colour[0]
                        g += colour[1]
                        b += colour[2]
                        covered += 1
            if covered:
                row += bytes((r // covered, g // covered, b // covered, 255 * covered // (samples * samples)))
            else:
                row += b"\0\0\0\0"
        rows.append(bytes(row))
    return png_bytes(size, size, b"".join(rows))


def png_bytes(width, height, raw):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def hex_colour(colour):
    return "#%02x%02x%02x" % colour


def svg_text():
    def rounded(box, colour):
        x0, y0, x1, y1, r = box
        return f'<rect x="{x0}" y="{y0}" width="{x1 - x0}" height="{y1 - y0}" rx="{r}" fill="{hex_colour(colour)}"/>'

    dashes = []
    # The same dashes as on_centre_line: depth*1.5 in [k, k + 0.5) for whole k.
    for k in range(1, 40):
        near, far = k / 1.5, (k + 0.5) / 1.5  # depth 1/t
        t_far, t_near = 1.0 / far, 1.0 / near
        if t_far <= 0.02 or t_far > 1.0:
            continue
        y0 = HORIZON + t_far * (100.0 - HORIZON)
        y1 = HORIZON + min(t_near, 1.0) * (100.0 - HORIZON)
        w0, w1 = 0.4 + 1.6 * t_far, 0.4 + 1.6 * min(t_near, 1.0)
        dashes.append(
            f'<polygon points="{50 - w0:.2f},{y0:.2f} {50 + w0:.2f},{y0:.2f} {50 + w1:.2f},{y1:.2f} {50 - w1:.2f},{y1:.2f}" '
            f'fill="{hex_colour(LINE)}"/>'
        )
    road = (
        f'<polygon points="{ROAD_TOP[0]},{HORIZON} {ROAD_TOP[1]},{HORIZON} {ROAD_BOTTOM[1]},100 {ROAD_BOTTOM[0]},100" '
        f'fill="{hex_colour(ROAD)}"/>'
    )
    return "\n".join(
        [
            '<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">',
            "<defs>",
            '<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">',
            f'<stop offset="0" stop-color="{hex_colour(SKY_TOP)}"/><stop offset="1" stop-color="{hex_colour(SKY_BOTTOM)}"/>',
            "</linearGradient>",
            f'<clipPath id="square"><rect width="100" height="100" rx="{CORNER}"/></clipPath>',
            "</defs>",
            '<g clip-path="url(#square)">',
            f'<rect width="100" height="{HORIZON}" fill="url(#sky)"/>',
            f'<rect y="{HORIZON}" width="100" height="{100 - HORIZON}" fill="{hex_colour(GROUND)}"/>',
            road,
            *dashes,
            rounded(BODY, CAR),
            rounded(WINDOW, GLASS),
            "</g>",
            "</svg>",
            "",
        ]
    )


def main(argv):
    if len(argv) < 2:
        print("usage: make_icons.py OUTDIR [SIZE...]", file=sys.stderr)
        return 2
    out = argv[1]
    sizes = [int(text) for text in argv[2:]] or DEFAULT_SIZES
    for size in sizes:
        folder = os.path.join(out, "hicolor", f"{size}x{size}", "apps")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "vantor.png"), "wb") as file:
            file.write(render(size))
    folder = os.path.join(out, "hicolor", "scalable", "apps")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "vantor.svg"), "w", encoding="utf-8") as file:
        file.write(svg_text())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
