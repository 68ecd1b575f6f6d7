"""Small 3D helpers for the content builders: vectors as tuples, the Catmull-Rom curve the game's
spline uses, and a triangle-mesh builder that writes Wavefront OBJ files.

Frame: the game's own, left-handed: +X right, +Y up, +Z forward, metres. A triangle (a, b, c)
faces the side that cross(b - a, c - a) points to (clockwise as its viewer sees it).
"""

import math


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def scale(a, k):
    return (a[0] * k, a[1] * k, a[2] * k)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def length(a):
    return math.sqrt(dot(a, a))


def normalize(a):
    n = length(a)
    return scale(a, 1.0 / n) if n > 1e-12 else (0.0, 0.0, 0.0)


def rotate_y(v, degrees):
    """Turns V about world up; positive degrees turn +Z towards +X (a right turn seen from above)."""
    r = math.radians(degrees)
    c, s = math.cos(r), math.sin(r)
    return (v[0] * c + v[2] * s, v[1], -v[0] * s + v[2] * c)


def catmull_rom(p0, p1, p2, p3, t):
    """Point at fraction T of the segment P1..P2 (uniform Catmull-Rom, tension 0.5), the same
    curve the game's spline interpolator lays through its nodes."""
    t2 = t * t
    t3 = t2 * t
    m1 = scale(sub(p2, p0), 0.5)
    m2 = scale(sub(p3, p1), 0.5)
    h00 = 2 * t3 - 3 * t2 + 1
    h10 = t3 - 2 * t2 + t
    h01 = -2 * t3 + 3 * t2
    h11 = t3 - t2
    return add(add(scale(p1, h00), scale(m1, h10)), add(scale(p2, h01), scale(m2, h11)))


def catmull_rom_scalar(v0, v1, v2, v3, t):
    return catmull_rom((v0, 0, 0), (v1, 0, 0), (v2, 0, 0), (v3, 0, 0), t)[0]


class MeshBuilder:
    """Vertices with normals and texture coordinates, and triangles; merged per material."""

    def __init__(self, name):
        self.name = name
        self.positions = []
        self.normals = []
        self.uvs = []
        self.triangles = []

    def vertex(self, position, normal, uv):
        self.positions.append(position)
        self.normals.append(normal)
        self.uvs.append(uv)
        return len(self.positions) - 1

    def triangle(self, a, b, c):
        self.triangles.append((a, b, c))

    def quad(self, a, b, c, d):
        """Quad a-b-c-d, clockwise as seen from its front."""
        self.triangles.append((a, b, c))
        self.triangles.append((a, c, d))

    def flat_quad(self, p0, p1, p2, p3, uv=((0, 0), (0, 1), (1, 1), (1, 0))):
        """A quad with its own vertices and the face normal (hard edges)."""
        n = normalize(cross(sub(p1, p0), sub(p2, p0)))
        ids = [self.vertex(p, n, uv[i]) for i, p in enumerate((p0, p1, p2, p3))]
        self.quad(*ids)

    def flat_triangle(self, p0, p1, p2, uv=((0, 0), (0, 1), (1, 1))):
        n = normalize(cross(sub(p1, p0), sub(p2, p0)))
        ids = [self.vertex(p, n, uv[i]) for i, p in enumerate((p0, p1, p2))]
        self.triangle(*ids)

    def box(self, center, size, yaw=0.0, uv_scale=1.0):
        """An axis box turned by YAW degrees about world up; six flat faces."""
        hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2

        def corner(sx, sy, sz):
            return add(center, rotate_y((sx * hx, sy * hy, sz * hz), yaw))

        faces = [  # (corners) clockwise seen from outside
            ((-1, 1, -1), (-1, 1, 1), (1, 1, 1), (1, 1, -1)),  # top
            ((-1, -1, 1), (-1, -1, -1), (1, -1, -1), (1, -1, 1)),  # bottom
            ((-1, -1, -1), (-1, 1, -1), (1, 1, -1), (1, -1, -1)),  # back (-z)
            ((1, -1, 1), (1, 1, 1), (-1, 1, 1), (-1, -1, 1)),  # front (+z)
            ((-1, -1, 1), (-1, 1, 1), (-1, 1, -1), (-1, -1, -1)),  # left (-x)
            ((1, -1, -1), (1, 1, -1), (1, 1, 1), (1, -1, 1)),  # right (+x)
        ]
        for face in faces:
            pts = [corner(*c) for c in face]
            w = length(sub(pts[3], pts[0])) * uv_scale
            h = length(sub(pts[1], pts[0])) * uv_scale
            self.flat_quad(*pts, uv=((0, 0), (0, h), (w, h), (w, 0)))

    def merge(self, other):
        base = len(self.positions)
        self.positions.extend(other.positions)
        self.normals.extend(other.normals)
        self.uvs.extend(other.uvs)
        self.triangles.extend((a + base, b + base, c + base) for a, b, c in other.triangles)

    def triangle_count(self):
        return len(self.triangles)

    def obj_text(self):
        """OBJ text: files are right-handed with counter-clockwise faces, so z is mirrored and
        each face lists its corners in the opposite order; the game's loader undoes both."""
        lines = ["# " + self.name + ", written by tools/track_builder"]
        for p in self.positions:
            lines.append("v %s %s %s" % (_num(p[0]), _num(p[1]), _num(-p[2])))
        for uv in self.uvs:
            lines.append("vt %s %s" % (_num(uv[0]), _num(uv[1])))
        for n in self.normals:
            lines.append("vn %s %s %s" % (_num(n[0]), _num(n[1]), _num(-n[2])))
        for a, b, c in self.triangles:
            lines.append("f %d/%d/%d %d/%d/%d %d/%d/%d" % (a + 1, a + 1, a + 1, c + 1, c + 1, c + 1, b + 1, b + 1, b + 1))
        return "\n".join(lines) + "\n"



def _num(value):
    text = "%.3f" % value
    if "." in text:
        text = text.rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text
