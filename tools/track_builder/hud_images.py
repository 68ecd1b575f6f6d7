"""The race HUD's generated images: the speedometer's dial, needles and cap, the progress bar's
pieces, the minimap's icons, and each track's minimap drawn from its centre line. Shapes are
sampled several times per pixel for smooth edges; the output is deterministic."""

import math

from textures import png_bytes

FOLDER = "textures/hud"

# The gauge as the speedometer templates place it: drawn at GAUGE pixels square from a dial
# texture of DIAL pixels, needles sweeping 240 degrees from -210 (zero) to 30 (full scale),
# clockwise on screen.
GAUGE = 220.0
DIAL = 512
MIN_ANGLE, MAX_ANGLE = -210.0, 30.0
SPEED_MAX = 240  # km/h
RPM_MAX = 9000   # rpm
RPM_RED = 7000

# A 5 x 7 font for the dial's numbers.
DIGITS = {
    "0": ("01110", "10001", "10011", "10101", "11001", "10001", "01110"),
    "1": ("00100", "01100", "00100", "00100", "00100", "00100", "01110"),
    "2": ("01110", "10001", "00001", "00010", "00100", "01000", "11111"),
    "3": ("11110", "00001", "00001", "01110", "00001", "00001", "11110"),
    "4": ("00010", "00110", "01010", "10010", "11111", "00010", "00010"),
    "5": ("11111", "10000", "11110", "00001", "00001", "10001", "01110"),
    "6": ("00110", "01000", "10000", "11110", "10001", "10001", "01110"),
    "7": ("11111", "00001", "00010", "00100", "01000", "01000", "01000"),
    "8": ("01110", "10001", "10001", "01110", "10001", "10001", "01110"),
    "9": ("01110", "10001", "10001", "01111", "00001", "00010", "01100"),
    "T": ("11111", "00100", "00100", "00100", "00100", "00100", "00100"),
    "U": ("10001", "10001", "10001", "10001", "10001", "10001", "01110"),
    "R": ("11110", "10001", "10001", "11110", "10100", "10010", "10001"),
    "B": ("11110", "10001", "10001", "11110", "10001", "10001", "11110"),
    "O": ("01110", "10001", "10001", "10001", "10001", "10001", "01110"),
}
# The turbo gauge: TURBO_GAUGE pixels square from a dial of TURBO_DIAL pixels, 0 to 100 %.
TURBO_GAUGE = 110.0
TURBO_DIAL = 128


def _over(dst, src):
    """SRC (r, g, b, a 0..1) laid over DST."""
    a = src[3] + dst[3] * (1.0 - src[3])
    if a <= 0.0:
        return (0.0, 0.0, 0.0, 0.0)
    return tuple((src[i] * src[3] + dst[i] * dst[3] * (1.0 - src[3])) / a for i in range(3)) + (a,)


def _sampled(width, height, shade, samples=3):
    """A PIXEL function for png_bytes averaging SHADE(u, v) -> (r, g, b, a 0..1) over
    SAMPLES x SAMPLES points of each pixel (u, v in pixels from the top-left)."""
    def pixel(x, y):
        acc = [0.0, 0.0, 0.0, 0.0]
        for j in range(samples):
            for i in range(samples):
                c = shade(x + (i + 0.5) / samples, y + (j + 0.5) / samples)
                acc[0] += c[0] * c[3]
                acc[1] += c[1] * c[3]
                acc[2] += c[2] * c[3]
                acc[3] += c[3]
        n = samples * samples
        if acc[3] <= 0.0:
            return (0, 0, 0, 0)
        return (acc[0] / acc[3] * 255, acc[1] / acc[3] * 255, acc[2] / acc[3] * 255, acc[3] / n * 255)
    return pixel


def _direction(angle):
    """Screen direction (y down) of a GUI angle in degrees, clockwise from +x."""
    a = math.radians(angle)
    return math.cos(a), math.sin(a)


def _scale_angle(fraction):
    return MIN_ANGLE + (MAX_ANGLE - MIN_ANGLE) * fraction


