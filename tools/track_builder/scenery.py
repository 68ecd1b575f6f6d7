"""What surrounds the road: the open ground's heights (a coarse grid that sinks near the road and
rolls into gentle hills further out, which the terrain follows away from the road), trees, and the
props a description asks for (grandstands, a start gantry, advertising boards, tyre stacks).
Static meshes merged per material."""

import math
import random

from geometry import MeshBuilder, add, normalize, rotate_y

GROUND_CELL = 20.0  # m
SINK = 1.0  # m the open ground lies below the road near it (the terrain's verges cover the step)
BLEND = 70.0  # m over which the ground leaves the road's height for the hills


class NearestSample:
    """Nearest centre-line sample to a point on the ground plane, through a bucket grid."""

    def __init__(self, samples, bucket=25.0):
        self.bucket = bucket
        self.cells = {}
        for s in samples:
            key = (int(math.floor(s.p[0] / bucket)), int(math.floor(s.p[2] / bucket)))
            self.cells.setdefault(key, []).append(s)
        self.samples = samples

    def find(self, x, z, reach=4):
        cx, cz = int(math.floor(x / self.bucket)), int(math.floor(z / self.bucket))
        best, best_d2 = None, float("inf")
        for r in range(reach + 1):
            for dx in range(-r, r + 1):
                for dz in range(-r, r + 1):
                    if max(abs(dx), abs(dz)) != r:
                        continue
                    for s in self.cells.get((cx + dx, cz + dz), ()):
                        d2 = (s.p[0] - x) ** 2 + (s.p[2] - z) ** 2
                        if d2 < best_d2:
                            best, best_d2 = s, d2
            if best is not None and math.sqrt(best_d2) < r * self.bucket:
                break
        if best is None:  # far away from everything: the slow way
            best = min(self.samples, key=lambda s: (s.p[0] - x) ** 2 + (s.p[2] - z) ** 2)
            best_d2 = (best.p[0] - x) ** 2 + (best.p[2] - z) ** 2
        return best, math.sqrt(best_d2)


def _hills(x, z, amplitude, seed):
    """Gentle rolling ground, metres."""
    p = seed * 0.37
    return amplitude * (0.55 * math.sin(x * 0.011 + p) * math.cos(z * 0.009 - p)
                        + 0.3 * math.sin(x * 0.023 + z * 0.017 + 2 * p)
                        + 0.15 * math.cos(x * 0.041 - z * 0.037 + 3 * p))


def _smooth(t):
    t = max(0.0, min(1.0, t))
    return t * t * (3 - 2 * t)


def ground(samples, nearest, hills, seed, bounds):
    """The open ground: a coarse height grid over BOUNDS (x0, z0, extent), which the terrain
    follows away from the road. Near the road it lies SINK below the nearest sample; from beyond
    the verges it blends into the hills."""
    x0, z0, extent = bounds
    n = int(math.ceil(extent / GROUND_CELL)) + 1
    heights = []
    for iz in range(n):
        row = []
        for ix in range(n):
            x, z = x0 + ix * GROUND_CELL, z0 + iz * GROUND_CELL
            s, d = nearest.find(x, z)
            reach = s.w + max(s.runoff_left, s.runoff_right) + 6.0 + GROUND_CELL
            # Below the lowest point of a banked verge.
            road_h = s.p[1] - SINK - abs(math.tan(math.radians(s.bank))) * (reach - GROUND_CELL)
            t = _smooth((d - reach) / BLEND)
            far = max(s.p[1] - 0.5 + _hills(x, z, hills, seed), road_h - 4.0)
            row.append(road_h + (far - road_h) * t if d > reach else road_h)
        heights.append(row)
    return (x0, z0, n, n, heights, GROUND_CELL)


def ground_height(grid, x, z):
    """Bilinear height of GRID (x0, z0, nx, nz, rows of heights, cell) at (X, Z), clamped to it."""
    x0, z0, nx, nz, heights, cell = grid
    fx = max(0.0, min(nx - 1.001, (x - x0) / cell))
    fz = max(0.0, min(nz - 1.001, (z - z0) / cell))
    ix, iz = int(fx), int(fz)
    tx, tz = fx - ix, fz - iz
    a = heights[iz][ix] * (1 - tx) + heights[iz][ix + 1] * tx
    b = heights[iz + 1][ix] * (1 - tx) + heights[iz + 1][ix + 1] * tx
    return a * (1 - tz) + b * tz


def _cone(mesh, base, radius, height, sides, yaw, v0=0.0):
    tip = add(base, (0.0, height, 0.0))
    for i in range(sides):
        a0 = math.radians(yaw + 360.0 * i / sides)
        a1 = math.radians(yaw + 360.0 * (i + 1) / sides)
        p0 = add(base, (math.sin(a0) * radius, 0.0, math.cos(a0) * radius))
        p1 = add(base, (math.sin(a1) * radius, 0.0, math.cos(a1) * radius))
        mid = math.radians(yaw + 360.0 * (i + 0.5) / sides)
        slope = radius / height
        n = normalize((math.sin(mid), slope, math.cos(mid)))
        # Seen from outside, base p1 -> tip -> base p0 runs clockwise.
        ids = [mesh.vertex(p1, n, (i / sides, v0)), mesh.vertex(tip, n, ((i + 0.5) / sides, v0 + 1)),
               mesh.vertex(p0, n, ((i + 1) / sides, v0))]
        mesh.triangle(*ids)


