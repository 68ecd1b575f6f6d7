#!/usr/bin/env python3
"""Builds the menu scenes: the start screen (resources/scenes/start_screen.json, build-list scene
0: name entry, then the menu with the race choice and the steering settings) and the car screen
(resources/scenes/car_screen.json, scene 1: the three player cars on turntables), their GUI skin
(resources/skins/menu.json), the race scenes' pause-menu skin (resources/skins/pause_menu.json), the
floor material, and the phone race HUD's icons and podium places (resources/textures/hud/icon_*,
place_*; hud_icons.py). The show cars are the drawn parts of the player
car templates, so run car_builder.py first when the cars change.

    python3 tools/track_builder/menu_builder.py          # write everything
    python3 tools/track_builder/menu_builder.py --check  # fail if a built file is stale
"""

import argparse
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import hud_icons  # noqa: E402
import output  # noqa: E402
import textures  # noqa: E402
from materials import material_json  # noqa: E402
from scene_objects import comp, obj  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
RESOURCES = os.path.abspath(os.path.join(HERE, "..", "..", "resources"))
SKIN = "skins/menu"
PAUSE_SKIN = "skins/pause_menu"  # the race scenes' pause menu
FLOOR = "materials/menu/floor"
CHEVRONS = "materials/menu/chevrons"  # the arrow strip in front of the cars
# The cars of the car screen in the order of the race scenes' HumanRacerPrefab list (car 1 … 3).
PLAYER_CARS = ("car_hatch", "car_sports", "car_muscle")
GOLD = "#FFD21F"
ORANGE = [0.93, 0.42, 0.08, 0.95]


def show_car(name, template, position, yaw, turntable=True, collider=None):
    """The drawn parts of TEMPLATE (body, lamps, wheels) as a model standing at POSITION."""
    with open(os.path.join(RESOURCES, "scenes", "templates", template + ".json"), encoding="utf-8") as f:
        car = json.load(f)
    children = []
    for part in car["children"]:
        if part["name"] == "Body":
            children.append(part)
        elif part["name"] == "Wheels":
            wheels = []
            for wheel in part["children"]:
                drawn = [c for c in wheel.get("children", []) if c["name"] != "Blur"]
                wheels.append(obj(wheel["name"], position=wheel["position"], children=drawn))
            children.append(obj("Wheels", children=wheels))
    if collider:
        children.append(obj(collider, position=[0, 0.7, 0],
                            components=[comp("BoxCollider", {"size": [2.2, 1.6, 4.6]})]))
    components = [comp("Rotate")] if turntable else []
    return obj(name, position=position, rotation=[0, yaw, 0], components=components, children=children)


# The menus' music: a race's loop, heard at the listener on the music channel, so that it follows
# the player's music and master volumes; as loud as a race's music.
MENU_MUSIC = comp("AudioSource", {"clip": "sounds/music_2", "loop": True, "playOnAwake": True, "bus": "Music",
                                  "spatialBlend": 0, "volume": 0.7})


def stage(camera_position, camera_pitch, extra_camera=None):
    """Camera with the fade, sun, fill light and the floor the cars stand on."""
    camera = [comp("Camera", {"fieldOfView": 40, "nearClipPlane": 0.3, "farClipPlane": 300,
                              "skyTopColor": [0.05, 0.07, 0.13], "skyHorizonColor": [0.2, 0.24, 0.33]}),
              comp("AudioListener"), comp("ScreenFade"), MENU_MUSIC] + (extra_camera or [])
    return [
        obj("Main Camera", tag="MainCamera", position=camera_position, rotation=[camera_pitch, 0, 0],
            components=camera),
        obj("Sun", rotation=[50, 150, 0],
            components=[comp("Light", {"type": "Directional", "color": [1.0, 0.96, 0.9], "intensity": 1.2,
                                       "shadows": True})]),
        obj("Fill", rotation=[20, -40, 0],
            components=[comp("Light", {"type": "Directional", "color": [0.55, 0.65, 0.9], "intensity": 0.45})]),
        obj("Floor", scale=[40, 1, 40],
            components=[comp("MeshFilter", {"mesh": "primitive:plane"}), comp("MeshRenderer", {"materials": [FLOOR]}),
                        comp("MeshCollider")]),
    ]


