"""Low-poly car parts from a body description: the painted body lofted through cross-sections,
the glass house, roof, bumpers, lamps and spoiler, and the wheel parts (tyre, spoked rim, blur
disc, brake disc, caliper). Flat-shaded faces, a few hundred triangles a car.

Car frame: origin on the ground between the axles, +Z forward, +X right, metres.
"""

import math

from geometry import MeshBuilder, add, cross, normalize, sub


def _ring(section):
    """The body's cross-section at one station: eight corners from the bottom left round over the
    roof line to the bottom right. SECTION = [z, half width, bottom, top]."""
    _, hw, bottom, top = section
    return [(-hw * 0.93, bottom), (-hw, bottom + 0.12), (-hw, top - 0.1), (-hw * 0.88, top), (hw * 0.88, top),
            (hw, top - 0.1), (hw, bottom + 0.12), (hw * 0.93, bottom)]


def _loft(mesh, sections, ring_of, closed_ring, caps=True):
    rings = [[(x, y, s[0]) for x, y in ring_of(s)] for s in sections]
    count = len(rings[0])
    edges = count if closed_ring else count - 1
    for a, b in zip(rings, rings[1:]):
        for k in range(edges):
            k1 = (k + 1) % count
            p = [a[k], b[k], b[k1], a[k1]]
            if _area(p) > 1e-6:
                _face(mesh, p)
    if caps:
        for ring, front in ((rings[0], False), (rings[-1], True)):
            cx = sum(p[0] for p in ring) / count
            cy = sum(p[1] for p in ring) / count
            c = (cx, cy, ring[0][2])
            for k in range(edges):
                k1 = (k + 1) % count
                tri = (c, ring[k1], ring[k]) if front else (c, ring[k], ring[k1])
                if _area(tri) > 1e-6:
                    mesh.flat_triangle(*tri)


def _area(points):
    return sum(math.sqrt(sum(c * c for c in cross(sub(points[i], points[0]), sub(points[i + 1], points[0]))))
               for i in range(1, len(points) - 1))


def _face(mesh, quad):
    """A quad that may fold to a triangle where two corners meet."""
    if _area([quad[0], quad[1], quad[2]]) < 1e-8:
        mesh.flat_triangle(quad[0], quad[2], quad[3])
    elif _area([quad[0], quad[2], quad[3]]) < 1e-8:
        mesh.flat_triangle(quad[0], quad[1], quad[2])
    else:
        mesh.flat_quad(*quad)


def body(shape):
    mesh = MeshBuilder("body")
    _loft(mesh, shape["body"], _ring, closed_ring=True)
    spoiler = shape.get("spoiler")
    if spoiler:
        z, y, hw = spoiler
        mesh.box((0.0, y, z), (2 * hw, 0.05, 0.32))
        for x in (-hw * 0.6, hw * 0.6):
            mesh.box((x, y - 0.09, z + 0.04), (0.05, 0.16, 0.12))
    return mesh


def glass(shape):
    """The glass house: SECTION = [z, half width at the belt, half width at the roof, belt height,
    roof height]; a section with roof = belt is the foot of a sloped screen."""
    mesh = MeshBuilder("glass")

    def ring(s):
        _, hwb, hwt, base, top = s
        return [(-hwb, base), (-hwt, top), (hwt, top), (hwb, base)]

    _loft(mesh, shape["glass"], ring, closed_ring=False)
    return mesh


def roof(shape):
    """A painted roof panel over the glass house's flat part."""
    z0, z1 = shape["roof"]
    sections = [s for s in shape["glass"] if z0 - 1e-6 <= s[0] <= z1 + 1e-6]
    mesh = MeshBuilder("roof")

    def ring(s):
        _, _, hwt, _, top = s
        return [(-hwt - 0.02, top - 0.01), (-hwt + 0.04, top + 0.035), (hwt - 0.04, top + 0.035), (hwt + 0.02, top - 0.01)]

    _loft(mesh, sections, ring, closed_ring=False)
    return mesh


def trim(shape):
    """Black bumpers and grille: thin boxes across the nose and tail."""
    mesh = MeshBuilder("trim")
    first, last = shape["body"][0], shape["body"][-1]
    for s, out in ((first, -1), (last, 1)):
        z, hw, bottom, _ = s
        mesh.box((0.0, bottom + 0.1, z + out * 0.03), (2 * hw * 0.96, 0.16, 0.1))
    z, hw, bottom, top = last
    mesh.box((0.0, (bottom + top) / 2 + 0.04, z + 0.015), (hw * 0.9, (top - bottom) * 0.28, 0.04))
    return mesh