def prism(mesh, base, radius, height, sides, yaw=0.0, cap=True):
    """An upright prism (trunks, tyre stacks, posts)."""
    top = add(base, (0.0, height, 0.0))
    for i in range(sides):
        a0 = math.radians(yaw + 360.0 * i / sides)
        a1 = math.radians(yaw + 360.0 * (i + 1) / sides)
        d0 = (math.sin(a0) * radius, 0.0, math.cos(a0) * radius)
        d1 = (math.sin(a1) * radius, 0.0, math.cos(a1) * radius)
        n0, n1 = normalize(d0), normalize(d1)
        ids = [mesh.vertex(add(base, d1), n1, ((i + 1) / sides, 0)), mesh.vertex(add(top, d1), n1, ((i + 1) / sides, 1)),
               mesh.vertex(add(top, d0), n0, (i / sides, 1)), mesh.vertex(add(base, d0), n0, (i / sides, 0))]
        mesh.quad(*ids)
        if cap:
            up = (0.0, 1.0, 0.0)
            c = mesh.vertex(top, up, (0.5, 0.5))
            mesh.triangle(c, mesh.vertex(add(top, d0), up, (0.5, 0.5)), mesh.vertex(add(top, d1), up, (0.5, 0.5)))


def trees(samples, nearest, grid, count, seed, keep_clear):
    """COUNT trees in clumps beside the track, most within a hundred metres of the barriers so
    they frame the view. KEEP_CLEAR(x, z) tells spots taken by props."""
    rng = random.Random(seed)
    foliage = MeshBuilder("tree_foliage")
    trunks = MeshBuilder("tree_trunks")
    placed = 0
    attempts = 0
    while placed < count and attempts < count * 40:
        attempts += 1
        # A clump centre beside a random point of the line, then a few trees around it.
        s = rng.choice(samples)
        side = rng.choice((-1, 1))
        out = s.w + max(s.runoff_left, s.runoff_right) + 16.0 + rng.expovariate(1.0 / 45.0)
        cx, cz = s.p[0] + s.r[0] * side * out, s.p[2] + s.r[2] * side * out
        for _ in range(rng.randint(3, 9)):
            x, z = cx + rng.gauss(0, 9), cz + rng.gauss(0, 9)
            q, d = nearest.find(x, z)
            if d < q.w + max(q.runoff_left, q.runoff_right) + 12.0 or keep_clear(x, z):
                continue
            h = ground_height(grid, x, z)
            size = rng.uniform(0.8, 1.35)
            yaw = rng.uniform(0, 360)
            prism(trunks, (x, h - 0.2, z), 0.28 * size, 2.2 * size, 5, yaw, cap=False)
            _cone(foliage, (x, h + 1.6 * size, z), 2.6 * size, 4.2 * size, 6, yaw)
            _cone(foliage, (x, h + 3.6 * size, z), 1.9 * size, 3.6 * size, 6, yaw + 30, 0.5)
            placed += 1
            if placed >= count:
                break
    return foliage, trunks


def grandstand(mesh_seats, mesh_roof, base, yaw, length_m, rows):
    """Stepped seating facing the road (yaw = direction the spectators look), with a roof."""
    depth_row, rise = 1.2, 0.55
    top = rise * rows
    for r in range(rows):  # each row a block from the ground up to its seat
        centre = add(base, rotate_y((0.0, rise * (r + 1) / 2, -depth_row * (r + 0.5)), yaw))
        mesh_seats.box(centre, (length_m, rise * (r + 1), depth_row), yaw, uv_scale=0.5)
    back = add(base, rotate_y((0.0, (top + 3.0) / 2, -depth_row * rows - 0.15), yaw))
    mesh_roof.box(back, (length_m, top + 3.0, 0.3), yaw, uv_scale=0.5)
    roof = add(base, rotate_y((0.0, top + 3.0, -depth_row * rows / 2), yaw))
    mesh_roof.box(roof, (length_m + 1.0, 0.25, depth_row * rows + 1.5), yaw, uv_scale=0.25)
    for f in (-0.5, 0.0, 0.5):
        post = add(base, rotate_y((f * length_m, (top + 3.0) / 2, 0.3), yaw))
        mesh_roof.box(post, (0.25, top + 3.0, 0.25), yaw)


def gantry(mesh_frame, mesh_board, left, right, yaw, height):
    """Two posts and a beam with a board across the road between LEFT and RIGHT."""
    for p in (left, right):
        mesh_frame.box(add(p, (0.0, height / 2, 0.0)), (0.5, height + 0.4, 0.5), yaw)
    mid = ((left[0] + right[0]) / 2, max(left[1], right[1]) + height, (left[2] + right[2]) / 2)
    span = math.sqrt((right[0] - left[0]) ** 2 + (right[2] - left[2]) ** 2)
    mesh_frame.box(mid, (span, 0.4, 0.6), yaw)
    mesh_board.box(add(mid, (0.0, 1.1, 0.0)), (span * 0.8, 1.8, 0.3), yaw, uv_scale=1.0 / (span * 0.8))


def hoarding(mesh_board, mesh_frame, centre, yaw, width):
    """An advertising board on two legs."""
    mesh_board.box(add(centre, (0.0, 1.6, 0.0)), (width, 1.4, 0.12), yaw, uv_scale=1.0 / width)
    for f in (-0.4, 0.4):
        mesh_frame.box(add(centre, rotate_y((f * width, 0.45, 0.0), yaw)), (0.12, 0.9, 0.12), yaw)


def tyre_stack(mesh, centre, count, yaw):
    """A short row of stacked tyres."""
    for i in range(count):
        p = add(centre, rotate_y(((i - (count - 1) / 2) * 0.7, 0.0, 0.0), yaw))
        prism(mesh, p, 0.34, 1.0, 8, yaw)