def panel(name, anchor=None, size=None, style=None, position=None, children=None, components=None, active=None):
    fields = {"skin": SKIN}
    if anchor:
        fields["anchor"] = anchor
    if size:
        fields["size"] = size
    if style:
        fields["style"] = style
    return obj(name, position=position, active=active, children=children,
               components=[comp("UIPanel", fields)] + (components or []))


def text(name, value, x, y, size, style="label"):
    return obj(name, position=[x, y, 0], components=[comp("UIText", {"text": value, "size": size, "style": style})])


def button(name, label, action, x, y, size, style="button"):
    return obj(name, position=[x, y, 0],
               components=[comp("UIButton", {"text": label, "onClick": action, "size": size, "style": style})])


def toggle(name, label, on, x, y):
    return obj(name, position=[x, y, 0],
               components=[comp("UIToggle", {"text": label, "isOn": on, "group": "steering",
                                             "onValueChanged": "ChooseCar.OnRadioButtonCheck",
                                             "size": [300, 44], "style": "toggle"})])


def choice_row(name, caption, action, y):
    """A caption over a value with buttons to step it back and forth."""
    return [text(name + "Caption", caption, 0, y + 26, [300, 24], "Caption"),
            button(name + "Previous", "<", "RaceChoicePanel.Previous" + action, -150, y - 6, [50, 44], "Arrow"),
            text(name + "Value", "", 0, y - 6, [230, 44], "Value"),
            button(name + "Next", ">", "RaceChoicePanel.Next" + action, 150, y - 6, [50, 44], "Arrow")]


def chevron(x, y):
    """One orange chevron on a clear ground (64 x 32 pixels); on the floor strip it points right."""
    d = abs(y - 15.5)
    inside = 0 <= (x + d) % 64 - 8 < 14
    return (240, 120, 20, 255) if inside else (0, 0, 0, 0)


def start_screen():
    menu_rows = ([button("Play", "PLAY", "ChooseCar.PlayClick", 0, 180, [340, 60], "BigButton")]
                 + choice_row("Track", "TRACK", "Track", 100)
                 + choice_row("Type", "RACE TYPE", "Type", 28)
                 + [button("TypePicture", "", "RaceChoicePanel.NextType", -94, 22, [34, 34], "Icon")]
                 + choice_row("Laps", "LAPS", "Laps", -44)
                 + [button("Settings", "Settings", "ChooseCar.SettingClick", -87, -110, [166, 44]),
                    button("FreeDrive", "Free drive", "ChooseCar.FreeDriveClick", 87, -110, [166, 44]),
                    button("MoreGames", "More Games", "ChooseCar.MoreGameClick", -115, -160, [110, 40], "Small"),
                    button("Rate", "Rate", "ChooseCar.RateGameClick", 0, -160, [110, 40], "Small"),
                    button("Leaderboard", "Leaderboard", "ChooseCar.LeaderBoardClick", 115, -160, [110, 40], "Small"),
                    button("Quit", "Quit", "ChooseCar.QuitClick", 0, -204, [340, 36], "Small")])
    settings_rows = [text("Heading", "STEERING", 0, 110, [340, 40], "Heading"),
                     toggle("Tilt", "Tilt steering", True, 0, 45),
                     toggle("Wheel", "On-screen wheel", False, 0, -10),
                     button("OK", "OK", "ChooseCar.SettingOkClick", 0, -100, [200, 56], "BigButton"),
                     button("More", "Screen, sound, controls", "ChooseCar.MoreSettingsClick", 0, -160, [300, 44])]
    menu = obj("Menu", components=[
        comp("ChooseCar", {"panelControl": "Menu/PanelControl", "label": "Menu/Loading/Label",
                           "accellerationCheck": "Menu/PanelSetting/Tilt", "steerButtonCheck": "Menu/PanelSetting/Wheel",
                           "panelSetting": "Menu/PanelSetting", "quitButton": "Menu/PanelControl/Quit",
                           "skin": SKIN}),
        comp("RaceChoicePanel", {"trackLabel": "Menu/PanelControl/TrackValue", "typeLabel": "Menu/PanelControl/TypeValue",
                                 "lapsLabel": "Menu/PanelControl/LapsValue", "typePicture": "Menu/PanelControl/TypePicture",
                                 "freeDriveButton": "Menu/PanelControl/FreeDrive"}),
    ], children=[
        panel("PanelControl", anchor=[0.73, 0.56], size=[400, 480], style="Panel", children=menu_rows),
        panel("PanelSetting", anchor=[0.73, 0.56], size=[400, 400], style="Panel", children=settings_rows),
        panel("Loading", anchor=[0.5, 0.5], children=[text("Label", "", 0, 0, [400, 60], "Heading")]),
    ])
    objects = [
        obj("_MasterCenter", components=[comp("MasterCenter_IOS")]),
    ] + stage([0, 2.4, -10.5], 8) + [
        show_car("ShowCar", "car_muscle", [-2.1, 0, 0], 140),
        obj("_StartScreen", components=[comp("StartScreen", {
            "UIObject": "Menu", "SprintRace": "textures/menu/race_sprint", "CircuitRace": "textures/menu/race_circuit",
            "TimeTrialRace": "textures/menu/race_time_attack", "KnockOutRace": "textures/menu/race_knockout",
            "SpeedTrapRace": "textures/menu/race_speed_trap"})]),
        panel("Title", anchor=[0.27, 0.1], children=[
            text("Name", "VANTOR RACING", 0, 0, [900, 80], "Title"),
            text("Tagline", "arcade street racing", 0, -48, [900, 30], "Tagline")]),
        menu,
    ]
    return {"objects": objects}


