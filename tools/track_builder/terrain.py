"""The ground of a track as a terrain: a height grid that follows the road just below it, runs level
over the verges to a little behind the barriers, falls away and rolls into the open ground's hills,
and an alpha map that paints asphalt under the road, grass on the verges and open ground, and dirt
on gravel traps, along the barriers' feet and in patches. Written as a terrain file (a JSON header
and two PNG images, docs/scene-format.md) that the scene's Terrain and TerrainCollider share.

Heights near the road: under the asphalt and kerbs the ground lies ROAD_SINK below the road's own
plane, so the road mesh always covers it with a gap the depth buffer keeps apart; from the edge it
starts VERGE_LIFT below that plane (a wheel leaving the road drops a few centimetres). A height
grid between its samples is linear, and the road's surface bends so little within a cell (vertical
curves, banking changes, a banked corner's cone) that the gap stays above 5 cm with cells of up to
8 m.
"""

import json
import math
import random
import struct
import zlib

import road
import scenery
from scene_objects import comp

CELL = 4.0  # m between height samples (the grid's resolution follows from the track's size)
MAX_RESOLUTION = 320  # samples per side at most; larger tracks get coarser cells
ALPHA_TEXEL = 1.0  # m per alpha-map texel
MAX_ALPHA = 2048  # texels per side at most
MARGIN = 200.0  # m of open ground around the track's bounds
ROAD_SINK = 0.08  # m the ground lies below the road and kerbs
VERGE_LIFT = -0.03  # m of the verge at the road (or kerb) edge, relative to the road's plane
BARRIER_LIFT = -0.05  # m at the barrier and on behind it
LEVEL_BEHIND = 6.0  # m of level verge behind the barrier's face (the barrier's foot stays buried)
FALL = 10.0  # m over which the ground then falls or rises to the open ground
SHOULDER = -0.6  # m the asphalt paint ends beyond the road mesh's edge: inside it, so that the
# drawn blend between texels stays under the road and the verge beside it reads as grass
FOOT = 0.6  # m either side of a barrier's face painted worn (partly dirt)
FOOT_DIRT = 0.35  # share of dirt at a barrier's foot
LAYER_TILE = 12  # m of ground per repeat of a layer texture
LAYERS = ("asphalt", "grass", "dirt")  # alpha-map channels red, green, blue
CHUNK_CELLS = 32  # drawn cells per side of one culled chunk
LOD_CELLS = 40  # cells from the eye beyond which chunks draw every 2nd sample (every 4th at twice that)


class Field:
    """Per grid point: the distance to the nearest centre-line segment and a value kept for it,
    and the points that have one."""

    def __init__(self, x0, z0, step, nx, nz):
        self.x0, self.z0, self.step, self.nx, self.nz = x0, z0, step, nx, nz
        self.dist = [math.inf] * (nx * nz)
        self.value = [None] * (nx * nz)
        self.touched = []


def _smooth(t):
    t = max(0.0, min(1.0, t))
    return t * t * (3 - 2 * t)


def _segments(samples, closed):
    m = len(samples)
    return [(samples[i], samples[(i + 1) % m], i == 0 and not closed, i == m - 2 and not closed)
            for i in range(m if closed else m - 1)]


def _reach(s, extra):
    return max(abs(road.barrier_offset(s, side)) for side in (-1, 1)) + extra