# Where each part samples the car's colour texture (textures.car_atlas): the centres of its
# blocks, so one material paints the whole car.
ATLAS_PAINT = (0.25, 0.75)
ATLAS_TRIM = (0.75, 0.75)
ATLAS_GLASS = (0.25, 0.25)
WHEEL_TYRE = (0.25, 0.5)  # the wheel texture: dark rubber left, bright metal right
WHEEL_RIM = (0.75, 0.5)


def painted(mesh, uv):
    """MESH with every texture coordinate at UV: the part takes one colour of an atlas."""
    mesh.uvs = [uv] * len(mesh.uvs)
    return mesh


def shell(shape):
    """Painted body and black trim as one mesh coloured through the car's atlas."""
    mesh = MeshBuilder("shell")
    mesh.merge(painted(body(shape), ATLAS_PAINT))
    mesh.merge(painted(trim(shape), ATLAS_TRIM))
    return mesh


def cabin(shape):
    """The glass house with its painted roof, coloured through the same atlas."""
    mesh = MeshBuilder("cabin")
    mesh.merge(painted(glass(shape), ATLAS_GLASS))
    mesh.merge(painted(roof(shape), ATLAS_PAINT))
    return mesh


def wheel(radius, width):
    """Tyre and rim as one mesh coloured through the wheel texture."""
    mesh = MeshBuilder("wheel")
    mesh.merge(painted(tyre(radius, width), WHEEL_TYRE))
    mesh.merge(painted(rim(radius, width), WHEEL_RIM))
    return mesh


def lamp_meshes(shape):
    """One mesh per lamp kind ('head', 'tail', 'reverse'): the controller lights a kind at once."""
    meshes = {}
    for kind, boxes in lamps(shape).items():
        mesh = MeshBuilder("lamps_" + kind)
        for _, centre, size in boxes:
            mesh.box(centre, size)
        meshes[kind] = mesh
    return meshes


def lamps(shape):
    """Lamp boxes by kind: (name, centre, size) lists for 'head', 'tail' and 'reverse'."""
    first, last = shape["body"][0], shape["body"][-1]
    zf, hwf, bf, tf = last
    zr, hwr, br, tr = first
    hy = bf + (tf - bf) * 0.62
    ty = br + (tr - br) * 0.66
    return {
        "head": [("HeadL", (-hwf * 0.66, hy, zf + 0.005), (0.34, 0.12, 0.06)),
                 ("HeadR", (hwf * 0.66, hy, zf + 0.005), (0.34, 0.12, 0.06))],
        "tail": [("TailL", (-hwr * 0.7, ty, zr - 0.005), (0.36, 0.12, 0.06)),
                 ("TailR", (hwr * 0.7, ty, zr - 0.005), (0.36, 0.12, 0.06))],
        "reverse": [("Reverse", (hwr * 0.3, ty - 0.03, zr - 0.005), (0.14, 0.07, 0.05))],
    }


def tyre(radius, width, segments=12):
    """Tread and both side walls, axle along X, centred on the origin."""
    mesh = MeshBuilder("tyre")
    inner = radius * 0.66
    hw = width / 2
    for i in range(segments):
        a0 = 2 * math.pi * i / segments
        a1 = 2 * math.pi * (i + 1) / segments

        def at(a, r, x):
            return (x, math.cos(a) * r, math.sin(a) * r)

        # Tread, then the walls (outer ring to the rim), each facing out.
        _quad_out(mesh, [at(a0, radius, -hw), at(a0, radius, hw), at(a1, radius, hw), at(a1, radius, -hw)], (0, 0, 0))
        for side in (-1, 1):
            x = side * hw
            _quad_out(mesh, [at(a0, inner, x), at(a0, radius, x), at(a1, radius, x), at(a1, inner, x)],
                      (-side * 10.0, 0.0, 0.0))
    return mesh