def car_screen():
    cars = [show_car("Car%d" % (i + 1), template, [(i - 1) * 4.4, 0, 0], 150, collider="Vehicle-%d" % (i + 1))
            for i, template in enumerate(PLAYER_CARS)]
    names = ["HATCH", "SPORTS", "MUSCLE"]
    labels = [text("Name%d" % (i + 1), names[i], (i - 1) * 330, 0, [260, 36], "Heading") for i in range(3)]
    # A strip of chevrons scrolling sideways on the floor between the cars and the start button.
    strip = obj("ArrowStrip", position=[0, 0.02, -4.6], scale=[1.4, 1, 0.07], components=[
        comp("MeshFilter", {"mesh": "primitive:plane"}),
        comp("MeshRenderer", {"materials": [CHEVRONS], "castShadows": False, "receiveShadows": False}),
        comp("ArrowPanelAnimation", {"AnimationSpeed": 0.5})])
    objects = stage([0, 3.6, -13.5], 10, [comp("FreeflightCamera")]) + cars + [strip] + [
        obj("_MenuController", components=[comp("MenuController", {
            "vehicle1": "Car1", "vehicle2": "Car2", "vehicle3": "Car3", "PanelControl": "PanelControl",
            "labelLoading": "PanelControl/Loading", "PlayButton": "PanelControl/Start"})]),
        panel("Title", anchor=[0.5, 0.09], children=[
            text("Name", "CHOOSE YOUR CAR", 0, 0, [900, 70], "Title"),
            text("Hint", "click a car to pick it", 0, -44, [900, 30], "Tagline")]),
        panel("Names", anchor=[0.5, 0.7], children=labels),
        panel("PanelControl", anchor=[0.5, 0.88], children=[
            button("Start", "START", "MenuController.StartGame", 0, 0, [300, 64], "BigButton"),
            text("Loading", "", 0, 0, [400, 60], "Heading")]),
    ]
    return {"objects": objects}


def state(background, colour="#FFFFFF"):
    return {"backgroundColor": background, "textColor": colour}


