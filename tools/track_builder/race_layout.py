"""Where the race's nodes go on a track: the waypoint line with its speed zones and widths, the
grid, the start and finish triggers and the checkpoints with their time-attack allowances.

Circuit: the finish line is the start of the centre line (arc length 0); the grid stands behind
it at the end of the lap, the start trigger a few metres after it, so a car crosses the finish
before the start trigger locks its triggers for a second. Waypoint 1 stands at the start
trigger and the last one shortly before the finish line, so the distance points run through one
whole lap and end at the finish.

Sprint: the grid stands at the start of the road, the start trigger ahead of it, and the finish
line a run-out's length before the end of the road. One waypoint stands past the finish line: a
driver heads for the next waypoint once it is 10..13 m from the current one and wraps to the first
after the last, so with the last waypoint before the line a slow driver would turn round short of
it. The one before it stays well ahead of the line, because the race's distance chain, sampled
along the waypoints and closed by a point on the finish line, must reach its second-to-last point
before the line for the crossing to count.
"""

from centreline import point_at
from road import barrier_offset

START_TRIGGER_AHEAD = 12.0  # m from the finish line (circuit) or the grid front (sprint) to the start trigger
FINISH_RUNOUT = 160.0  # m of road after a sprint's finish line: a car parked in neutral at 190 km/h stops in it
WAYPOINT_MIN = 15.0  # m; the drivers reach a waypoint within 10..13 m, so none may stand closer
WAYPOINT_MAX = 45.0  # m on straights
MAX_WAYPOINTS = 99  # the distance chain names its finish point with the count, which must stay below 100
TRIGGER_DEPTH = 3.0  # m along the road
TRIGGER_HEIGHT = 6.0  # m
AI_WIDTH_MARGIN = 1.0  # m of a half-width the computer drivers keep free at the road edge
ZONE_CEILING = 0.92  # a waypoint gets a braking zone when its braking speed is below this share of top speed
SPRINT_LAST_WAYPOINT_PAST = 15.0  # m past a sprint's finish line: beyond the drivers' 13 m reach from the line
SPRINT_WAYPOINTS_BEFORE = 20.0  # m before a sprint's finish line where the waypoints before that one end
HARD_ABOVE_SOFT = 15.0  # km/h; the hard zone starts this far above the soft one (at least 10)


