"""The materials every track shares (resources/materials/track/*.json) and the textures they
paint with (resources/textures/track/*.png)."""

import json

import surface_fx
import textures

FOLDER = "materials/track"
TEXTURES = "textures/track"

# name: (shader, colour, texture or None, texture scale)
TRACK_MATERIALS = {
    "asphalt": ("Diffuse", [1, 1, 1], "asphalt", [1, 1]),
    "line_white": ("Diffuse", [0.95, 0.95, 0.92], None, None),
    "start_line": ("Diffuse", [1, 1, 1], "checker", [1, 1]),
    "kerb": ("Diffuse", [1, 1, 1], "kerb", [1, 1]),
    "barrier": ("Diffuse", [1, 1, 1], "barrier", [1, 1]),
    "foliage": ("Diffuse", [1, 1, 1], "foliage", [1, 1]),
    "bark": ("Diffuse", [1, 1, 1], "bark", [1, 1]),
    "grandstand": ("Diffuse", [0.16, 0.32, 0.68], None, None),
    "roof": ("Diffuse", [0.72, 0.74, 0.78], None, None),
    "gantry": ("Diffuse", [0.2, 0.22, 0.26], None, None),
    "hoarding": ("Diffuse", [1, 1, 1], "hoarding", [1, 1]),
    "tyre_wall": ("Diffuse", [0.12, 0.12, 0.13], None, None),
    "cone": ("Diffuse", [0.98, 0.42, 0.05], None, None),
    "arrow": ("Unlit", [1.0, 0.82, 0.1], None, None),
    # The start lights' lamps, shown while their light is on.
    "start_lamp_red": ("Unlit", [1.0, 0.12, 0.08], None, None),
    "start_lamp_green": ("Unlit", [0.15, 1.0, 0.3], None, None),
    "skidmarks": ("Transparent", [0.08, 0.08, 0.08], None, None),
    # Translucent: the racing line lets the road show through.
    "racing_line": ("Transparent", [0.2, 0.95, 0.35, 0.45], None, None),
}


def material_json(shader, colour, texture, tex_scale):
    m = {"shader": shader, "color": colour + [1] if len(colour) == 3 else colour}
    if texture:
        m["mainTexture"] = texture
        m["mainTextureScale"] = tex_scale
    return json.dumps(m) + "\n"


def write_shared(out):
    textures.paint_all(out, TEXTURES)
    for name, (shader, colour, texture, tex_scale) in {**TRACK_MATERIALS, **surface_fx.materials()}.items():
        out.text(FOLDER + "/" + name + ".json",
                 material_json(shader, colour, TEXTURES + "/" + texture if texture else None, tex_scale))
