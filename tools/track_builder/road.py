"""The drivable ribbon of a track, built on its centre-line samples: the asphalt, the painted
lines, kerbs, the start line and the barriers. Every part is its own mesh with one material; the
asphalt and kerbs double as colliders. The verges are the terrain's (terrain.py).

Heights: the asphalt is the centre line's plane; lines sit 1 cm above it, kerbs rise from the
road edge to 6 cm.
"""

import math

from geometry import MeshBuilder, cross, normalize, sub

LINE_INSET = 0.25  # m from the road edge to the painted edge line
LINE_WIDTH = 0.22  # m
KERB_WIDTH = 1.2  # m
KERB_HEIGHT = 0.06  # m at the outer edge
KERB_RADIUS = 160.0  # m; corners tighter than this get kerbs
KERB_REPEAT = 2.0  # m of kerb per red-white pair
BARRIER_HEIGHT = 0.9  # m
BARRIER_THICKNESS = 0.3  # m
BARRIER_COLLIDER_DEPTH = 4.0  # m of collider behind the rail's road face
BARRIER_COLLIDER_TOP = 3.0  # m above the rail's base, well above the rail and the cars
BARRIER_COLLIDER_BELOW = 2.0  # m below it, into the ground
BARRIER_COLLIDER_OVERLAP = 0.4  # m each box runs past its segment, so no seam opens between boxes
BARRIER_COLLIDER_FIT = 0.05  # m a box's face may stand off the rail's face
BARRIER_COLLIDER_RUN = 80.0  # m, the longest box
ROAD_TILE = 8.0  # m of road per asphalt texture repeat


def _segments(samples, closed):
    m = len(samples)
    return [(i, (i + 1) % m) for i in range(m if closed else m - 1)]


def _v_along(samples, i, j, total):
    """Texture v of samples I and J in metres along the line, keeping the last segment of a
    closed line from running backwards."""
    va = samples[i].s
    vb = samples[j].s
    if vb < va:
        vb = total
    return va, vb


def asphalt(samples, total, closed):
    mesh = MeshBuilder("asphalt")
    for i, j in _segments(samples, closed):
        a, b = samples[i], samples[j]
        va, vb = _v_along(samples, i, j, total)
        na, nb = a.surface_normal(), b.surface_normal()
        ids = [
            mesh.vertex(a.lateral(-a.w), na, (0.0, va / ROAD_TILE)),
            mesh.vertex(b.lateral(-b.w), nb, (0.0, vb / ROAD_TILE)),
            mesh.vertex(b.lateral(b.w), nb, (2 * b.w / ROAD_TILE, vb / ROAD_TILE)),
            mesh.vertex(a.lateral(a.w), na, (2 * a.w / ROAD_TILE, va / ROAD_TILE)),
        ]
        mesh.quad(*ids)
    return mesh


def _strip(mesh, a, b, u0a, u1a, u0b, u1b, lift0, lift1, va, vb, uv_across=(0.0, 1.0)):
    """One quad between lateral offsets [U0, U1] of samples A and B (U0 left of U1)."""
    na, nb = a.surface_normal(), b.surface_normal()
    ids = [
        mesh.vertex(a.lateral(u0a, lift0), na, (uv_across[0], va)),
        mesh.vertex(b.lateral(u0b, lift0), nb, (uv_across[0], vb)),
        mesh.vertex(b.lateral(u1b, lift1), nb, (uv_across[1], vb)),
        mesh.vertex(a.lateral(u1a, lift1), na, (uv_across[1], va)),
    ]
    mesh.quad(*ids)


