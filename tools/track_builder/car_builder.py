#!/usr/bin/env python3
"""Builds the car templates (resources/scenes/templates/car_*.json) from tools/track_builder/
cars.json: each car's low-poly model, materials, wheels, helper nodes and tuning blocks.
docs/tracks.md describes the description.

    python3 tools/track_builder/car_builder.py          # write everything
    python3 tools/track_builder/car_builder.py --check  # fail if a built file is stale
"""

import argparse
import copy
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import car_audio  # noqa: E402
import car_models  # noqa: E402
import output  # noqa: E402
import textures  # noqa: E402
from materials import material_json  # noqa: E402
from scene_objects import comp, obj, r, vec  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
RESOURCES = os.path.abspath(os.path.join(HERE, "..", "..", "resources"))
MATERIALS = "materials/cars"
PLAYER_CONTROLS = ("desktop", "pad", "phone")  # the player's template sets, in cars.json "controls"
WHEELS = (("FL", -1, 1), ("FR", 1, 1), ("RL", -1, -1), ("RR", 1, -1))  # name, side, axle (1 front)

GLASS = (26, 33, 43)  # sRGB bytes of the atlas blocks
TRIM = (18, 18, 20)
SHARED_MATERIALS = {
    "wheel": ("Diffuse", [1, 1, 1], "textures/cars/wheel"),
    "brake_disc": ("Diffuse", [0.45, 0.45, 0.47], None),
    "caliper": ("Diffuse", [0.75, 0.1, 0.08], None),
    "wheel_blur": ("Diffuse", [1, 1, 1], "textures/cars/wheel_blur"),
    "headlamp": ("Lamp", [1.0, 0.97, 0.85], None),
    "taillamp": ("Lamp", [0.85, 0.05, 0.05], None),
    "reverselamp": ("Lamp", [0.95, 0.95, 0.95], None),
    "backfire": ("Unlit", [1.0, 0.55, 0.1], None),
    "contact_shadow": ("Transparent", [1, 1, 1], "textures/cars/contact_shadow"),
}
CONTACT_SHADOW_LIFT = 0.03  # m above the ground under a car at rest
CONTACT_SHADOW_SPREAD = (1.4, 1.25)  # the patch's size across and along, in the body box's


def deep_merge(base, extra):
    result = copy.deepcopy(base)
    for key, value in extra.items():
        if isinstance(value, dict) and isinstance(result.get(key), dict):
            result[key] = deep_merge(result[key], value)
        else:
            result[key] = copy.deepcopy(value)
    return result


def resolve(cars):
    """Cars with "like" take every value of the named car and change what they list."""
    resolved = {}
    for name, car in cars.items():
        if "like" in car:
            base = cars[car["like"]]
            car = deep_merge(base, {k: v for k, v in car.items() if k != "like"})
        resolved[name] = car
    return resolved


def write_shape_meshes(out, shape_name, shape):
    folder = "meshes/cars/" + shape_name
    radius, width = shape["wheelRadius"], shape["tyreWidth"]
    parts = {
        "shell": car_models.shell(shape),
        "cabin": car_models.cabin(shape),
        "wheel": car_models.wheel(radius, width),
        "wheel_blur": car_models.blur_disc(radius, width),
        "brake_disc": car_models.brake_disc(radius * 0.6),
        "caliper": car_models.caliper(radius * 0.6),
    }
    for kind, mesh in car_models.lamp_meshes(shape).items():
        parts["lamps_" + kind] = mesh
    for name, mesh in parts.items():
        out.text(folder + "/" + name + ".obj", mesh.obj_text())
    return {name: folder + "/" + name for name in parts}, {name: m.triangle_count() for name, m in parts.items()}


def drawn(name, mesh, material, position=None, rotation=None, scale=None, active=None):
    return obj(name, position=position, rotation=rotation, scale=scale, active=active, components=[
        comp("MeshFilter", {"mesh": mesh}), comp("MeshRenderer", {"materials": [material]})])


CAMERA_CLEARANCE = 0.12  # m between an on-board camera point and the body's box, more than the near plane


def camera_point(name, position, pitch, back=False):
    """An on-board camera point, looking forward and PITCH degrees down."""
    fields = {"BackCamera": True} if back else None
    return obj(name, position=position, rotation=(pitch, 0.0, 0.0), components=[comp("Vtr_CameraPositionHelper", fields)])