class _Dial:
    """The dial in gauge units (GAUGE square, centre in the middle)."""

    def __init__(self):
        self.c = GAUGE / 2.0
        self.ticks = []  # (direction, inner radius, outer radius, half width, colour)
        for v in range(0, SPEED_MAX + 1, 10):
            major = v % 20 == 0
            self.ticks.append((_direction(_scale_angle(v / SPEED_MAX)), 85.0 if major else 92.0, 101.0,
                               1.6 if major else 0.8, (0.95, 0.95, 0.95)))
        for v in range(0, RPM_MAX + 1, 500):
            major = v % 1000 == 0
            colour = (0.95, 0.25, 0.2) if v >= RPM_RED else (0.75, 0.8, 0.88)
            self.ticks.append((_direction(_scale_angle(v / RPM_MAX)), 50.0 if major else 55.0, 61.0,
                               1.3 if major else 0.7, colour))
        self.glyphs = []  # (left, top, cell size, text, colour)
        for v in range(0, SPEED_MAX + 1, 40):
            self._label(str(v), 72.0, v / SPEED_MAX, 1.9, (1.0, 1.0, 1.0))
        for v in range(0, RPM_MAX // 1000 + 1):
            self._label(str(v), 40.0, v * 1000 / RPM_MAX, 1.2, (1.0, 0.45, 0.35) if v * 1000 >= RPM_RED
                        else (0.75, 0.8, 0.88))

    def _label(self, text, radius, fraction, cell, colour):
        dx, dy = _direction(_scale_angle(fraction))
        width = (len(text) * 6 - 1) * cell
        height = 7 * cell
        cx, cy = self.c + dx * radius, self.c + dy * radius
        self.glyphs.append((cx - width / 2.0, cy - height / 2.0, cell, text, colour))

    def shade(self, u, v):
        dx, dy = u - self.c, v - self.c
        r = math.hypot(dx, dy)
        if r > 108.0:
            return (0.0, 0.0, 0.0, 0.0)
        if r > 104.0:
            return (0.72, 0.75, 0.8, 1.0)
        if r > 102.0:
            return (0.1, 0.1, 0.12, 1.0)
        glow = 1.0 - r / 102.0
        colour = (0.07 + 0.06 * glow, 0.08 + 0.07 * glow, 0.11 + 0.08 * glow, 0.94)
        # The rev counter's red band.
        angle = math.degrees(math.atan2(dy, dx))
        red_from = _scale_angle(RPM_RED / RPM_MAX)
        if 58.0 <= r <= 61.0 and _angle_between(angle, red_from, MAX_ANGLE):
            colour = _over(colour, (0.85, 0.15, 0.12, 1.0))
        for (tx, ty), inner, outer, half, tick in self.ticks:
            along = dx * tx + dy * ty
            if inner <= along <= outer and abs(dx * ty - dy * tx) <= half:
                colour = _over(colour, tick + (1.0,))
        return self._glyph(u, v, colour)

    def _glyph(self, u, v, colour):
        """COLOUR with the dial's lettering laid over it at (U, V)."""
        for left, top, cell, text, glyph_colour in self.glyphs:
            if not (top <= v < top + 7 * cell and left <= u < left + (len(text) * 6 - 1) * cell):
                continue
            col = int((u - left) / cell)
            row = int((v - top) / cell)
            ch, inner_col = divmod(col, 6)
            if inner_col < 5 and DIGITS[text[ch]][row][inner_col] == "1":
                colour = _over(colour, glyph_colour + (1.0,))
        return colour


class _TurboDial(_Dial):
    """The turbo gauge's dial in its own units (TURBO_GAUGE square): 0 to 100 % with a band of
    boost from 70 %."""

    def __init__(self):
        self.c = TURBO_GAUGE / 2.0
        self.ticks = []
        for v in range(0, 101, 10):
            major = v % 50 == 0
            colour = (1.0, 0.72, 0.15) if v >= 70 else (0.95, 0.95, 0.95)
            self.ticks.append((_direction(_scale_angle(v / 100.0)), 40.0 if major else 44.0, 50.0,
                               1.3 if major else 0.8, colour))
        self.glyphs = []
        # Only the middle is lettered: the ends sit beside the gauge's number.
        self._label("50", 31.0, 0.5, 1.1, (1.0, 1.0, 1.0))
        width = (5 * 6 - 1) * 1.2
        self.glyphs.append((self.c - width / 2.0, self.c + 30.0, 1.2, "TURBO", (0.75, 0.8, 0.88)))

    def shade(self, u, v):
        r = math.hypot(u - self.c, v - self.c)
        # The big dial's rim and face scaled down; its rev band left out.
        if r > 54.0:
            return (0.0, 0.0, 0.0, 0.0)
        if r > 52.0:
            return (0.72, 0.75, 0.8, 1.0)
        colour = (0.08, 0.09, 0.12, 0.94)
        dx, dy = u - self.c, v - self.c
        for (tx, ty), inner, outer, half, tick in self.ticks:
            along = dx * tx + dy * ty
            if inner <= along <= outer and abs(dx * ty - dy * tx) <= half:
                colour = _over(colour, tick + (1.0,))
        return self._glyph(u, v, colour)


def _angle_between(angle, start, end):
    """True when ANGLE (degrees) lies on the clockwise arc from START to END."""
    return (angle - start) % 360.0 <= (end - start) % 360.0


def _needle(length, thickness, colour, tail):
    """A needle along +x: a stub of TAIL pixels, then a taper to its tip."""
    def shade(u, v):
        t = u / length
        half = thickness / 2.0 * (1.0 - 0.75 * max(0.0, (t - tail) / (1.0 - tail)))
        if abs(v - thickness / 2.0) <= half and 0.0 <= t <= 1.0:
            return colour + (1.0,)
        return (0.0, 0.0, 0.0, 0.0)
    return shade


def _disc(size, fill, rim):
    def shade(u, v):
        r = math.hypot(u - size / 2.0, v - size / 2.0) / (size / 2.0)
        if r > 1.0:
            return (0.0, 0.0, 0.0, 0.0)
        if r > 0.72:
            return rim + (1.0,)
        return fill + (1.0,)
    return shade


def _arrow(size, fill, outline):
    """An arrow pointing up (north on the minimap) with an outline."""
    tip, left, right, notch = (0.5, 0.06), (0.12, 0.94), (0.88, 0.94), (0.5, 0.72)

    def inside(p, grow):
        tri = [(tip, left, notch), (tip, notch, right)]
        for a, b, c in tri:
            if _in_triangle(p, a, b, c, grow):
                return True
        return False

    def shade(u, v):
        p = (u / size, v / size)
        if inside(p, 0.0):
            return fill + (1.0,)
        if inside(p, 0.09):
            return outline + (1.0,)
        return (0.0, 0.0, 0.0, 0.0)
    return shade


def _in_triangle(p, a, b, c, grow):
    """P inside triangle ABC widened by GROW (in the shape's units)."""
    def side(p1, p2):
        ex, ey = p2[0] - p1[0], p2[1] - p1[1]
        n = math.hypot(ex, ey)
        return ((p[0] - p1[0]) * ey - (p[1] - p1[1]) * ex) / n
    s1, s2, s3 = side(a, b), side(b, c), side(c, a)
    if s1 >= 0 and s2 >= 0 and s3 >= 0:
        return True
    if s1 <= 0 and s2 <= 0 and s3 <= 0:
        return True
    # Within GROW of the triangle: all signed distances past the winding no further than GROW.
    sign = 1.0 if (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]) < 0 else -1.0
    return min(s1 * sign, s2 * sign, s3 * sign) >= -grow