def _scan(field, samples, closed, extra, visit):
    """Calls VISIT(index, x, z, a, b, t, u, beyond) for every grid point of FIELD within the band
    of EXTRA metres beyond the barriers, keeping the nearest segment's answer. T is the fraction
    along the segment A..B, U the signed lateral offset (right positive), BEYOND the metres past
    either end of an open road."""
    step = field.step
    for a, b, first, last in _segments(samples, closed):
        ra, rb = _reach(a, extra), _reach(b, extra)
        ax, az, bx, bz = a.p[0], a.p[2], b.p[0], b.p[2]
        back = ra if first else 0.0
        ahead = rb if last else 0.0
        # The segment's quad, grown past an open road's ends.
        pa = (ax - a.t[0] * back, az - a.t[2] * back)
        pb = (bx + b.t[0] * ahead, bz + b.t[2] * ahead)
        corners = [(pa[0] - a.r[0] * ra, pa[1] - a.r[2] * ra), (pa[0] + a.r[0] * ra, pa[1] + a.r[2] * ra),
                   (pb[0] + b.r[0] * rb, pb[1] + b.r[2] * rb), (pb[0] - b.r[0] * rb, pb[1] - b.r[2] * rb)]
        i0 = max(0, int(math.floor((min(c[0] for c in corners) - field.x0) / step)))
        i1 = min(field.nx - 1, int(math.ceil((max(c[0] for c in corners) - field.x0) / step)))
        k0 = max(0, int(math.floor((min(c[1] for c in corners) - field.z0) / step)))
        k1 = min(field.nz - 1, int(math.ceil((max(c[1] for c in corners) - field.z0) / step)))
        dx, dz = bx - ax, bz - az
        seg2 = dx * dx + dz * dz
        if seg2 < 1e-9:
            continue
        seg = math.sqrt(seg2)
        reach2 = max(ra, rb) ** 2
        for k in range(k0, k1 + 1):
            z = field.z0 + k * step
            row = k * field.nx
            for i in range(i0, i1 + 1):
                x = field.x0 + i * step
                raw = ((x - ax) * dx + (z - az) * dz) / seg2
                t = 0.0 if raw < 0.0 else 1.0 if raw > 1.0 else raw
                cx, cz = ax + dx * t, az + dz * t
                ex, ez = x - cx, z - cz
                d2 = ex * ex + ez * ez
                if d2 > reach2:
                    continue
                beyond = 0.0
                if first and raw < 0.0:
                    beyond = -raw * seg
                elif last and raw > 1.0:
                    beyond = (raw - 1.0) * seg
                idx = row + i
                d = math.sqrt(d2)
                if d >= field.dist[idx]:
                    continue
                if field.value[idx] is None:
                    field.touched.append(idx)
                # Lateral offset across the road, along the segment's own right vector.
                rx = a.r[0] + (b.r[0] - a.r[0]) * t
                rz = a.r[2] + (b.r[2] - a.r[2]) * t
                u = ex * rx + ez * rz if beyond > 0.0 else math.copysign(d, ex * rx + ez * rz)
                field.dist[idx] = d
                field.value[idx] = visit(x, z, a, b, t, u, beyond)


def _lerp(p, q, t):
    return p + (q - p) * t


def _edges(a, b, t, side):
    """(verge edge, barrier face) offsets on SIDE at fraction T, as positive metres."""
    kerbed = a.kerb and b.kerb
    e = _lerp(a.w, b.w, t) + (road.KERB_WIDTH if kerbed else 0.0)
    f = _lerp(abs(road.barrier_offset(a, side)), abs(road.barrier_offset(b, side)), t)
    return e, max(f, e)


def _plane(a, b, t, u):
    return _lerp(a.lateral(u)[1], b.lateral(u)[1], t)