def control_components(controls, car):
    """The controller (and for a computer car the driver at its skill level) of one template, and
    for a player's car the speedometer and turbo gauge its control set names, fed by the engine."""
    components = copy.deepcopy(controls["components"])
    if "speedometer" in controls:
        # On a phone the gauges keep their share of the screen at any resolution.
        scale = {"ScaleWithScreen": True} if controls.get("gaugesScaleWithScreen") else {}
        components += [comp("SpeedometerUI", dict({"ConfigurationAsset": controls["speedometer"]}, **scale)),
                       comp("SpeedometerUI", dict({"ConfigurationAsset": controls["turbo"], "ControlName": "Turbo"},
                                                  **scale)),
                       comp("SpeedometerUIVehicleConnector3Way")]
    if car["role"] == "ai":
        for c in components:
            if c["type"] == "Vtr_Racer_Pro_AI":
                # The level picks the configuration file (ai_setup_novice, _intermediate, _pro).
                c.setdefault("fields", {})["AILevelBehavior"] = car["skill"]
    return components


def chassis_aids(aids):
    """The chassis aids of a player's car from its "aids": a sway bar per axle ("swayBars": front and
    rear stiffness, N per unit of compression difference; about a third of a wheel's spring force at
    full compression, 2 × mass × g / 4, since a bar acts on the step before and rocks the car from
    two thirds), the traction aid on the front wheels
    ("traction": grip loss per rad/s of yaw rate) and the nitro ("nitro": true). Computer cars get
    none: the nitro answers the player's key, and the drivers are tuned without the others."""
    components = []
    for (left, right), stiffness in zip((("FL", "FR"), ("RL", "RR")), aids.get("swayBars", [])):
        components.append(comp("VtrCar_SwayBar", {"wheel1": "Wheels/" + left, "wheel2": "Wheels/" + right,
                                                  "coefficient": stiffness}))
    if "traction" in aids:
        components.append(comp("VtrCar_TractionHelper", {"front": ["Wheels/FL", "Wheels/FR"],
                                                         "compensationFactor": aids["traction"]}))
    if aids.get("nitro"):
        components.append(comp("VtrCar_Nitro"))
    return components