def skin():
    def shade(c, f):
        return [min(1.0, c[0] * f), min(1.0, c[1] * f), min(1.0, c[2] * f), c[3]]
    plain = [0.16, 0.19, 0.26, 0.92]
    styles = {
        "Title": {"fontSize": 54, "fontStyle": "Bold", "alignment": "MiddleCenter", "normal": {"textColor": GOLD}},
        "Tagline": {"fontSize": 20, "alignment": "MiddleCenter", "normal": {"textColor": "#C9D3E6"}},
        "Heading": {"fontSize": 28, "fontStyle": "Bold", "alignment": "MiddleCenter", "normal": {"textColor": "#FFFFFF"}},
        "Caption": {"fontSize": 15, "fontStyle": "Bold", "alignment": "MiddleCenter", "normal": {"textColor": "#A9B4C6"}},
        "Value": {"fontSize": 22, "fontStyle": "Bold", "alignment": "MiddleCenter",
                  "normal": state([0.03, 0.05, 0.1, 0.8], GOLD)},
        "Icon": {"normal": {"backgroundColor": [0, 0, 0, 0]}},
        "Panel": {"normal": {"backgroundColor": [0.03, 0.05, 0.11, 0.78]}},
        "label": {"fontSize": 20, "alignment": "MiddleCenter", "normal": {"textColor": "#FFFFFF"}},
        "button": {"fontSize": 20, "fontStyle": "Bold", "alignment": "MiddleCenter",
                   "normal": state(plain), "hover": state(shade(plain, 1.5)), "active": state(shade(plain, 0.7))},
        "Small": {"fontSize": 15, "fontStyle": "Bold", "alignment": "MiddleCenter",
                  "normal": state(plain, "#C9D3E6"), "hover": state(shade(plain, 1.5)), "active": state(shade(plain, 0.7))},
        "Arrow": {"fontSize": 26, "fontStyle": "Bold", "alignment": "MiddleCenter",
                  "normal": state(ORANGE), "hover": state(shade(ORANGE, 1.15)), "active": state(shade(ORANGE, 0.75))},
        "BigButton": {"fontSize": 30, "fontStyle": "Bold", "alignment": "MiddleCenter",
                      "normal": state(ORANGE), "hover": state(shade(ORANGE, 1.15)), "active": state(shade(ORANGE, 0.75))},
        "toggle": {"fontSize": 20, "alignment": "MiddleLeft", "padding": [40, 8, 4, 4],
                   "normal": state(plain, "#C9D3E6"), "hover": state(shade(plain, 1.5)), "active": state(ORANGE)},
        "textField": {"fontSize": 24, "normal": state([0.03, 0.05, 0.1, 0.85]), "hover": state([0.1, 0.12, 0.2, 0.9]),
                      "active": state([0.1, 0.12, 0.2, 0.9])},
        "window": {"fontSize": 22, "fontStyle": "Bold", "alignment": "UpperCenter", "padding": [10, 10, 30, 10],
                   "normal": state([0.03, 0.05, 0.11, 0.94], GOLD)},
    }
    return {"styles": styles}


def pause_skin():
    """Dark buttons that the pause menu tints with its yellow, orange under the pointer."""
    dark = [0.08, 0.1, 0.16, 0.94]
    big = {"fontSize": 30, "fontStyle": "Bold", "alignment": "MiddleCenter", 
           "normal": state(dark), "hover": state([0.93, 0.42, 0.08, 0.95]), "active": state([0.7, 0.32, 0.06, 0.95])}
    return {"styles": {
        "PauseMenuWindow": {"normal": {"backgroundColor": [0.0, 0.0, 0.0, 0.62]}},
        "BigButton": big,
        "button": dict(big, fontSize=22),
        "label": {"fontSize": 22, "fontStyle": "Bold", "alignment": "MiddleCenter", "normal": {"textColor": "#FFFFFF"}},
        "horizontalSlider": {"fixedHeight": 12, "normal": state([0.2, 0.22, 0.3, 0.9])},
        "horizontalSliderThumb": {"fixedWidth": 18, "fixedHeight": 24, "normal": state([0.93, 0.42, 0.08, 1.0])},
    }}


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="write nothing; fail when a built file differs")
    parser.add_argument("--resources", default=RESOURCES, help="resource folder to write into")
    args = parser.parse_args(argv)
    out = output.Writer(args.resources, check=args.check)
    out.text(FLOOR + ".json", material_json("Diffuse", [0.24, 0.26, 0.31], None, None))
    out.data("textures/menu/chevrons.png", textures.png_bytes(64, 32, chevron))
    hud_icons.write(out, textures.png_bytes)
    out.text(CHEVRONS + ".json", material_json("Transparent", [1, 1, 1], "textures/menu/chevrons", [10, 1]))
    out.text(SKIN + ".json", json.dumps(skin(), indent=1) + "\n")
    out.text(PAUSE_SKIN + ".json", json.dumps(pause_skin(), indent=1) + "\n")
    out.text("scenes/start_screen.json", json.dumps(start_screen(), indent=1) + "\n")
    out.text("scenes/car_screen.json", json.dumps(car_screen(), indent=1) + "\n")
    return out.finish()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