def _flag(width, height, chequered):
    def shade(u, v):
        if u < 2.0:
            return (0.9, 0.9, 0.9, 1.0)  # the pole
        if v > height * 0.6:
            return (0.0, 0.0, 0.0, 0.0)
        if chequered:
            dark = (int((u - 2.0) / 3.0) + int(v / 3.0)) % 2 == 0
            return (0.05, 0.05, 0.05, 1.0) if dark else (0.97, 0.97, 0.97, 1.0)
        return (0.15, 0.8, 0.3, 1.0)
    return shade


def _bar(width, height, top, bottom, border):
    def shade(u, v):
        if v < 1.0 or v > height - 1.0 or u < 1.0 or u > width - 1.0:
            return border
        t = v / height
        return tuple(top[i] * (1.0 - t) + bottom[i] * t for i in range(4))
    return shade


def _cross(size):
    def shade(u, v):
        a, b = abs(u - v), abs(u + v - size)
        if min(a, b) < size * 0.14 and 0.1 * size < u < 0.9 * size:
            return (0.55, 0.55, 0.58, 1.0)
        return (0.0, 0.0, 0.0, 0.0)
    return shade


def _nitro_button(width, height):
    """The phone's nitro button: a rounded frame round two upward chevrons, light blue on clear,
    like the touch manager's own glyphs."""
    colour = (0.55, 0.85, 1.0)
    radius = height * 0.22

    def frame_distance(u, v):
        # Distance outside the rounded rectangle inset by 3 pixels (negative inside).
        qx = abs(u - width / 2.0) - (width / 2.0 - 3.0 - radius)
        qy = abs(v - height / 2.0) - (height / 2.0 - 3.0 - radius)
        return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - radius

    def chevron(u, v, top):
        # A chevron of arms 0.3 × width wide, its tip at TOP (pixels), 7 pixels thick.
        dx = abs(u - width / 2.0)
        if dx > width * 0.3:
            return False
        arm = top + dx * 0.75
        return arm <= v <= arm + 7.0

    def shade(u, v):
        d = frame_distance(u, v)
        if d > 0.0:
            return (0.0, 0.0, 0.0, 0.0)
        if d > -3.0:
            return colour + (0.9,)
        if chevron(u, v, height * 0.2) or chevron(u, v, height * 0.47):
            return colour + (0.95,)
        return (0.05, 0.1, 0.16, 0.35)
    return shade