def template(name, car_name, car, shape, meshes, controller, hand_over=(), race=True):
    """The template NAME of the car CAR_NAME, its controller (and driver) the components CONTROLLER;
    a player's car also carries HAND_OVER, switched off until the race hands the finished car on.
    A car for driving without a race (not RACE) has no registration, awareness or hand-over."""
    role = car["role"]
    paint = MATERIALS + "/body_" + car_name
    setup = copy.deepcopy(car["setup"])
    radius, suspension = shape["wheelRadius"], shape["suspension"]
    wheel_y = radius + 0.5 * suspension  # the car rests on the ground at half compression
    half_base, half_track = shape["wheelbase"] / 2, shape["track"] / 2

    wheels = []
    for wname, side, axle in WHEELS:
        wheels.append(obj(wname, position=(side * half_track, wheel_y, axle * half_base), components=[
            comp("VtrCar_Wheel", {
                "WheelModel": "Wheels/%s/Model" % wname,
                "WheelBlurModel": "Wheels/%s/Blur" % wname,
                "DiskModel": "Wheels/%s/Disc" % wname,
                "DiskModelOffset": vec((-side * shape["tyreWidth"] * 0.25, 0, 0)),
                "CaliperModel": "Wheels/%s/Caliper" % wname,
                "CaliperModelOffset": vec((-side * shape["tyreWidth"] * 0.3, radius * 0.28, -radius * 0.18)),
                "WheelLocation": "Front" if axle > 0 else "Rear",
            })], children=[
                drawn("Model", meshes["wheel"], MATERIALS + "/wheel"),
                drawn("Blur", meshes["wheel_blur"], MATERIALS + "/wheel_blur", active=False),
                drawn("Disc", meshes["brake_disc"], MATERIALS + "/brake_disc"),
                drawn("Caliper", meshes["caliper"], MATERIALS + "/caliper"),
        ]))

    lamp_material = {"head": "headlamp", "tail": "taillamp", "reverse": "reverselamp"}
    lamp_names = {"head": "HeadLamps", "tail": "TailLamps", "reverse": "ReverseLamp"}
    lamp_nodes = [drawn(lamp_names[k], meshes["lamps_" + k], MATERIALS + "/" + lamp_material[k]) for k in lamp_names]
    lamp_refs = {k: ["Body/Lamps/" + lamp_names[k]] for k in lamp_names}

    width, height, length, bottom = shape["collider"]
    tail_z = shape["body"][0][0]
    # The drivers' radar and racer sensors look for cars on these layers.
    layer = "AI" if role == "ai" else "Racer"
    com = setup.pop("centreOfMass")
    setup_fields = {
        "CenterOfMass": "_CenterOfMass",
        "Wheels": ["Wheels/" + w[0] for w in WHEELS],
        "LightsData": {"HeadlightsLightObjects": lamp_refs["head"], "BrakelightsLightObjects": lamp_refs["tail"],
                       "ReverseLightLightObjects": lamp_refs["reverse"]},
        "MiscFX": {"ExhaustBackfire": "ExhaustBackfire"},
        "SkidmarkObjectName": "_SkidMarks",
    }
    setup_fields.update(setup)
    wheel_data = setup_fields.setdefault("WheelData", {})
    wheel_data.update({"FrontWheelRadius": radius, "RearWheelRadius": radius, "SuspensionHeight": suspension})
    tag_height = height + bottom + 0.9

    components = [
        comp("Rigidbody", {"mass": setup_fields["CarMass"], "drag": 0, "angularDrag": 0.05}),
        comp("VtrCar_Setup", setup_fields),
        comp("VtrCar_Engine"),
        comp("VtrCar_CarAudioAdvanced", car_audio.audio_fields(car["audio"], setup_fields.get("EngineData", {}))),
    ] + ([comp("Racer_Register")] if race else []) + controller
    if role == "player" and race:
        # Makes the player's car visible to the computer drivers' radar.
        components.append(comp("Vtr_Racer_AI_Awareness"))
        # After the awareness, so that the radar of the other cars reads the awareness's speed
        # rather than that of a driver that is still switched off.
        components += copy.deepcopy(list(hand_over))
    if role == "player":
        components += chassis_aids(car.get("aids", {}))
    sensor_height = bottom + height / 2
    box_top = bottom + height
    children = [
        obj("_CenterOfMass", position=com),
        obj("Collider", layer=layer, position=(0.0, bottom + height / 2, 0.0), components=[
            comp("BoxCollider", {"size": vec((width, height, length)), "material": {"friction": 0.3}})]),
        obj("Body", children=[
            drawn("Shell", meshes["shell"], paint),
            drawn("Cabin", meshes["cabin"], paint),
            obj("Lamps", children=lamp_nodes),
        ]),
        obj("Wheels", children=wheels),
        # A soft dark patch on the ground under the car, its shadow where the quality level draws
        # no shadow map (primitive:quad is a 1 m square facing back; turned, it faces up).
        obj("ContactShadow", position=(0.0, CONTACT_SHADOW_LIFT, 0.0), rotation=(90.0, 0.0, 0.0),
            scale=(width * CONTACT_SHADOW_SPREAD[0], length * CONTACT_SHADOW_SPREAD[1], 1.0), components=[
                comp("MeshFilter", {"mesh": "primitive:quad"}),
                comp("MeshRenderer", {"materials": [MATERIALS + "/contact_shadow"], "castShadows": False,
                                      "receiveShadows": False})]),
        # The drivers' sensor rays start here: at the middle of the body's box, so that they meet the
        # boxes of the cars ahead square on (at the boxes' lower edge a slight pitch let them pass under).
        obj("_DistancePoint", position=(0.0, sensor_height, 0.0)),
        obj("_CameraTarget", position=(0.0, 1.0, 0.0)),
        obj("_CameraLocations", children=[
            camera_point("BackCamera", (0.0, 2.1, tail_z - 4.2), 8.0, back=True),
            # Every point stands outside the body's box (the camera sees no inside of the car):
            # at the front bumper, over the bonnet's rear edge, and over the tail of the roof.
            camera_point("BumperCamera", (0.0, 0.62, shape["body"][-1][0] + CAMERA_CLEARANCE), 0.0),
            camera_point("HoodCamera", (0.0, box_top + CAMERA_CLEARANCE, shape["glass"][-1][0] + 0.3), 2.0),
            camera_point("RoofCamera", (0.0, box_top + 0.6, tail_z + 0.4), 6.0),
        ]),
        # Racer_Tags turns the tag to face the screen (and hides the player's own).
        obj("_RacerTag", position=(0.0, tag_height, 0.0), components=[comp("Racer_Tags")], children=[
            obj("Name", position=(0.0, 0.45, 0.0), components=[
                comp("TextMesh3D", {"text": "", "color": [1, 1, 1, 1], "characterSize": 0.12, "faceCamera": False})]),
            obj("Place", components=[
                comp("TextMesh3D", {"text": "", "color": [1, 0.85, 0.2, 1], "characterSize": 0.18, "faceCamera": False})]),
        ]),
        # The origin of the drivers' rear sensor: just inside the tail, so that its ray covers the
        # first metre behind the car (the car's own box does not count for a ray starting inside it).
        obj("_ReversePoint", position=(0.0, sensor_height, tail_z + 0.05)),
        drawn("ExhaustBackfire", "primitive:sphere", MATERIALS + "/backfire", position=(half_track * 0.5, 0.3, tail_z - 0.12),
              scale=(0.16, 0.16, 0.3), active=False),
    ]
    root = {"name": name}
    if role == "player" and race:
        root["tag"] = "Player"
    # The root's layer too: a recovered car's parts return to the root's layer after passing through.
    root["layer"] = layer
    root["components"] = components
    root["children"] = children
    return root


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="write nothing; fail when a built file differs")
    parser.add_argument("--resources", default=RESOURCES, help="resource folder to write into")
    args = parser.parse_args(argv)
    with open(os.path.join(HERE, "cars.json"), encoding="utf-8") as f:
        description = json.load(f)
    out = output.Writer(args.resources, check=args.check)
    out.data("textures/cars/wheel_blur.png", textures.png_bytes(64, 64, textures.wheel_blur))
    out.data("textures/cars/wheel.png", textures.png_bytes(16, 16, textures.two_tone((23, 23, 26), (199, 201, 209))))
    out.data("textures/cars/contact_shadow.png", textures.png_bytes(32, 32, textures.contact_shadow))
    for name, (shader, colour, texture) in SHARED_MATERIALS.items():
        out.text(MATERIALS + "/" + name + ".json", material_json(shader, colour, texture, [1, 1]))
    shape_meshes = {}
    for shape_name, shape in description["shapes"].items():
        shape_meshes[shape_name] = write_shape_meshes(out, shape_name, shape)
    controls = description["controls"]
    cars = resolve(description["cars"])
    for free in controls["freeDrive"]:
        car = cars[free["car"]]
        shape = description["shapes"][car["shape"]]
        meshes, _ = shape_meshes[car["shape"]]
        full_name = free["car"] + free["suffix"]
        body = template(full_name, free["car"], car, shape, meshes, copy.deepcopy(free["components"]), race=False)
        out.text("scenes/templates/" + full_name + ".json", json.dumps(body, indent=1) + "\n")
    for name, car in cars.items():
        shape = description["shapes"][car["shape"]]
        meshes, counts = shape_meshes[car["shape"]]
        paint = tuple(round(255 * v) for v in car["paint"])
        out.data("textures/cars/" + name + ".png", textures.png_bytes(16, 16, textures.car_atlas(paint, TRIM, GLASS)))
        out.text(MATERIALS + "/body_" + name + ".json",
                 material_json("Diffuse", [1, 1, 1], "textures/cars/" + name, [1, 1]))
        # A player's car comes once per control set (keyboard, game pad, phone), a computer car once.
        variants = [controls[k] for k in PLAYER_CONTROLS] if car["role"] == "player" else [controls["computer"]]
        # Drawn at once: shell and cabin, three lamp meshes and four wheels with their discs and
        # calipers (the blur drum replaces a wheel at speed).
        wheel = sum(counts[k] for k in ("wheel", "brake_disc", "caliper"))
        triangles = counts["shell"] + counts["cabin"] + 4 * wheel + sum(counts["lamps_" + k] for k in ("head", "tail", "reverse"))
        for variant in variants:
            full_name = name + variant.get("suffix", "")
            components = control_components(variant, car)
            body = template(full_name, name, car, shape, meshes, components, controls["handOver"]["components"])
            out.text("scenes/templates/" + full_name + ".json", json.dumps(body, indent=1) + "\n")
            figures = {"car": full_name, "drive": car["setup"]["Drive"], "mass": r(car["setup"]["CarMass"]),
                       "controller": components[0]["type"], "triangles": triangles, "draws": 2 + 3 + 4 * 3}
            if car["role"] == "ai":
                figures["skill"] = car["skill"]
            print(json.dumps(figures))
    return out.finish()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