def rim(radius, width, spokes=5, segments=12):
    """Both faces of a spoked wheel: an outer ring, SPOKES spokes and a hub, set into the tyre."""
    mesh = MeshBuilder("rim")
    r_out, r_in, r_hub = radius * 0.66, radius * 0.56, radius * 0.16
    for side in (-1, 1):
        x = side * (width / 2 - 0.03)
        centre_out = (-side * 10.0, 0.0, 0.0)
        for i in range(segments):
            a0 = 2 * math.pi * i / segments
            a1 = 2 * math.pi * (i + 1) / segments
            ring = [(x, math.cos(a0) * r_in, math.sin(a0) * r_in), (x, math.cos(a0) * r_out, math.sin(a0) * r_out),
                    (x, math.cos(a1) * r_out, math.sin(a1) * r_out), (x, math.cos(a1) * r_in, math.sin(a1) * r_in)]
            _quad_out(mesh, ring, centre_out)
        for i in range(spokes):
            a = 2 * math.pi * i / spokes
            d = (0.0, math.cos(a), math.sin(a))
            n = (0.0, -math.sin(a), math.cos(a))
            w = radius * 0.07
            p = [add((x, 0, 0), (0, d[1] * r_hub + n[1] * w, d[2] * r_hub + n[2] * w)),
                 add((x, 0, 0), (0, d[1] * r_in + n[1] * w, d[2] * r_in + n[2] * w)),
                 add((x, 0, 0), (0, d[1] * r_in - n[1] * w, d[2] * r_in - n[2] * w)),
                 add((x, 0, 0), (0, d[1] * r_hub - n[1] * w, d[2] * r_hub - n[2] * w))]
            _quad_out(mesh, p, centre_out)
        hub = [(x, math.cos(2 * math.pi * i / 6) * r_hub, math.sin(2 * math.pi * i / 6) * r_hub) for i in range(6)]
        for i in range(6):
            _tri_out(mesh, [(x, 0.0, 0.0), hub[i], hub[(i + 1) % 6]], centre_out)
    return mesh


def blur_disc(radius, width, segments=12):
    """The spinning wheel: a closed drum whose faces carry the blurred wheel texture."""
    mesh = MeshBuilder("wheel_blur")
    hw = width / 2
    for i in range(segments):
        a0 = 2 * math.pi * i / segments
        a1 = 2 * math.pi * (i + 1) / segments
        c0, s0, c1, s1 = math.cos(a0), math.sin(a0), math.cos(a1), math.sin(a1)
        _quad_out(mesh, [(-hw, c0 * radius, s0 * radius), (hw, c0 * radius, s0 * radius), (hw, c1 * radius, s1 * radius),
                         (-hw, c1 * radius, s1 * radius)], (0, 0, 0), uv=((0.5, 0.02), (0.5, 0.02), (0.5, 0.02), (0.5, 0.02)))
        for side in (-1, 1):
            x = side * hw
            tri = [(x, 0.0, 0.0), (x, c0 * radius, s0 * radius), (x, c1 * radius, s1 * radius)]
            uv = ((0.5, 0.5), (0.5 + 0.5 * s0, 0.5 + 0.5 * c0), (0.5 + 0.5 * s1, 0.5 + 0.5 * c1))
            _tri_out(mesh, tri, (-side * 10.0, 0.0, 0.0), uv)
    return mesh


def brake_disc(radius, segments=12):
    mesh = MeshBuilder("brake_disc")
    hw = 0.012
    for i in range(segments):
        a0 = 2 * math.pi * i / segments
        a1 = 2 * math.pi * (i + 1) / segments
        for side in (-1, 1):
            x = side * hw
            _tri_out(mesh, [(x, 0.0, 0.0), (x, math.cos(a0) * radius, math.sin(a0) * radius),
                            (x, math.cos(a1) * radius, math.sin(a1) * radius)], (-side * 10.0, 0.0, 0.0))
    return mesh


def caliper(radius):
    mesh = MeshBuilder("caliper")
    mesh.box((0.0, 0.0, 0.0), (0.07, radius * 0.32, radius * 0.5))
    return mesh


def _quad_out(mesh, quad, inside, uv=((0, 0), (0, 1), (1, 1), (1, 0))):
    """A quad turned to face away from the point INSIDE."""
    n = normalize(cross(sub(quad[1], quad[0]), sub(quad[2], quad[0])))
    centre = tuple(sum(p[i] for p in quad) / 4 for i in range(3))
    if sum(n[i] * (centre[i] - inside[i]) for i in range(3)) < 0:
        quad = [quad[0], quad[3], quad[2], quad[1]]
        uv = (uv[0], uv[3], uv[2], uv[1])
    mesh.flat_quad(*quad, uv=uv)


def _tri_out(mesh, tri, inside, uv=((0, 0), (0, 1), (1, 1))):
    n = normalize(cross(sub(tri[1], tri[0]), sub(tri[2], tri[0])))
    centre = tuple(sum(p[i] for p in tri) / 3 for i in range(3))
    if sum(n[i] * (centre[i] - inside[i]) for i in range(3)) < 0:
        tri = [tri[0], tri[2], tri[1]]
        uv = (uv[0], uv[2], uv[1])
    mesh.flat_triangle(*tri, uv=uv)