def paint_all(out):
    """Writes the shared HUD images through OUT (an output.Writer)."""
    def save(name, width, height, shade, samples=3):
        out.data(FOLDER + "/" + name + ".png", png_bytes(width, height, _sampled(width, height, shade, samples)))

    dial = _Dial()
    scale = GAUGE / DIAL
    save("speedo_dial", DIAL, DIAL, lambda u, v: dial.shade(u * scale, v * scale), 2)
    turbo = _TurboDial()
    turbo_scale = TURBO_GAUGE / TURBO_DIAL
    save("speedo_turbo_dial", TURBO_DIAL, TURBO_DIAL, lambda u, v: turbo.shade(u * turbo_scale, v * turbo_scale), 2)
    save("speedo_needle", 128, 16, _needle(128.0, 16.0, (0.96, 0.22, 0.14), 0.12))
    save("speedo_rpm_needle", 64, 12, _needle(64.0, 12.0, (1.0, 0.72, 0.15), 0.12))
    save("speedo_cap", 32, 32, _disc(32.0, (0.16, 0.17, 0.2), (0.78, 0.8, 0.85)))
    # The progress bar: its track and the player's filled part share one height.
    save("progress_bar", 256, 10, _bar(256.0, 10.0, (0.1, 0.12, 0.18, 0.75), (0.04, 0.05, 0.08, 0.75),
                                        (0.85, 0.88, 0.95, 0.9)))
    save("progress_fill", 16, 10, _bar(16.0, 10.0, (1.0, 0.86, 0.2, 0.95), (0.9, 0.55, 0.05, 0.95),
                                        (1.0, 0.95, 0.7, 0.95)))
    save("progress_start", 12, 22, _flag(12.0, 22.0, False))
    save("progress_finish", 14, 22, _flag(14.0, 22.0, True))
    save("progress_lap", 3, 18, lambda u, v: (0.95, 0.95, 0.95, 1.0))
    save("progress_player", 16, 16, _arrow(16.0, (1.0, 0.84, 0.12), (0.05, 0.05, 0.05)))
    save("progress_rival", 12, 12, _disc(12.0, (0.2, 0.55, 1.0), (0.05, 0.08, 0.15)))
    save("progress_out", 12, 12, _cross(12.0))
    save("map_player", 16, 16, _arrow(16.0, (1.0, 0.84, 0.12), (0.05, 0.05, 0.05)))
    save("map_rival", 12, 12, _arrow(12.0, (0.25, 0.6, 1.0), (0.02, 0.04, 0.1)))
    save("map_marker", 4, 4, lambda u, v: (1.0, 0.1, 0.9, 1.0))
    save("nitro_button", 120, 96, _nitro_button(120.0, 96.0))


