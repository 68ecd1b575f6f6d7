"""PNG textures the content builders paint: small tiling surfaces (asphalt, grass, gravel), stripes
and checks, written with zlib alone. Every texture is drawn from a seeded generator, so a rebuild
writes the same bytes."""

import math
import random
import struct
import zlib


def png_bytes(width, height, pixel):
    """A PNG image; PIXEL(x, y) -> (r, g, b, a) in 0..255, y counted from the top row."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)  # filter: none
        for x in range(width):
            r, g, b, a = pixel(x, y)
            rows.extend((_byte(r), _byte(g), _byte(b), _byte(a)))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9))
            + chunk(b"IEND", b""))


def _byte(v):
    return max(0, min(255, int(round(v))))


class TileNoise:
    """Value noise that tiles over a SIZE x SIZE image, at a few octaves."""

    def __init__(self, seed, size, cells):
        rng = random.Random(seed)
        self.size = size
        self.layers = []
        c = cells
        while c <= size // 2:
            grid = [[rng.random() for _ in range(c)] for _ in range(c)]
            self.layers.append((c, grid))
            c *= 2

    def __call__(self, x, y):
        total = 0.0
        weight = 0.0
        amp = 1.0
        for cells, grid in self.layers:
            fx = x * cells / self.size
            fy = y * cells / self.size
            ix, iy = int(fx), int(fy)
            tx, ty = _smooth(fx - ix), _smooth(fy - iy)
            a = grid[iy % cells][ix % cells]
            b = grid[iy % cells][(ix + 1) % cells]
            c = grid[(iy + 1) % cells][ix % cells]
            d = grid[(iy + 1) % cells][(ix + 1) % cells]
            total += amp * ((a * (1 - tx) + b * tx) * (1 - ty) + (c * (1 - tx) + d * tx) * ty)
            weight += amp
            amp *= 0.55
        return total / weight


def _smooth(t):
    return t * t * (3 - 2 * t)


def _speckled(seed, size, base, spread, cells, grain):
    noise = TileNoise(seed, size, cells)
    rng = random.Random(seed + 1)
    speck = [[rng.uniform(-grain, grain) for _ in range(size)] for _ in range(size)]

    def pixel(x, y):
        n = (noise(x, y) - 0.5) * 2 * spread + speck[y][x]
        return (base[0] * (1 + n), base[1] * (1 + n), base[2] * (1 + n), 255)

    return pixel


def _grass(seed, size):
    """Turf for the terrain, which tiles it along the world's axes: clumps of lighter and darker,
    yellower and bluer green at a few scales and single blades, with no stripes or other marks a
    repeat would line up into rows at race distance."""
    clumps = TileNoise(seed, size, 4)
    tint = TileNoise(seed + 2, size, 2)
    rng = random.Random(seed + 1)
    blades = [[rng.uniform(-0.09, 0.09) for _ in range(size)] for _ in range(size)]
    dry, lush = (104, 128, 58), (62, 112, 46)

    def pixel(x, y):
        k = tint(x, y)
        base = [dry[i] + (lush[i] - dry[i]) * k for i in range(3)]
        n = (clumps(x, y) - 0.5) * 0.34 + blades[y][x]
        return (base[0] * (1 + n), base[1] * (1 + n), base[2] * (1 + n), 255)

    return pixel


def paint_all(out, folder):
    """Writes every shared track texture through OUT (an output.Writer) into FOLDER; returns
    their resource names."""
    written = []

    def save(name, width, height, pixel):
        out.data(folder + "/" + name + ".png", png_bytes(width, height, pixel))
        written.append(folder + "/" + name)

    save("asphalt", 128, 128, _speckled(11, 128, (92, 94, 98), 0.10, 4, 0.10))
    save("grass", 256, 256, _grass(12, 256))
    save("dirt", 128, 128, _speckled(14, 128, (132, 104, 72), 0.15, 4, 0.10))
    # Kerb: one red and one white block along v; the road's kerb strips repeat it every 2 m.
    save("kerb", 8, 64, lambda x, y: (214, 36, 30, 255) if y < 32 else (242, 242, 238, 255))
    # Start line: two rows of checks across, repeated along u.
    save("checker", 64, 16, lambda x, y: (20, 20, 20, 255) if ((x // 8) + (y // 8)) % 2 == 0 else (240, 240, 240, 255))
    # Barrier: a grey rail with a red-white band at its top.
    save("barrier", 16, 64, lambda x, y: ((200, 40, 36, 255) if (x // 8) % 2 == 0 else (238, 238, 238, 255)) if y < 14
         else ((150, 154, 160, 255) if (y // 8) % 2 == 0 else (128, 132, 138, 255)))
    save("foliage", 64, 64, _speckled(15, 64, (46, 98, 40), 0.22, 4, 0.12))
    save("bark", 32, 32, _speckled(16, 32, (96, 70, 46), 0.15, 4, 0.15))
    # Advertising boards along the straights: a coloured band with light lettering blocks.
    save("hoarding", 128, 32, lambda x, y: (245, 245, 245, 255) if 10 <= y < 22 and (x // 6) % 3 != 2 and 8 <= x % 64 < 56
         else (28, 72, 170, 255) if (x // 64) % 2 == 0 else (230, 120, 20, 255))
    return written


def wheel_blur(x, y):
    """A spinning wheel's face: a dark tyre ring round smeared light spokes."""
    dx, dy = (x - 31.5) / 32, (y - 31.5) / 32
    r = math.sqrt(dx * dx + dy * dy)
    if r > 1.0:
        return (20, 20, 20, 255)
    if r > 0.72:
        return (28, 28, 30, 255)  # tyre
    v = 150 + 40 * math.cos(r * 18)  # smeared spokes: rings of light and dark
    return (v, v, v + 4, 255)


def contact_shadow(x, y):
    """A car's contact shadow, 32 x 32: black, darkest under the car and fading out round its
    outline (a rounded rectangle) towards the image's edges."""
    dx, dy = abs(x - 15.5) / 16, abs(y - 15.5) / 16
    ox, oy = max(0.0, dx - 0.5), max(0.0, dy - 0.65)  # beyond the dark middle
    d = math.sqrt(ox * ox + oy * oy) / 0.45
    return (0, 0, 0, round(170 * (1.0 - _smooth(min(1.0, d)))))


def car_atlas(paint, trim, glass):
    """A car's 16 x 16 colour atlas: paint top left, trim top right, glass bottom left (blocks of
    8 x 8, so mipmaps keep them apart down to 2 x 2)."""
    def pixel(x, y):
        if y < 8:
            c = paint if x < 8 else trim
        else:
            c = glass if x < 8 else trim
        return (c[0], c[1], c[2], 255)
    return pixel


def two_tone(left, right):
    """A 16 x 16 image, LEFT colour in its left half and RIGHT in its right half."""
    return lambda x, y: (left + (255,)) if x < 8 else (right + (255,))