def lines(samples, total, closed, grid_marks):
    """Edge lines on both sides, the grid slot marks and (on a circuit) nothing at the line
    itself: the start line has its own checked mesh."""
    mesh = MeshBuilder("lines")
    for i, j in _segments(samples, closed):
        a, b = samples[i], samples[j]
        va, vb = _v_along(samples, i, j, total)
        for side in (-1, 1):
            outer_a, outer_b = side * (a.w - LINE_INSET), side * (b.w - LINE_INSET)
            inner_a, inner_b = side * (a.w - LINE_INSET - LINE_WIDTH), side * (b.w - LINE_INSET - LINE_WIDTH)
            if side < 0:
                _strip(mesh, a, b, outer_a, inner_a, outer_b, inner_b, 0.01, 0.01, va, vb)
            else:
                _strip(mesh, a, b, inner_a, outer_a, inner_b, outer_b, 0.01, 0.01, va, vb)
    for centre, yaw, half in grid_marks:
        _flat_bar(mesh, centre, yaw, half, 0.25, 0.012)
    return mesh


def racing_line(samples, total, closed, width=1.6, tile=10.0, lift=0.02):
    """The racing line's ribbon: WIDTH metres wide along the centre line, LIFT above the road,
    its texture repeating every TILE metres (as the game's RacingLineManager lays it)."""
    mesh = MeshBuilder("racing_line")
    half = width / 2
    for i, j in _segments(samples, closed):
        a, b = samples[i], samples[j]
        va, vb = _v_along(samples, i, j, total)
        _strip(mesh, a, b, -half, half, -half, half, lift, lift, va / tile, vb / tile)
    return mesh


def _flat_bar(mesh, centre, yaw, half_across, half_along, lift):
    r = math.radians(yaw)
    fwd = (math.sin(r), 0.0, math.cos(r))
    right = (math.cos(r), 0.0, -math.sin(r))

    def at(u, v):
        return (centre[0] + right[0] * u + fwd[0] * v, centre[1] + lift, centre[2] + right[2] * u + fwd[2] * v)

    mesh.flat_quad(at(-half_across, -half_along), at(-half_across, half_along), at(half_across, half_along),
                   at(half_across, -half_along))


def start_line(sample_at, depth=1.6):
    """A checked band across the road at the start line. SAMPLE_AT(ds) gives the sample DS metres
    from the line."""
    mesh = MeshBuilder("start_line")
    a, b = sample_at(-depth / 2), sample_at(depth / 2)
    w = max(a.w, b.w)
    repeats = 2 * w / 8.0  # the checker texture holds 8 checks across
    na, nb = a.surface_normal(), b.surface_normal()
    ids = [
        mesh.vertex(a.lateral(-w, 0.012), na, (0.0, 0.0)),
        mesh.vertex(b.lateral(-w, 0.012), nb, (0.0, 1.0)),
        mesh.vertex(b.lateral(w, 0.012), nb, (repeats, 1.0)),
        mesh.vertex(a.lateral(w, 0.012), na, (repeats, 0.0)),
    ]
    mesh.quad(*ids)
    return mesh


def mark_kerbs(samples, total, closed, reach=8.0):
    """Sets each sample's kerb flag: corners tighter than KERB_RADIUS, grown by REACH metres on
    both sides so a kerb starts before the corner and runs out after it."""
    tight = [s.s for s in samples if abs(s.k) > 1.0 / KERB_RADIUS]
    j = 0
    for s in samples:
        while j + 1 < len(tight) and tight[j + 1] <= s.s:
            j += 1
        near = [tight[k] for k in (j, j + 1) if 0 <= k < len(tight)]
        if closed and tight:
            near += [tight[0] + total, tight[-1] - total]
        s.kerb = any(abs(t - s.s) <= reach for t in near)


def kerbs(samples, total, closed):
    mesh = MeshBuilder("kerbs")
    for i, j in _segments(samples, closed):
        if not (samples[i].kerb and samples[j].kerb):
            continue
        a, b = samples[i], samples[j]
        va, vb = _v_along(samples, i, j, total)
        va, vb = va / KERB_REPEAT, vb / KERB_REPEAT
        # Left kerb: outer edge (raised) on the left; right kerb mirrored.
        _strip(mesh, a, b, -(a.w + KERB_WIDTH), -a.w, -(b.w + KERB_WIDTH), -b.w, KERB_HEIGHT, 0.0, va, vb)
        _strip(mesh, a, b, a.w, a.w + KERB_WIDTH, b.w, b.w + KERB_WIDTH, 0.0, KERB_HEIGHT, va, vb)
    return mesh