class Layout:
    def __init__(self, samples, total, closed, description, profile, ai_profile):
        self.samples = samples
        self.total = total
        self.closed = closed
        self.d = description
        self.profile = profile
        grid = description["grid"]
        self.slots = grid.get("slots", 8)
        self.slot_spacing = grid.get("spacing", 8.0)
        self.slot_offset = grid.get("offset", 2.8)
        if closed:
            self.finish_s = 0.0
            self.start_s = START_TRIGGER_AHEAD
            self.first_wp_s = START_TRIGGER_AHEAD + 3.0
            self.last_wp_s = total - 10.0
            self.grid_front_s = total - 6.0
        else:
            self.grid_front_s = grid.get("front", 12.0 + self.slots * self.slot_spacing / 2)
            self.start_s = self.grid_front_s + START_TRIGGER_AHEAD
            self.first_wp_s = self.start_s + 3.0
            self.finish_s = samples[-1].s - FINISH_RUNOUT
            self.last_wp_s = self.finish_s - SPRINT_WAYPOINTS_BEFORE
        self.waypoints = self._waypoints(ai_profile)
        self.grid = self._grid()
        self.checkpoints = self._checkpoints(description.get("checkpoints", []))

    def at(self, s, u=0.0, lift=0.0):
        return point_at(self.samples, self.total, self.closed, s, u, lift)

    def _spacing(self, s):
        k = abs(self.at(s)[2].k)
        radius = 1.0 / k if k > 1e-6 else 1e9
        return max(WAYPOINT_MIN, min(WAYPOINT_MAX, radius * 0.45))

    def _waypoints(self, ai_profile):
        positions = []
        s = self.first_wp_s
        while s <= self.last_wp_s:
            positions.append(s)
            s += self._spacing(s)
        if self.last_wp_s - positions[-1] > WAYPOINT_MIN:
            positions.append(self.last_wp_s)
        if not self.closed:
            positions.append(self.finish_s + SPRINT_LAST_WAYPOINT_PAST)
        if len(positions) > MAX_WAYPOINTS:
            raise ValueError("%d waypoints: the line is too long or too twisty for %d" % (len(positions), MAX_WAYPOINTS))
        top = max(ai_profile.speed) * 3.6
        forced = {}
        for q in self.samples:
            if q.zone is not None:
                forced[q.s] = q.zone
        result = []
        for s in positions:
            p, yaw, q = self.at(s, lift=0.5)
            soft = ai_profile.brake_kmh_at(s)
            zone = None
            for fs, fz in forced.items():
                if abs(fs - s) < self._spacing(s) / 2:
                    zone = fz
            if zone is None and soft < ZONE_CEILING * top:
                zone = [round(soft), round(soft + HARD_ABOVE_SOFT)]
            half = max(1.5, q.w - AI_WIDTH_MARGIN)
            result.append({"s": s, "position": p, "yaw": yaw, "zone": zone, "half": half})
        return result

    def _grid(self):
        """Slots two by two, staggered, each facing along the road; slot 1 is pole."""
        slots = []
        for i in range(self.slots):
            s = self.grid_front_s - i * self.slot_spacing / 2 - 2.0
            u = -self.slot_offset if i % 2 == 0 else self.slot_offset
            p, yaw, _ = self.at(s, u, lift=0.3)
            slots.append({"position": p, "yaw": yaw, "s": s, "u": u})
        return slots

    def _checkpoints(self, entries):
        """Checkpoints at fractions ("at") of the way from the finish line round to it (circuit) or
        from the start trigger to the finish (sprint). A time or bonus not given comes from the
        speed profile: the time for the stretch a checkpoint covers, divided by the description's
        pace and stretched by its slack; the first checkpoint's time adds the standing start."""
        ta = self.d.get("timeAttack", {})
        pace = ta.get("pace", 1.0)
        slack = ta.get("slack", 1.08)
        launch = ta.get("launch", 3.0)  # s lost to the standing start
        if self.closed:
            positions = [e["at"] * self.total for e in entries]
            ends = positions[1:] + positions[:1]
        else:
            span = self.finish_s - self.start_s
            positions = [self.start_s + e["at"] * span for e in entries]
            ends = positions[1:] + [self.finish_s]
        if any(b <= a for a, b in zip(positions, positions[1:])):
            raise ValueError("checkpoints must be listed in the order of their \"at\"")
        result = []
        for i, (e, s, s_next) in enumerate(zip(entries, positions, ends)):
            stretch = self.profile.time_between(s, s_next)
            bonus = e.get("bonus", round(stretch / pace * slack))
            time = e.get("time", round(self.profile.time_between(0.0, s) / pace * slack + launch)) if i == 0 else 0
            p, yaw, q = self.at(s)
            result.append({"s": s, "position": (p[0], p[1] + TRIGGER_HEIGHT / 2 - 1.0, p[2]), "yaw": yaw,
                           "width": trigger_width(q), "time": time, "bonus": bonus, "stretch": stretch})
        return result

    def trigger(self, s):
        p, yaw, q = self.at(s)
        return {"position": (p[0], p[1] + TRIGGER_HEIGHT / 2 - 1.0, p[2]), "yaw": yaw, "width": trigger_width(q)}


def trigger_width(q):
    """Barrier to barrier and a metre into each, so that a car crossing the line on the verge counts
    too (the box is centred on the road, so the wider side sets both halves)."""
    return 2.0 * (max(-barrier_offset(q, -1), barrier_offset(q, 1)) + 1.0)
