"""The surface effects of a race scene: the object "_EarthFX" with one record per painted ground
(the terrain's layers, the road mesh and the kerbs, by their texture) and the mark builders and
particle emitters the records use. Grip losses are percentages of the tyre's grip; drags replace
the car body's own (velocity × (1 − drag × dt) per step: 0.1 takes a tenth of the speed a second).

The clip fields stay empty until the surface sounds exist."""

from scene_objects import comp, obj

TEXTURES = "textures/track/"
MATERIALS = "materials/track/"
ROOT = "_EarthFX"
BRAKE_MARKS = "_SkidMarks"  # dark rubber on the road: also the cars' single mark builder
TRAIL_MARKS = ROOT + "/TrailMarks"  # ruts of grass and dirt
SMOKE = ROOT + "/TyreSmoke"
DUST = ROOT + "/Dust"
GRASS_SPLATTER = ROOT + "/GrassSplatter"
DIRT_SPLATTER = ROOT + "/DirtSplatter"

# Particle materials: name → colour (the particles fade out over their life).
PARTICLE_MATERIALS = {
    "tyre_smoke": [0.86, 0.86, 0.88],
    "dust": [0.62, 0.52, 0.38],
    "splatter_grass": [0.26, 0.42, 0.16],
    "splatter_dirt": [0.4, 0.3, 0.2],
}
TRAIL_MATERIAL = ("trail_marks", [0.22, 0.18, 0.12])


def _record(name, texture, **fields):
    record = {"FxName": name}
    if texture:
        record["FxTexture"] = TEXTURES + texture
    record.update(fields)
    return record


# The rolling and skid sounds of each ground, synthesised at build time (tools/sound_synth).
def _sounds(rolling, skid):
    return {"SurfaceDriveSound": "sounds/surface_" + rolling, "BrakeSound": "sounds/skid_" + skid}


# Tarmac and kerbs mark black and smoke; grass and dirt rut, throw dust and clods, slow the car and
# lose grip (dirt is also the gravel traps: the stronger drag).
RECORDS = [
    _record("Asphalt", "asphalt", BrakeSkid=BRAKE_MARKS, BrakeSmoke=SMOKE, **_sounds("asphalt", "asphalt")),
    _record("Kerb", "kerb", BrakeSkid=BRAKE_MARKS, BrakeSmoke=SMOKE,
            ForwardGripLosePercent=5, SidewaysGripLosePercent=8, **_sounds("kerb", "asphalt")),
    _record("Grass", "grass", BrakeSkid=TRAIL_MARKS, BrakeSmoke=DUST, BrakeSkidStartSlip=0.15,
            TrailSkid=TRAIL_MARKS, TrailSmoke=DUST, TrailSmokeStartVelocity=20, Splatter=GRASS_SPLATTER,
            ForwardDrag=0.12, AngularDrag=0.4, ForwardGripLosePercent=30, SidewaysGripLosePercent=35,
            **_sounds("grass", "loose")),
    _record("Dirt", "dirt", BrakeSkid=TRAIL_MARKS, BrakeSmoke=DUST, BrakeSkidStartSlip=0.15,
            TrailSkid=TRAIL_MARKS, TrailSmoke=DUST, TrailSmokeStartVelocity=10, Splatter=DIRT_SPLATTER,
            ForwardDrag=0.3, AngularDrag=0.6, ForwardGripLosePercent=25, SidewaysGripLosePercent=30,
            **_sounds("gravel", "loose")),
]
# Painted lines, the start line and anything else without a record: rubber marks, full grip.
GLOBAL = _record("Ground", None, BrakeSkid=BRAKE_MARKS, BrakeSmoke=SMOKE, **_sounds("asphalt", "asphalt"))


def _emitter(name, material, size, energy, particles, growth, damping):
    return obj(name, components=[comp("ParticleEmitter", {
        "materials": [MATERIALS + material], "castShadows": False,
        "minSize": size[0], "maxSize": size[1], "minEnergy": energy[0], "maxEnergy": energy[1],
        "maxParticles": particles, "sizeGrowth": growth, "damping": damping})])


def _marks(name, material):
    return obj(name, components=[comp("VtrCar_Skidmarks"), comp("MeshFilter"),
                                 comp("MeshRenderer", {"materials": [MATERIALS + material], "castShadows": False})])


def objects():
    """The brake mark builder and "_EarthFX" with its records, builders and emitters, all at the
    origin unturned (mark sections are world positions)."""
    return [
        _marks(BRAKE_MARKS, "skidmarks"),
        obj(ROOT, components=[comp("EarthFX", {"GlobalFX": GLOBAL, "SurfaceFX": RECORDS})], children=[
            _marks("TrailMarks", TRAIL_MATERIAL[0]),
            _emitter("TyreSmoke", "tyre_smoke", (0.5, 0.9), (1.0, 1.8), 512, 1.2, 1.5),
            _emitter("Dust", "dust", (0.4, 0.8), (0.8, 1.5), 384, 0.8, 1.5),
            _emitter("GrassSplatter", "splatter_grass", (0.06, 0.14), (0.4, 0.8), 256, 0.0, 0.5),
            _emitter("DirtSplatter", "splatter_dirt", (0.06, 0.14), (0.4, 0.8), 256, 0.0, 0.5),
        ]),
    ]


def materials():
    """Shared materials of the effects: name → (shader, colour, texture, texture scale)."""
    table = {name: ("Transparent", colour, None, None) for name, colour in PARTICLE_MATERIALS.items()}
    table[TRAIL_MATERIAL[0]] = ("Transparent", TRAIL_MATERIAL[1], None, None)
    return table