def _runoff(s, side):
    return s.runoff_left if side < 0 else s.runoff_right


def barrier_offset(s, side):
    """Signed lateral offset of the barrier's road face."""
    return s.inner_limit(side * (s.w + _runoff(s, side)))


def barriers(samples, total, closed, skip=None):
    """A rail on both sides at the end of the run-off: road face, top and back. SKIP(i, side)
    leaves out a segment (a gap for the start gantry's feet, for example)."""
    mesh = MeshBuilder("barriers")
    for i, j in _segments(samples, closed):
        a, b = samples[i], samples[j]
        va, vb = _v_along(samples, i, j, total)
        va, vb = va / 4.0, vb / 4.0
        for side in (-1, 1):
            if skip is not None and skip(i, side):
                continue
            fa, fb = barrier_offset(a, side), barrier_offset(b, side)
            ba, bb = fa + side * BARRIER_THICKNESS, fb + side * BARRIER_THICKNESS
            base = -0.1

            def pt(s, u, h):
                q = s.lateral(u)
                return (q[0], q[1] + h, q[2])

            # Corners, looking along the track, for the left barrier (mirrored for the right).
            fa0, fa1 = pt(a, fa, base), pt(a, fa, BARRIER_HEIGHT)
            fb0, fb1 = pt(b, fb, base), pt(b, fb, BARRIER_HEIGHT)
            ba0, ba1 = pt(a, ba, base), pt(a, ba, BARRIER_HEIGHT)
            bb0, bb1 = pt(b, bb, base), pt(b, bb, BARRIER_HEIGHT)
            if side < 0:  # the road face looks right (+x along the samples' right)
                _face(mesh, fa0, fa1, fb1, fb0, va, vb)
                _face(mesh, bb0, bb1, ba1, ba0, vb, va)
                _face(mesh, ba1, bb1, fb1, fa1, va, vb, top=True)
            else:
                _face(mesh, fb0, fb1, fa1, fa0, vb, va)
                _face(mesh, ba0, ba1, bb1, bb0, va, vb)
                _face(mesh, fa1, fb1, bb1, ba1, va, vb, top=True)
    if not closed:
        # Walls across both ends of an open road, facing the road.
        for s, facing in ((samples[0], 1), (samples[-1], -1)):
            left, right = barrier_offset(s, -1), barrier_offset(s, 1)
            back = facing * -BARRIER_THICKNESS
            p = [s.lateral(u) for u in (left, right)]
            q = [(c[0] + s.t[0] * back, c[1], c[2] + s.t[2] * back) for c in p]
            lo, hi = -0.1, BARRIER_HEIGHT
            span = (right - left) / 4.0

            def up(c, h):
                return (c[0], c[1] + h, c[2])

            if facing > 0:  # the road lies ahead (+t): the face looks forward
                _face(mesh, up(p[0], lo), up(p[0], hi), up(p[1], hi), up(p[1], lo), 0.0, span)
                _face(mesh, up(q[1], lo), up(q[1], hi), up(q[0], hi), up(q[0], lo), 0.0, span)
            else:
                _face(mesh, up(p[1], lo), up(p[1], hi), up(p[0], hi), up(p[0], lo), 0.0, span)
                _face(mesh, up(q[0], lo), up(q[0], hi), up(q[1], hi), up(q[1], lo), 0.0, span)
    return mesh


