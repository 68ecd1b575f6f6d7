"""The centre line of a track: the description's control points turned into evenly spaced samples
with position, heading, curvature, width, banking and run-off, the base every other part of a
track is built on.

Control points are [x, z] in metres, optionally followed by an object of properties that hold from
that point on until another point changes them: "y" (elevation, m), "w" (road half-width, m),
"bank" (degrees; positive lifts the outside of the corner), "runoffLeft"/"runoffRight" (m of
verge between the road edge and the barrier), "gravel" ("left", "right", "both" or "none": the
verge is a gravel trap), "zone" ([soft, hard] km/h forced on the waypoints here, or null).
"""

import math

from geometry import add, catmull_rom, catmull_rom_scalar, cross, length, normalize, scale, sub

SAMPLE_STEP = 2.0  # metres between centre-line samples before thinning
BANK_FULL_RADIUS = 150.0  # m; corners this tight or tighter get their full banking

PROPERTY_DEFAULTS = {
    "y": 0.0,
    "w": 6.0,
    "bank": 0.0,
    "runoffLeft": 8.0,
    "runoffRight": 8.0,
    "gravel": "none",
    "zone": None,
}
NUMERIC = ("y", "w", "bank", "runoffLeft", "runoffRight")


class Sample:
    __slots__ = ("s", "p", "t", "r", "k", "w", "bank", "runoff_left", "runoff_right", "gravel",
                 "zone", "index", "kerb")

    def lateral(self, u, lift=0.0):
        """World point U metres right of the centre (negative: left) on the banked road plane,
        raised by LIFT."""
        tilt = math.tan(math.radians(self.bank))
        return (self.p[0] + self.r[0] * u, self.p[1] - u * tilt + lift, self.p[2] + self.r[2] * u)

    def surface_normal(self):
        tilt = math.tan(math.radians(self.bank))
        right = normalize((self.r[0], -tilt, self.r[2]))
        return normalize(cross(self.t, right))

    def yaw(self):
        return math.degrees(math.atan2(self.t[0], self.t[2]))

    def inner_limit(self, u):
        """U, shortened on the inside of a tight corner so that offset lines never fold over."""
        if u * self.k > 0.7:
            return 0.7 / self.k
        return u


def read_points(description):
    """The control points with every property resolved (carried forward from earlier points)."""
    current = dict(PROPERTY_DEFAULTS)
    current.update(description.get("defaults", {}))
    points = []
    for i, entry in enumerate(description["points"]):
        if not isinstance(entry, list) or len(entry) not in (2, 3):
            raise ValueError("points[%d]: expected [x, z] or [x, z, {properties}]" % i)
        if len(entry) == 3:
            unknown = set(entry[2]) - set(PROPERTY_DEFAULTS)
            if unknown:
                raise ValueError("points[%d]: unknown properties %s" % (i, sorted(unknown)))
            current.update(entry[2])
        point = dict(current)
        point["xz"] = (float(entry[0]), float(entry[1]))
        points.append(point)
        current["zone"] = None  # a forced zone marks only its own point
    if len(points) < 4:
        raise ValueError("a track needs at least 4 control points")
    return points


def sample(description):
    """Evenly spaced samples along the centre line, about SAMPLE_STEP apart."""
    points = read_points(description)
    closed = bool(description.get("closed", False))
    n = len(points)

    def control(i):
        if closed:
            return points[i % n]
        return points[max(0, min(n - 1, i))]

    dense = []  # (position, properties, control index)
    segments = n if closed else n - 1
    for i in range(segments):
        c = [control(i + j) for j in (-1, 0, 1, 2)]
        pos = [(q["xz"][0], 0.0, q["xz"][1]) for q in c]
        chord = length(sub(pos[2], pos[1]))
        steps = max(4, int(chord / 0.5))
        for j in range(steps):
            t = j / steps
            xyz = catmull_rom(pos[0], pos[1], pos[2], pos[3], t)
            props = {key: catmull_rom_scalar(c[0][key], c[1][key], c[2][key], c[3][key], t) for key in NUMERIC}
            # Elevation follows a smooth step between controls, so plateaus stay level.
            e = t * t * (3 - 2 * t)
            props["y"] = c[1]["y"] + (c[2]["y"] - c[1]["y"]) * e
            props["gravel"] = c[1]["gravel"]
            props["zone"] = c[1]["zone"] if j == 0 else None
            dense.append(((xyz[0], props["y"], xyz[2]), props, i))
    if not closed:
        last = points[-1]
        dense.append(((last["xz"][0], last["y"], last["xz"][1]), dict(last), n - 1))

    # Resample at even arc length.
    samples = []
    travelled = 0.0
    next_at = 0.0
    for idx, (pos, props, ci) in enumerate(dense):
        if idx > 0:
            travelled += length(sub(pos, dense[idx - 1][0]))
        if travelled + 1e-9 >= next_at or idx == len(dense) - 1 and not closed:
            s = Sample()
            s.s = travelled
            s.p = pos
            s.w = props["w"]
            s.bank = props["bank"]
            s.runoff_left = props["runoffLeft"]
            s.runoff_right = props["runoffRight"]
            s.gravel = props["gravel"]
            s.zone = props["zone"]
            s.index = ci
            samples.append(s)
            next_at = travelled + SAMPLE_STEP
    total = travelled + (length(sub(dense[0][0], dense[-1][0])) if closed else 0.0)
    _derive_frames(samples, closed)
    return samples, total