class Terrain:
    """The built terrain: its corner, size and grids, and the scene object that draws it."""

    def __init__(self, samples, total, closed, nearest, hills, seed):
        xs = [s.p[0] for s in samples]
        zs = [s.p[2] for s in samples]
        span = max(max(xs) - min(xs), max(zs) - min(zs)) + 2 * MARGIN
        cells = int(math.ceil(span / CELL))
        cell = CELL
        if cells + 1 > MAX_RESOLUTION:
            cells = MAX_RESOLUTION - 1
            cell = math.ceil(span / cells * 4) / 4  # quarter metres, so positions stay exact
        self.resolution = cells + 1
        self.cell = cell
        self.extent = cells * cell
        # Centred on the track, on whole metres.
        self.x0 = math.floor((min(xs) + max(xs)) / 2 - self.extent / 2)
        self.z0 = math.floor((min(zs) + max(zs)) / 2 - self.extent / 2)
        self.seed = seed
        self.samples = samples
        self.far = scenery.ground(samples, nearest, hills, seed, (self.x0, self.z0, self.extent))
        self.heights = self._heights(samples, closed)
        self.alpha_side = min(MAX_ALPHA, int(round(self.extent / ALPHA_TEXEL)))
        self.weights = self._paint(samples, closed)

    # ---- Heights.

    def _heights(self, samples, closed):
        n = self.resolution
        field = Field(self.x0, self.z0, self.cell, n, n)
        far = self.far

        def height(x, z, a, b, t, u, beyond):
            side = 1 if u >= 0 else -1
            e, f = _edges(a, b, t, side)
            off = abs(u)
            if beyond > 0.0:  # past an open road's end: level verge, then the fall
                off = max(off, e) + beyond
            if off <= e:
                return _plane(a, b, t, u) - ROAD_SINK
            level = f + LEVEL_BEHIND
            if off <= level:
                k = (off - e) / (f - e) if f > e else 1.0
                return _plane(a, b, t, u) + _lerp(VERGE_LIFT, BARRIER_LIFT, min(1.0, k))
            # Falls (or rises) from the level verge's end to the open ground.
            edge = _plane(a, b, t, math.copysign(level, u)) + BARRIER_LIFT
            return _lerp(edge, scenery.ground_height(far, x, z), _smooth((off - level) / FALL))

        _scan(field, samples, closed, LEVEL_BEHIND + FALL, height)
        heights = []
        for k in range(n):
            for i in range(n):
                v = field.value[k * n + i]
                heights.append(v if v is not None else
                               scenery.ground_height(far, self.x0 + i * self.cell, self.z0 + k * self.cell))
        return heights

    def grid(self):
        """The heights as scenery.ground_height reads them."""
        n = self.resolution
        rows = [self.heights[k * n:(k + 1) * n] for k in range(n)]
        return (self.x0, self.z0, n, n, rows, self.cell)

    # ---- Layers.

    def _paint(self, samples, closed):
        """Layer weights 0..255 per texel, as three bytearrays (asphalt, grass, dirt)."""
        side_n = self.alpha_side
        texel = self.extent / side_n
        count = side_n * side_n
        dirt = bytearray(count)
        self._patches(dirt, side_n, texel)
        # Texel centres.
        field = Field(self.x0 + texel / 2, self.z0 + texel / 2, texel, side_n, side_n)

        def paint(x, z, a, b, t, u, beyond):
            side = 1 if u >= 0 else -1
            e, f = _edges(a, b, t, side)
            off = abs(u) if beyond <= 0.0 else max(abs(u), e + SHOULDER + texel) + beyond
            asphalt = _coverage(e + SHOULDER - off, texel)
            trap = 0.0
            if a.gravel in ("both", "left" if side < 0 else "right"):
                trap = _coverage(f - off, texel)
            foot = FOOT_DIRT * _coverage(FOOT - abs(off - f), texel)
            return asphalt, max(trap, foot)

        _scan(field, samples, closed, FOOT + texel, paint)
        asphalt = bytearray(count)
        grass = dirt.translate(bytes(255 - d for d in range(256)))
        for idx in field.touched:
            v = field.value[idx]
            a = int(round(v[0] * 255))
            d = min(255 - a, max(int(round(v[1] * (255 - a))), dirt[idx] * (255 - a) // 255))
            asphalt[idx] = a
            dirt[idx] = d
            grass[idx] = 255 - a - d
        return asphalt, grass, dirt

    def _patches(self, dirt, side_n, texel):
        """Worn patches of dirt scattered over the ground: soft-edged blobs of a few to twenty
        metres, a few per hectare-sized stretch."""
        rng = random.Random(self.seed + 11)
        count = int(self.extent * self.extent / 16000.0)
        for n in range(count):
            if n % 2 == 0:  # beside the track, where worn ground is seen from the road
                s = rng.choice(self.samples)
                out = _reach(s, rng.uniform(4.0, 40.0)) * rng.choice((-1, 1))
                cx, cz = s.p[0] + s.r[0] * out, s.p[2] + s.r[2] * out
            else:
                cx = self.x0 + rng.uniform(0.0, self.extent)
                cz = self.z0 + rng.uniform(0.0, self.extent)
            rx, rz = rng.uniform(3.0, 14.0), rng.uniform(2.0, 8.0)
            yaw = rng.uniform(0.0, math.pi)
            strength = rng.uniform(0.45, 0.9)
            wobble = rng.uniform(0.0, 2 * math.pi)
            c, s = math.cos(yaw), math.sin(yaw)
            r = max(rx, rz) * 1.3
            i0 = max(0, int((cx - r - self.x0) / texel))
            i1 = min(side_n - 1, int((cx + r - self.x0) / texel) + 1)
            k0 = max(0, int((cz - r - self.z0) / texel))
            k1 = min(side_n - 1, int((cz + r - self.z0) / texel) + 1)
            for k in range(k0, k1 + 1):
                z = self.z0 + (k + 0.5) * texel - cz
                for i in range(i0, i1 + 1):
                    x = self.x0 + (i + 0.5) * texel - cx
                    px, pz = (x * c + z * s) / rx, (-x * s + z * c) / rz
                    q = math.sqrt(px * px + pz * pz)
                    if q >= 1.3:
                        continue
                    # A ragged rim: the radius wanders with the angle.
                    rim = 1.0 + 0.22 * math.sin(3 * math.atan2(pz, px) + wobble)
                    w = strength * _smooth((rim - q) / 0.45)
                    if w > 0.0:
                        idx = k * side_n + i
                        dirt[idx] = max(dirt[idx], int(w * 255))

    # ---- Files.

    def write(self, out, name):
        """Writes the header and its two images as the terrain resource NAME."""
        low = math.floor(min(self.heights) * 100) / 100
        high = max(self.heights)
        rise = max(0.01, math.ceil((high - low) * 100) / 100)
        self.origin_y = low
        n = self.resolution
        rows = []
        for k in reversed(range(n)):  # the image's top row is the far edge
            row = self.heights[k * n:(k + 1) * n]
            rows.append(struct.pack(">%dH" % n, *(max(0, min(65535, int(round((h - low) / rise * 65535))))
                                                  for h in row)))
        out.data(name + "_heights.png", _png(n, n, 0, 16, rows, sub_filter=True))
        side_n = self.alpha_side
        asphalt, grass, dirt = self.weights
        rgb = bytearray(side_n * side_n * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = asphalt, grass, dirt
        stride = side_n * 3
        rows = [bytes(rgb[k * stride:(k + 1) * stride]) for k in reversed(range(side_n))]
        out.data(name + "_alphamap.png", _png(side_n, side_n, 2, 8, rows, sub_filter=False))
        header = {
            "terrain": 1,
            "size": [_num(self.extent), _num(rise), _num(self.extent)],
            "heightResolution": n,
            "heights": name + "_heights",
            "alphamapWidth": side_n,
            "alphamapHeight": side_n,
            "alphamap": name + "_alphamap",
            "layers": ["textures/track/" + layer for layer in LAYERS],
        }
        out.text(name + ".json", json.dumps(header, indent=1) + "\n")

    def scene_components(self, name):
        """The Terrain that draws NAME and the TerrainCollider that cars drive on."""
        return [
            comp("Terrain", {"terrainData": name, "meshResolution": self.resolution - 1,
                             "chunkCells": CHUNK_CELLS, "lodDistance": _num(LOD_CELLS * self.cell),
                             "layerTileSize": LAYER_TILE}),
            comp("TerrainCollider", {"terrainData": name}),
        ]

    def position(self):
        return (self.x0, self.origin_y, self.z0)

    def triangle_count(self):
        return 2 * (self.resolution - 1) ** 2


def _coverage(inside, texel):
    """Share of a texel INSIDE metres within a painted edge (antialiased over one texel)."""
    return max(0.0, min(1.0, 0.5 + inside / texel))


def _num(v):
    v = round(v, 3)
    return int(v) if v == int(v) else v


def _png(width, height, colour_type, bits, rows, sub_filter):
    """A PNG of ROWS (bytes per row, top row first): colour type 0 grey, 2 RGB. SUB_FILTER stores
    each byte as its difference from the pixel to its left, which smooth heights compress well;
    flat paint compresses as well unfiltered."""
    channels = {0: 1, 2: 3}[colour_type]
    bpp = channels * bits // 8
    raw = bytearray()
    for row in rows:
        if sub_filter:
            raw.append(1)
            shifted = bytes(bpp) + row[:-bpp]
            raw.extend(bytes((x - y) & 0xFF for x, y in zip(row, shifted)))
        else:
            raw.append(0)
            raw.extend(row)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, bits, colour_type, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + chunk(b"IEND", b""))