def barrier_boxes(samples, closed):
    """The barriers' colliders: boxes behind the barriers' road faces (one per straight run of the
    rail, within BARRIER_COLLIDER_FIT of it), and across both ends of an open road. The rail mesh is 0.3 m thin; a car at 85 m/s covers 1.7 m in a physics
    step and would pass through it, so each box reaches BARRIER_COLLIDER_DEPTH behind the face. It
    also reaches well below the ground and above the rail: a car half a metre into a box that is
    little taller than the car finds its shortest way out over the top and is lifted across.
    Returns (position, (pitch, yaw, 0), size) triples, each box's local z along its segment."""
    boxes = []

    def box(pa, pb, outward):
        """A box whose road face runs from PA to PB (at rail base height) and that reaches away
        from the road on the OUTWARD side (+1 right of PA -> PB, -1 left)."""
        dx, dy, dz = pb[0] - pa[0], pb[1] - pa[1], pb[2] - pa[2]
        run = math.hypot(dx, dz)
        if run < 1e-6:
            return
        right = (dz / run, 0.0, -dx / run)
        shift = outward * BARRIER_COLLIDER_DEPTH / 2
        lift = (BARRIER_COLLIDER_TOP - BARRIER_COLLIDER_BELOW) / 2
        centre = ((pa[0] + pb[0]) / 2 + right[0] * shift, (pa[1] + pb[1]) / 2 + lift,
                  (pa[2] + pb[2]) / 2 + right[2] * shift)
        rotation = (-math.degrees(math.atan2(dy, run)), math.degrees(math.atan2(dx, dz)), 0.0)
        size = (BARRIER_COLLIDER_DEPTH, BARRIER_COLLIDER_TOP + BARRIER_COLLIDER_BELOW,
                math.hypot(run, dy) + BARRIER_COLLIDER_OVERLAP)
        boxes.append((centre, rotation, size))

    order = [i for i, _ in _segments(samples, closed)] + ([0] if closed else [len(samples) - 1])
    for side in (-1, 1):
        face = [samples[i].lateral(barrier_offset(samples[i], side)) for i in order]
        for pa, pb in _straight_runs(face):
            box(pa, pb, side)
    if not closed:
        # Across the ends, facing the road: the first looks forward, the last back.
        for s, outward in ((samples[0], 1), (samples[-1], -1)):
            left = s.lateral(barrier_offset(s, -1) - BARRIER_COLLIDER_DEPTH)
            right = s.lateral(barrier_offset(s, 1) + BARRIER_COLLIDER_DEPTH)
            # Left to right the box's right side is backwards along the road.
            box(left, right, outward)
    return boxes


def _straight_runs(points):
    """The polyline POINTS as runs that stay within BARRIER_COLLIDER_FIT of it: one box covers a
    straight of many segments, a corner gets a box per segment."""
    runs = []
    start = 0
    while start < len(points) - 1:
        end = start + 1
        while end + 1 < len(points) and _fits(points, start, end + 1):
            end += 1
        runs.append((points[start], points[end]))
        start = end
    return runs


def _fits(points, start, end):
    """Every point between START and END lies within BARRIER_COLLIDER_FIT of their chord, and
    the chord is at most BARRIER_COLLIDER_RUN long."""
    a, b = points[start], points[end]
    chord = sub(b, a)
    length = math.sqrt(chord[0] ** 2 + chord[1] ** 2 + chord[2] ** 2)
    if length > BARRIER_COLLIDER_RUN:
        return False
    for p in points[start + 1:end]:
        d = sub(p, a)
        t = (d[0] * chord[0] + d[1] * chord[1] + d[2] * chord[2]) / (length * length)
        off = [d[k] - chord[k] * t for k in range(3)]
        if math.sqrt(off[0] ** 2 + off[1] ** 2 + off[2] ** 2) > BARRIER_COLLIDER_FIT:
            return False
    return True


def _face(mesh, p0, p1, p2, p3, u0, u1, top=False):
    """Quad p0 (bottom, u0) - p1 (top, u0) - p2 (top, u1) - p3 (bottom, u1), clockwise from its
    front. The texture's top rows (v = 1) carry the rail's red-white band; the top face takes them
    all."""
    v0, v1 = (0.9, 1.0) if top else (0.0, 1.0)
    n = normalize(cross(sub(p1, p0), sub(p2, p0)))
    ids = [mesh.vertex(p0, n, (u0, v0)), mesh.vertex(p1, n, (u0, v1)), mesh.vertex(p2, n, (u1, v1)),
           mesh.vertex(p3, n, (u1, v0))]
    mesh.quad(*ids)
