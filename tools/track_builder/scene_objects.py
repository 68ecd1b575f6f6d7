"""Scene-file pieces in the engine's format (docs/scene-format.md): objects, components, static
meshes and trigger boxes, with numbers rounded so the files stay readable and diff well."""


def r(value, digits=3):
    """A number rounded for a scene file; whole numbers lose their fraction."""
    v = round(float(value), digits)
    return int(v) if v == int(v) else v


def vec(v, digits=3):
    return [r(c, digits) for c in v]


def obj(name, position=None, rotation=None, scale=None, components=None, children=None, tag=None, layer=None,
        active=None):
    o = {"name": name}
    if tag is not None:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    if position is not None:
        o["position"] = vec(position)
    if rotation is not None:
        o["rotation"] = vec(rotation, 2)
    if scale is not None:
        o["scale"] = vec(scale)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def comp(kind, fields=None, enabled=None):
    c = {"type": kind}
    if enabled is not None:
        c["enabled"] = enabled
    if fields:
        c["fields"] = fields
    return c


def mesh_components(mesh, material, static=True, collider=False, shadows=True):
    """A mesh filter and renderer (and a triangle-mesh collider over the same mesh)."""
    renderer = {"materials": [material]}
    if static:
        renderer["isStatic"] = True
    if not shadows:
        renderer["castShadows"] = False
    parts = [comp("MeshFilter", {"mesh": mesh}), comp("MeshRenderer", renderer)]
    if collider:
        parts.append(comp("MeshCollider"))
    return parts


def trigger_box(width, height, depth):
    return comp("BoxCollider", {"isTrigger": True, "size": vec((width, height, depth))})
