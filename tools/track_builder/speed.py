"""A point-mass speed profile along the centre line: the speed a car can hold through each corner
(lateral grip), how fast it gains speed (engine, fading towards top speed) and how hard it brakes.
The builder derives the computer drivers' braking zones and the time-attack allowances from it.

Units: m/s inside, km/h where a value goes into the scene.
"""

import math


class Profile:
    def __init__(self, samples, total, closed, grip, braking, accel, top_speed_kmh, start_speed=0.0):
        """GRIP: lateral acceleration in m/s^2 a car holds in a corner; BRAKING: deceleration in
        m/s^2; ACCEL: acceleration in m/s^2 from rest, fading linearly to 0 at the top speed."""
        self.samples = samples
        self.total = total
        self.closed = closed
        top = top_speed_kmh / 3.6
        m = len(samples)
        ds = [self._step(i) for i in range(m)]
        corner = [min(top, math.sqrt(grip / abs(s.k))) if abs(s.k) > 1e-5 else top for s in samples]
        # Braking limit: a speed from which every corner ahead can still be reached.
        brake = list(corner)
        rounds = 2 if closed else 1
        for _ in range(rounds):
            for i in range(m - 1, -1, -1):
                j = (i + 1) % m
                if j == 0 and not closed:
                    continue
                brake[i] = min(brake[i], math.sqrt(brake[j] ** 2 + 2 * braking * ds[i]))
        # Acceleration limit from the start (a standing start, or a flying lap on a circuit).
        speed = [0.0] * m
        v = start_speed
        for _ in range(rounds):
            for i in range(m):
                v = min(v, brake[i])
                speed[i] = v
                a = accel * max(0.0, 1.0 - v / top)
                v = math.sqrt(v * v + 2 * a * ds[i])
        self.corner = corner
        self.brake = brake
        self.speed = speed
        self.ds = ds
        # Time from the start of the line to each sample.
        self.time_at = [0.0] * m
        t = 0.0
        for i in range(m):
            self.time_at[i] = t
            v_mean = max(1.0, 0.5 * (speed[i] + speed[(i + 1) % m]))
            t += ds[i] / v_mean
        self.lap_time = t if closed else self.time_at[-1]

    def _step(self, i):
        s = self.samples
        if i + 1 < len(s):
            return s[i + 1].s - s[i].s
        return (self.total - s[i].s) if self.closed else 0.0

    def index_at(self, s_query):
        best = 0
        for i, s in enumerate(self.samples):
            if s.s <= s_query:
                best = i
        return best

    def time_between(self, s_from, s_to):
        """Seconds from arc length S_FROM to S_TO along the profile (wrapping on a circuit)."""
        a = self.time_at[self.index_at(s_from)]
        b = self.time_at[self.index_at(s_to)]
        if b < a and self.closed:
            b += self.lap_time
        return b - a

    def brake_kmh_at(self, s_query):
        return self.brake[self.index_at(s_query)] * 3.6

    def top_kmh(self):
        return max(self.speed) * 3.6
