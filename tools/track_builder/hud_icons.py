"""The phone race HUD's pictures, painted from distance functions on a 64 x 64 grid (the podium
places 128 x 64): icons of the two panels (position, lap, speed, time), the three small buttons of
the results grid (like, share, leaderboard) and the podium's places. White or metal shapes,
anti-aliased over a clear ground."""

import math

SIZE = 64
WHITE = (255, 255, 255)
GOLD = (255, 210, 31)
SILVER = (200, 206, 216)
BRONZE = (205, 127, 50)


def _coverage(distance):
    """Alpha of a pixel whose centre is DISTANCE pixels inside (negative: outside) a shape."""
    return max(0.0, min(1.0, distance + 0.5))


def _ring(px, py, cx, cy, radius, width):
    return width / 2 - abs(math.hypot(px - cx, py - cy) - radius)


def _disc(px, py, cx, cy, radius):
    return radius - math.hypot(px - cx, py - cy)


def _segment(px, py, ax, ay, bx, by, width):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return width / 2 - math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def _box(px, py, x0, y0, x1, y1):
    return min(px - x0, x1 - px, py - y0, y1 - py)


def _painter(shape, colour=WHITE):
    def pixel(x, y):
        a = _coverage(shape(x + 0.5, y + 0.5))
        return colour + (255 * a,)
    return pixel


def position(px, py):
    """A chequered flag on its pole."""
    pole = _segment(px, py, 14, 8, 14, 58, 4)
    inside = _box(px, py, 16, 10, 54, 36)
    chequer = (int((px - 16) // 9.5) + int((py - 10) // 8.67)) % 2 == 0
    flag = inside if chequer else min(inside, 1.5 - abs(inside - 1.5))
    return max(pole, flag)


def lap(px, py):
    """A ring with an arrow head: once round the track."""
    angle = math.atan2(py - 32, px - 32)
    ring = _ring(px, py, 32, 32, 20, 6) if angle < 2.6 else -9.0
    head = max(_segment(px, py, 4, 34, 14, 20, 5), _segment(px, py, 14, 20, 26, 32, 5))
    return max(ring, head)


def speed(px, py):
    """A gauge: the upper three quarters of a ring, ticks and a needle."""
    angle = math.degrees(math.atan2(py - 36, px - 32))
    arc = _ring(px, py, 32, 36, 24, 5) if not 45 < angle < 135 else -9.0
    needle = _segment(px, py, 32, 36, 48, 18, 4)
    hub = _disc(px, py, 32, 36, 5)
    return max(arc, needle, hub)


def time(px, py):
    """A clock face: a ring and two hands."""
    return max(_ring(px, py, 32, 32, 24, 5), _segment(px, py, 32, 32, 32, 16, 4), _segment(px, py, 32, 32, 44, 38, 4))


def like(px, py):
    """A heart: two discs over a point."""
    lobes = max(_disc(px, py, 22, 24, 12), _disc(px, py, 42, 24, 12))
    # The point: a triangle from the lobes' middles down to (32, 54); 0.69 makes its edge distance
    # about a pixel per pixel.
    tip = min((54 - py - abs(px - 32) * 1.05) * 0.69, py - 24)
    return max(lobes, tip)


def share(px, py):
    """Three dots joined by two lines."""
    dots = max(_disc(px, py, 46, 14, 8), _disc(px, py, 18, 32, 8), _disc(px, py, 46, 50, 8))
    lines = max(_segment(px, py, 18, 32, 46, 14, 4), _segment(px, py, 18, 32, 46, 50, 4))
    return max(dots, lines)


def leaderboard(px, py):
    """Three podium steps, the middle one highest."""
    return max(_box(px, py, 6, 30, 24, 58), _box(px, py, 23, 12, 41, 58), _box(px, py, 40, 38, 58, 58))


def knockout(px, py):
    """A cross: the last car of each lap is out."""
    return max(_segment(px, py, 14, 14, 50, 50, 8), _segment(px, py, 50, 14, 14, 50, 8))


def podium(place):
    """A medal of PLACE's metal, its ribbon, and PLACE as bars on it (1, 2 or 3), 128 x 64."""
    metal = (GOLD, SILVER, BRONZE)[place - 1]

    def pixel(x, y):
        px, py = x + 0.5, y + 0.5
        ribbon = max(_segment(px, py, 50, 2, 60, 26, 8), _segment(px, py, 78, 2, 68, 26, 8))
        medal = _disc(px, py, 64, 40, 22)
        marks = max(_segment(px, py, 64 + (i - (place - 1) / 2) * 9, 30, 64 + (i - (place - 1) / 2) * 9, 50, 5)
                    for i in range(place))
        if _coverage(medal) > 0:
            face = _coverage(medal)
            dark = _coverage(marks)
            colour = tuple(c * (1 - 0.55 * dark) for c in metal)
            return colour + (255 * face,)
        return (200, 40, 40) + (255 * _coverage(ribbon),)
    return pixel


ICONS = {"icon_position": position, "icon_lap": lap, "icon_speed": speed, "icon_time": time,
         "icon_like": like, "icon_share": share, "icon_leaderboard": leaderboard}


# The menu's pictures of the race types (StartScreen's SprintRace … SpeedTrapRace), gold.
RACE_TYPES = {"race_sprint": position, "race_circuit": lap, "race_time_attack": time, "race_knockout": knockout,
              "race_speed_trap": speed}


def write(out, png_bytes):
    """Writes textures/hud/<name>.png for every icon, textures/menu/race_*.png and
    textures/hud/place_1 … place_3."""
    for name, shape in ICONS.items():
        out.data("textures/hud/" + name + ".png", png_bytes(SIZE, SIZE, _painter(shape)))
    for name, shape in RACE_TYPES.items():
        out.data("textures/menu/" + name + ".png", png_bytes(SIZE, SIZE, _painter(shape, GOLD)))
    for place in (1, 2, 3):
        out.data("textures/hud/place_%d.png" % place, png_bytes(2 * SIZE, SIZE, podium(place)))