def _derive_frames(samples, closed):
    m = len(samples)
    for i, s in enumerate(samples):
        a = samples[(i - 1) % m] if closed or i > 0 else s
        b = samples[(i + 1) % m] if closed or i < m - 1 else s
        s.t = normalize(sub(b.p, a.p))
        flat = normalize((s.t[0], 0.0, s.t[2]))
        s.r = (flat[2], 0.0, -flat[0])  # right = up x forward
    # Signed curvature (1/m, positive turning right) from the heading change over +-3 samples.
    for i, s in enumerate(samples):
        a = samples[(i - 3) % m] if closed or i >= 3 else samples[0]
        b = samples[(i + 3) % m] if closed or i + 3 < m else samples[-1]
        ya = math.atan2(a.t[0], a.t[2])
        yb = math.atan2(b.t[0], b.t[2])
        d = (yb - ya + math.pi) % (2 * math.pi) - math.pi
        dist = _arc(a, b, samples, closed)
        s.k = d / dist if dist > 1e-6 else 0.0
    # Banking takes the corner's direction: the outside edge goes up.
    for s in samples:
        side = max(-1.0, min(1.0, s.k * BANK_FULL_RADIUS))
        s.bank = s.bank * side


def _arc(a, b, samples, closed):
    d = b.s - a.s
    if d <= 0 and closed:
        d += samples[-1].s + SAMPLE_STEP
    return d


def thinned(samples, closed, max_step=12.0, max_turn=2.0, max_grade=0.006, max_bank=0.6):
    """The samples a mesh needs: where the line bends, climbs or banks they stay SAMPLE_STEP
    apart, on straights up to MAX_STEP metres. MAX_TURN and MAX_BANK are degrees, MAX_GRADE the
    change of slope between kept samples."""
    kept = [samples[0]]
    for i in range(1, len(samples)):
        s, last = samples[i], kept[-1]
        nxt = samples[i + 1] if i + 1 < len(samples) else None
        if nxt is None:
            if not closed:
                kept.append(s)
            break
        turn = abs(math.degrees(math.atan2(nxt.t[0], nxt.t[2]) - math.atan2(last.t[0], last.t[2])))
        turn = min(turn, 360.0 - turn)
        grade = abs(nxt.t[1] - last.t[1])
        bank = abs(nxt.bank - last.bank)
        width = abs(nxt.w - last.w)
        if (nxt.s - last.s > max_step or turn > max_turn or grade > max_grade or bank > max_bank or width > 0.05
                or nxt.gravel != last.gravel or nxt.kerb != last.kerb or nxt.zone is not None):
            kept.append(s)
    return kept


def point_at(samples, total, closed, s_query, u=0.0, lift=0.0):
    """Interpolated world point at arc length S_QUERY and lateral U, with the heading there."""
    if closed:
        s_query %= total
    s_query = max(0.0, min(samples[-1].s, s_query)) if not closed else s_query
    lo, hi = 0, len(samples) - 1
    while lo < hi:  # last sample with s <= s_query
        mid = (lo + hi + 1) // 2
        if samples[mid].s <= s_query:
            lo = mid
        else:
            hi = mid - 1
    i = lo
    a = samples[i]
    b = samples[(i + 1) % len(samples)] if closed or i + 1 < len(samples) else a
    span = (b.s - a.s) if b is not a else 1.0
    if span <= 0:
        span += total
    f = 0.0 if b is a else max(0.0, min(1.0, (s_query - a.s) / span))
    pa = a.lateral(u, lift)
    pb = b.lateral(u, lift)
    p = add(pa, scale(sub(pb, pa), f))
    yaw = a.yaw() if b is a else math.degrees(math.atan2(pb[0] - pa[0], pb[2] - pa[2])) if length(sub(pb, pa)) > 1e-6 else a.yaw()
    return p, yaw, a