# The minimap: MAP_SIZE pixels square on screen, drawn from an image of MAP_IMAGE pixels.
MAP_SIZE = 160.0
MAP_IMAGE = 256
MAP_MARGIN = 10.0  # screen pixels between the track's extreme and the map's edge


def minimap(out, name, samples, closed, finish_point):
    """Draws the track's minimap into textures/hud/NAME.png; returns the minimap's scene
    settings: the two reference points on the map and the world points they stand for.

    The map places a world point (x, z) at map pixel (x * k + MapOffset2.x,
    (MAP_SIZE - z) * k + MapOffset1.y), k being |MapOffset1 - MapOffset2| / MAP_SIZE. The track
    is fitted into the map with k, and the reference points chosen MAP_SIZE * k apart along x:
    MapOffset2 stands for the world point (0, MAP_SIZE), MapOffset1 for (MAP_SIZE, MAP_SIZE)."""
    xs = [s.p[0] for s in samples]
    zs = [s.p[2] for s in samples]
    half = max(s.w for s in samples)
    min_x, max_x, min_z, max_z = min(xs) - half, max(xs) + half, min(zs) - half, max(zs) + half
    k = (MAP_SIZE - 2.0 * MAP_MARGIN) / max(max_x - min_x, max_z - min_z)
    # Centred: the track's middle at the map's middle.
    o2x = MAP_SIZE / 2.0 - k * (min_x + max_x) / 2.0
    o1y = MAP_SIZE / 2.0 - k * (MAP_SIZE - (min_z + max_z) / 2.0)
    offset1 = (o2x + k * MAP_SIZE, o1y)
    offset2 = (o2x, o1y)

    px = MAP_IMAGE / MAP_SIZE  # image pixels per map pixel

    def to_image(x, z):
        return ((x * k + o2x) * px, ((MAP_SIZE - z) * k + o1y) * px)

    points = [to_image(s.p[0], s.p[2]) for s in samples]
    widths = [s.w * k * px for s in samples]
    segments = list(zip(range(len(points) - 1), range(1, len(points))))
    if closed:
        segments.append((len(points) - 1, 0))
    # The distance of each pixel to the centre line, over each segment's neighbourhood only.
    reach = max(widths) + 4.0
    nearest = [[(1e9, 0.0)] * MAP_IMAGE for _ in range(MAP_IMAGE)]
    for a, b in segments:
        (ax, ay), (bx, by) = points[a], points[b]
        w = (widths[a] + widths[b]) / 2.0
        ex, ey = bx - ax, by - ay
        length2 = ex * ex + ey * ey or 1e-9
        for y in range(max(0, int(min(ay, by) - reach)), min(MAP_IMAGE, int(max(ay, by) + reach) + 1)):
            row = nearest[y]
            for x in range(max(0, int(min(ax, bx) - reach)), min(MAP_IMAGE, int(max(ax, bx) + reach) + 1)):
                cx, cy = x + 0.5, y + 0.5
                t = max(0.0, min(1.0, ((cx - ax) * ex + (cy - ay) * ey) / length2))
                d = math.hypot(cx - ax - ex * t, cy - ay - ey * t)
                if d < row[x][0]:
                    row[x] = (d, w)
    fx, fy = to_image(finish_point[0], finish_point[2])
    road_half = max(2.2, 0.0)  # image pixels: a thin road still reads at map size

    def pixel(x, y):
        d, w = nearest[y][x]
        half_w = max(road_half, w)
        if math.hypot(x + 0.5 - fx, y + 0.5 - fy) < half_w + 2.5 and d < half_w + 1.5:
            return (235, 40, 30, 255)  # the finish
        if d < half_w:
            return (236, 238, 242, 255)
        if d < half_w + 1.6:
            return (20, 22, 28, 255)
        return (10, 14, 24, 110)

    out.data(FOLDER + "/" + name + ".png", png_bytes(MAP_IMAGE, MAP_IMAGE, pixel))
    return {
        "MapOffset1": [round(offset1[0], 3), round(offset1[1], 3)],
        "MapOffset2": [round(offset2[0], 3), round(offset2[1], 3)],
        "world1": (MAP_SIZE, MAP_SIZE),
        "world2": (0.0, MAP_SIZE),
        "size": MAP_SIZE,
    }
