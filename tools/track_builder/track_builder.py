#!/usr/bin/env python3
"""Builds a race scene from a track description (resources/tracks/*.json): the road and its
scenery as OBJ meshes, their materials, and the scene file with the race's containers, the race
manager, the camera and the sun. docs/tracks.md describes the description and what comes out.

    python3 tools/track_builder/track_builder.py resources/tracks/demo_circuit.json
    python3 tools/track_builder/track_builder.py --all          # every description
    python3 tools/track_builder/track_builder.py --all --check  # fail if a built file is stale
"""

import argparse
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import centreline  # noqa: E402
import hud_images  # noqa: E402
import materials  # noqa: E402
import output  # noqa: E402
import race_layout  # noqa: E402
import road  # noqa: E402
import scenery  # noqa: E402
import surface_fx  # noqa: E402
import terrain  # noqa: E402
from geometry import MeshBuilder  # noqa: E402
from scene_objects import comp, mesh_components, obj, r, trigger_box, vec  # noqa: E402
from speed import Profile  # noqa: E402

REPO = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
RESOURCES = os.path.join(REPO, "resources")
TRIGGER_LAYER = "Ignore Raycast"  # the drivers' and wheels' ray casts pass through it


def build(description, out):
    """Builds one track into OUT (an output.Writer); returns the figures it reports."""
    name = description["name"]
    key = description["assets"]
    closed = bool(description.get("closed", False))
    samples, total = centreline.sample(description)
    physics = description.get("physics", {})
    grip = physics.get("grip", 10.0)
    braking = physics.get("braking", 8.0)
    accel = physics.get("accel", 5.0)
    top = physics.get("topSpeed", 220.0)
    profile = Profile(samples, total, closed, grip, braking, accel, top)
    ai = description.get("drivers", {})
    ai_profile = Profile(samples, total, closed, grip * ai.get("gripShare", 0.85), braking * ai.get("brakingShare", 0.8),
                         accel, top)
    layout = race_layout.Layout(samples, total, closed, description, profile, ai_profile)

    mesh_dir = "meshes/tracks/" + key
    meshes = {}

    def add_mesh(mesh):
        if mesh.triangle_count() == 0:
            return None
        meshes[mesh.name] = mesh
        out.text(mesh_dir + "/" + mesh.name + ".obj", mesh.obj_text())
        return mesh_dir + "/" + mesh.name

    # Road.
    road.mark_kerbs(samples, total, closed)
    ribbon = centreline.thinned(samples, closed)
    grid_marks = [(slot_point(layout, slot), slot["yaw"], 1.2) for slot in layout.grid]
    start_line = MeshBuilder("start_line")
    for line_s in ([layout.finish_s] if closed else [layout.start_s, layout.finish_s]):
        start_line.merge(road.start_line(lambda ds: layout.at(line_s + ds)[2]))
    parts = [
        ("Asphalt", road.asphalt(ribbon, total, closed), "asphalt", "Road", True),
        ("Lines", road.lines(ribbon, total, closed, grid_marks), "line_white", "Road", False),
        ("StartLine", start_line, "start_line", "Road", False),
        ("Kerbs", road.kerbs(ribbon, total, closed), "kerb", "Road", True),
        ("Barriers", road.barriers(ribbon, total, closed), "barrier", "OBSTACLE", False),
    ]
    # The ground and verges: a terrain painted with asphalt, grass and dirt. Then trees, props.
    nearest = scenery.NearestSample(samples)
    ground = terrain.Terrain(samples, total, closed, nearest, description.get("hills", 5.0), description.get("seed", 1))
    ground.write(out, "terrains/" + key)
    grid = ground.grid()
    prop_meshes = {k: MeshBuilder(k) for k in ("stand_seats", "stand_roof", "gantry_frame", "hoarding", "tyres")}
    keep_clear = build_props(description.get("props", []), layout, prop_meshes)
    foliage, trunks = scenery.trees(samples, nearest, grid, description.get("trees", 200), description.get("seed", 1) + 5,
                                    keep_clear)
    scenery_children = [obj("Terrain", layer="Terrain", position=ground.position(),
                            components=ground.scene_components("terrains/" + key))]
    parts += [
        ("TreeFoliage", foliage, "foliage", "Default", False),
        ("TreeTrunks", trunks, "bark", "Default", False),
        ("StandSeats", prop_meshes["stand_seats"], "grandstand", "Default", False),
        ("StandRoof", prop_meshes["stand_roof"], "roof", "Default", False),
        ("GantryFrame", prop_meshes["gantry_frame"], "gantry", "Default", False),
        ("Hoardings", prop_meshes["hoarding"], "hoarding", "Default", False),
        ("TyreStacks", prop_meshes["tyres"], "tyre_wall", "Default", False),
    ]
    for obj_name, mesh, material, layer, collider in parts:
        asset = add_mesh(mesh)
        if asset is None:
            continue
        scenery_children.append(obj(obj_name, layer=layer,
                                    components=mesh_components(asset, "materials/track/" + material, collider=collider,
                                                               shadows=obj_name not in ("Lines", "StartLine"))))

    scenery_children.append(barrier_colliders(ribbon, closed))

    # The skid marks, dust and smoke, and what each ground does to a car (surface_fx.py).
    surface_objects = surface_fx.objects()
    finish_point, _, _ = layout.at(layout.finish_s)
    minimap = hud_images.minimap(out, "map_" + key, samples, closed, finish_point)
    scene = {"objects": [
        race_manager_object(description, layout, minimap, "textures/hud/map_" + key),
        camera_object(description, layout),
        sun_object(description),
        track_object(layout, closed),
        touch_manager_object(),
        *surface_objects,
        obj("Scenery", children=scenery_children),
        minimap_helper_object(minimap),
        start_lights_object(layout),
        obstacles_object(description.get("obstacles", []), layout),
        crash_menu_object(),
        # Last, so that every object before it keeps its place in the scene.
        racing_line_object(layout, closed, add_mesh(road.racing_line(ribbon, total, closed))),
    ]}
    out.text(description["scene"], json.dumps(scene, indent=1) + "\n")
    if "freeDrive" in description:
        free = description["freeDrive"]
        cars = free_drive_cars(free["cars"], layout)
        free_scene = {"objects": [
            free_drive_manager_object(cars),
            camera_object(description, layout, cars[0]["name"] + "/_CameraTarget"),
            sun_object(description),
            obj("Track", children=[waypoint_container(layout, closed)]),
            touch_manager_object(),
            *surface_objects,
        ] + cars + [obj("Scenery", children=scenery_children)]}
        out.text(free["scene"], json.dumps(free_scene, indent=1) + "\n")
    triangles = sum(m.triangle_count() for m in meshes.values())
    return {
        "name": name,
        "length_m": round(total if closed else layout.finish_s - layout.start_s),
        "road_m": round(total),
        "waypoints": len(layout.waypoints),
        "zones": sum(1 for w in layout.waypoints if w["zone"]),
        "reference_lap_s": round(profile.lap_time if closed else profile.time_between(0.0, layout.finish_s), 1),
        "ai_reference_s": round(ai_profile.lap_time if closed else ai_profile.time_between(0.0, layout.finish_s), 1),
        "top_kmh": round(profile.top_kmh()),
        "slowest_corner_kmh": round(min(profile.corner) * 3.6),
        "checkpoints": [(c["time"], c["bonus"], round(c["stretch"], 1)) for c in layout.checkpoints],
        "climb_m": round(max(s.p[1] for s in samples) - min(s.p[1] for s in samples), 1),
        "triangles": triangles,
        "terrain_triangles": ground.triangle_count(),
        "mesh_triangles": {k: m.triangle_count() for k, m in meshes.items()},
    }


def barrier_colliders(ribbon, closed):
    """The barriers' box colliders (road.barrier_boxes), on the obstacle layer like the rails."""
    boxes = [obj(str(k + 1), layer="OBSTACLE", position=p, rotation=rot,
                 components=[comp("BoxCollider", {"size": vec(size)})])
             for k, (p, rot, size) in enumerate(road.barrier_boxes(ribbon, closed))]
    return obj("BarrierColliders", layer="OBSTACLE", children=boxes)


def slot_point(layout, slot):
    p, _, _ = layout.at(slot["s"] + 2.6, slot["u"])
    return p


def build_props(entries, layout, meshes):
    """Places the described props; returns a test for spots the trees must leave free."""
    taken = []  # (x, z, radius)

    def behind_barrier(s, side, extra):
        q = layout.at(s)[2]
        u = road.barrier_offset(q, side) + side * extra
        return layout.at(s, u)

    for e in entries:
        kind = e["type"]
        side = -1 if e.get("side", "left") == "left" else 1
        if kind == "gantry":
            at = {"finish": layout.finish_s, "start": layout.start_s}[e.get("at", "finish")]
            q = layout.at(at)[2]
            left, yaw, _ = layout.at(at, -(q.w + 1.8))
            right, _, _ = layout.at(at, q.w + 1.8)
            scenery.gantry(meshes["gantry_frame"], meshes["hoarding"], left, right, yaw, 6.0)
        elif kind == "grandstand":
            s = e["at"] * layout.total if layout.closed else layout.start_s + e["at"] * (layout.finish_s - layout.start_s)
            p, yaw, _ = behind_barrier(s, side, 3.0)
            facing = yaw - 90.0 if side > 0 else yaw + 90.0  # spectators look at the road
            scenery.grandstand(meshes["stand_seats"], meshes["stand_roof"], p, facing, e.get("length", 50.0),
                               e.get("rows", 8))
            taken.append((p[0], p[2], e.get("length", 50.0) * 0.6 + 12.0))
        elif kind == "hoardings":
            s0, s1 = (e["from"], e["to"])
            span = layout.total if layout.closed else layout.finish_s - layout.start_s
            base = 0.0 if layout.closed else layout.start_s
            s = base + s0 * span
            while s < base + s1 * span:
                p, yaw, _ = behind_barrier(s, side, 1.5)
                scenery.hoarding(meshes["hoarding"], meshes["gantry_frame"], p, yaw + 90.0, 6.0)
                s += e.get("every", 24.0)
        elif kind == "tyres":
            s = e["at"] * layout.total if layout.closed else layout.start_s + e["at"] * (layout.finish_s - layout.start_s)
            for k in range(e.get("rows", 3)):
                p, yaw, _ = behind_barrier(s + k * 6.0, side, 0.6)
                scenery.tyre_stack(meshes["tyres"], p, 5, yaw + 90.0)
        else:
            raise ValueError("unknown prop type \"%s\"" % kind)

    def keep_clear(x, z):
        return any((x - tx) ** 2 + (z - tz) ** 2 < tr * tr for tx, tz, tr in taken)

    return keep_clear


def obstacles_object(entries, layout):
    """Cones on the verge, tagged "OBSTACLE" so that the player's hits count towards the crash.
    They stand 2.5 m outside the road edge, clear of the racing line, in the default layer, which
    the drivers' sensors do not look at."""
    cones = []
    for e in entries:
        side = -1 if e.get("side", "left") == "left" else 1
        s = e["at"] * layout.total if layout.closed else layout.start_s + e["at"] * (layout.finish_s - layout.start_s)
        for k in range(e.get("count", 4)):
            q = layout.at(s + k * 5.0)[2]
            p, yaw, _ = layout.at(s + k * 5.0, side * (q.w + 2.5))
            cones.append(obj("Cone%d" % (len(cones) + 1), tag="OBSTACLE", position=p, rotation=(0.0, r(yaw, 2), 0.0),
                             components=[comp("BoxCollider", {"center": [0, 0.4, 0], "size": [0.5, 0.8, 0.5]})],
                             children=[obj("Model", position=(0.0, 0.4, 0.0), scale=(0.5, 0.4, 0.5), components=[
                                 comp("MeshFilter", {"mesh": "primitive:cylinder"}),
                                 comp("MeshRenderer", {"materials": ["materials/track/cone"]})])]))
    return obj("Obstacles", children=cones)


# The crash menu's buttons: (object name, text, operation of CrashedMenuManager, [x, y] from the
# panel's centre in pixels, y up).
CRASH_BUTTONS = (
    ("Replay", "Replay", "ReplayClick", (-110, 10)),
    ("MainMenu", "Main Menu", "MainMenuClick", (110, 10)),
    ("MoreGames", "More Games", "MoreGamesClick", (-165, -60)),
    ("Rate", "Rate", "RateGameClick", (-55, -60)),
    ("Leaderboard", "Leaderboard", "LeaderBoardClick", (55, -60)),
    ("Share", "Share", "ShareSocial", (165, -60)),
    ("Like", "Like", "LikePage", (0, -115)),
)


def crash_menu_object():
    """The crash menu, outside "_RaceManager" (switched off on a crash) and off until a crash."""
    buttons = [obj("Title", position=(0, 90, 0), components=[comp("UIText", {"text": "CRASHED!", "size": [400, 60],
                                                                              "style": "Title"})])]
    for name, text, action, (x, y) in CRASH_BUTTONS:
        big = action in ("ReplayClick", "MainMenuClick")
        buttons.append(obj(name, position=(x, y, 0), components=[comp("UIButton", {
            "text": text, "onClick": "CrashedMenuManager." + action, "size": [200, 56] if big else [104, 40],
            "style": "BigButton" if big else "Small"})]))
    return obj("_CrashMenu", components=[comp("CrashedMenuManager", {"panelCrashedMenu": "_CrashMenu/Panel"})],
               children=[obj("Panel", components=[comp("UIPanel", {"skin": "skins/menu", "style": "Panel",
                                                                   "size": [460, 300]})], children=buttons)])


def race_manager_object(description, layout, minimap, map_texture):
    race = description.get("race", {})
    cars = description["cars"]
    fields = {
        "Waypoints": "Track/Waypoints",
        "SpawnPoints": "Track/SpawnPoints",
        "CheckPoints": "Track/CheckPoints",
        "StartPoint": "Track/StartLine",
        "FinishPoint": "Track/FinishLine",
        "RaceType": race.get("type", "Sprint"),
        "RaceLaps": race.get("laps", 1),
        "RacePlayers": race.get("players", 6),
        # Marks that the player takes part; the car itself comes from the store below.
        "HumanRacerPrefab": cars["player"][-1],
        "AIRacerPrefab": cars["ai"],
        "DistancePointDensity": max(50, len(layout.waypoints)),
    }
    # Race_UI is the desktop's HUD; on a phone RaceUIMobileSample (which the engine also tells about
    # the final crash) takes over as the manager's HUD and switches Race_UI off.
    return obj("_RaceManager", components=[
        comp("Race_Manager", fields),
        # The player's race choice of the menu (race type, laps), applied before the race is set up.
        comp("ChosenRace"),
        comp("Race_UI", {"UISkin": "skins/race_hud", "StartRedTexture": "textures/hud/start_red",
                         "StartYellowTexture": "textures/hud/start_yellow", "StartGreenTexture": "textures/hud/start_green",
                         "StartBlankTexture": "textures/hud/start_blank", "WrongWayTexture": "textures/hud/wrong_way"}),
        # Retry and Continue under the standard HUD's results.
        comp("RaceEndChoice", {"skin": "skins/menu"}),
        comp("RaceUIMobileSample", {"UISkin": "skins/race_hud_mobile", "StartRedTexture": "textures/hud/start_red",
                                    "StartYellowTexture": "textures/hud/start_yellow",
                                    "StartGreenTexture": "textures/hud/start_green",
                                    "StartBlankTexture": "textures/hud/start_blank",
                                    "WrongWayTexture": "textures/hud/wrong_way",
                                    "uiControls": TOUCH_MANAGER, "gameCrashedUI": "_CrashMenu/Panel",
                                    # Painted by menu_builder.py (hud_icons.py).
                                    "UI_Rival": "textures/hud/icon_position", "UI_Lap": "textures/hud/icon_lap",
                                    "UI_Speed": "textures/hud/icon_speed", "UI_Time": "textures/hud/icon_time",
                                    "_1stPlaceImage": "textures/hud/place_1", "_2ndPlaceImage": "textures/hud/place_2",
                                    "_3rdPlaceImage": "textures/hud/place_3", "likeIcon": "textures/hud/icon_like",
                                    "shareSocialIcon": "textures/hud/icon_share",
                                    "LeaderBoardIon": "textures/hud/icon_leaderboard"}),
        # Switches the HUD's race-type windows and says during the countdown how this race is won.
        comp("RaceTypeInfo", {"UISkin": "skins/race_hud"}),
        comp("Race_Progress", PROGRESS_BAR),
        comp("Race_MiniMap", {"MapBase": map_texture, "MapSize": minimap["size"], "MapPosition": [10, -10],
                              "PlayerIcon": HUD + "/map_player", "RivalIcons": [HUD + "/map_rival"],
                              "UISkin": "skins/race_hud", "DebugMode": False, "MapOffset1": minimap["MapOffset1"],
                              "MapOffset2": minimap["MapOffset2"], "MapOffsetTexture": HUD + "/map_marker"}),
        # The clips are synthesised at build time (tools/sound_synth).
        comp("Race_Audio", {"RaceCountDown": "sounds/countdown_beep", "RaceCheckpoint": "sounds/checkpoint",
                            "RaceStart": "sounds/race_start", "RaceWon": "sounds/race_won", "RaceLost": "sounds/race_lost",
                            "BackgroundMusic": ["sounds/music_1", "sounds/music_2", "sounds/music_3"]}),
        comp("Race_PrefabStore", {"HumanRacerPrefab": cars["player"], "HumanMobileRacerPrefab": cars["playerMobile"]}),
        comp("SplineInterpolator"),
        # Records the player's laps, keeps the best one per track and car, and shows it as a ghost.
        comp("Race_Ghost"),
        # Prints and writes the results when the race is over and ends a headless run.
        comp("RaceResultsReport"),
    ])


def free_drive_cars(templates, layout):
    """The free-drive cars on the first grid slots, the first one switched on."""
    cars = []
    # Named apart from the race's own objects, at the top of the scene as every car is.
    for i, name in enumerate(templates):
        slot = layout.grid[i % len(layout.grid)]
        cars.append({"template": name, "name": "Car%d" % (i + 1), "position": vec(slot["position"]),
                     "rotation": vec((0.0, r(slot["yaw"], 2), 0.0)), "active": i == 0})
    return cars


def free_drive_manager_object(cars):
    """Keeps one of the cars driven, switches between them and puts the car back on the road."""
    return obj("_FreeDriveManager", components=[comp("FreeDriveManager", {
        "Cars": [c["name"] for c in cars], "Waypoints": "Track/Waypoints"})])


HUD = hud_images.FOLDER
# The progress bar across the top of the screen, clear of the lap window (left), the placement
# window (right) and, below it, the checkpoint timer of a time attack.
PROGRESS_BAR = {
    "ControlRotation": "Horizontal", "ControlPlacement": "TopCenter", "ControlWidth": 420, "ControlHeight": 40,
    "ControlTopOffset": 2, "ProgressBarSize": 380, "ProgressBarBackground": HUD + "/progress_bar",
    "ProgressOffset": [20, 22], "PlayerCompleteForeground": HUD + "/progress_fill", "PlayerCompleteOffset": [20, 22],
    "StartPointIcon": HUD + "/progress_start", "StartPointOffset": [6, 12],
    "EndPointIcon": HUD + "/progress_finish", "EndPointOffset": [22, 12],
    "LapSeperatorIcon": HUD + "/progress_lap", "LapSeperatorOffset": [-1, 18],
    "RacerIcon": HUD + "/progress_player", "RivalIcon": HUD + "/progress_rival", "DestroyedIcon": HUD + "/progress_out",
    "PlayerIconsOffset": [0, 4], "UISkin": "skins/race_hud",
}


def minimap_helper_object(minimap):
    """The world points the minimap's two reference points stand for."""
    (x1, z1), (x2, z2) = minimap["world1"], minimap["world2"]
    return obj("_MiniMapHelper", children=[obj("_miniMap_OffsetPoint1", position=(x1, 0.0, z1)),
                                           obj("_miniMap_OffsetPoint2", position=(x2, 0.0, z2))])


START_LAMPS = (("Light3", -2.4, "red"), ("Light2", -0.8, "red"), ("Light1", 0.8, "red"), ("Light0", 2.4, "green"))


def start_lights_object(layout):
    """Four lamps in a row above the road ahead of the pole slot, each a point light with a lamp
    that shows while it is on: three red, counting down, and the green of the start."""
    pole = layout.grid[0]
    p, yaw, _ = layout.at(pole["s"] + 9.0, 0.0, 5.4)
    fields = {}
    lamps = []
    for field, u, colour in START_LAMPS:
        fields[field] = "StartLights/" + field
        rgb = [1.0, 0.12, 0.08] if colour == "red" else [0.15, 1.0, 0.3]
        lamps.append(obj(field, position=(u, 0.0, 0.0), components=[
            comp("Light", {"type": "Point", "color": rgb, "intensity": 2.5, "range": 18}),
        ], children=[obj("Lamp", scale=(0.55, 0.55, 0.2), components=[
            comp("MeshFilter", {"mesh": "primitive:sphere"}),
            comp("MeshRenderer", {"materials": ["materials/track/start_lamp_" + colour], "castShadows": False})])]))
    return obj("StartLights", position=p, rotation=(0.0, r(yaw, 2), 0.0), components=[comp("StartLights", fields)],
               children=lamps)


def camera_object(description, layout, target=None):
    """The game camera, placed behind and above the grid until the race camera takes over, with the
    checkpoint arrow; with TARGET (a scene path) it follows that node from the first frame and has
    no arrow."""
    sky = description.get("sky", {})
    back = layout.grid[-1]
    p, yaw, _ = layout.at(back["s"] - 14.0, 0.0, 5.0)
    arrow = obj("CheckpointArrow", position=(0.0, -1.1, 4.0), components=[
        comp("MeshFilter", {"mesh": "meshes/props/checkpoint_arrow"}),
        comp("MeshRenderer", {"materials": ["materials/track/arrow"], "castShadows": False, "receiveShadows": False}),
    ])
    # Only a race has checkpoints for the arrow to point at.
    children = [arrow] if target is None else []
    return obj("_GameCamera", tag="MainCamera", position=p, rotation=(12.0, r(yaw, 2), 0.0), components=[
        comp("Camera", {"fieldOfView": 60, "nearClipPlane": 0.3, "farClipPlane": 1500,
                        "skyTopColor": sky.get("top", [0.22, 0.42, 0.78]),
                        "skyHorizonColor": sky.get("horizon", [0.78, 0.86, 0.94])}),
        comp("AudioListener"),
        # A desktop runs as fast as the display's refresh allows: no frame-rate cap.
        comp("Race_Camera", {"LockFPSTo": 0, "target": target} if target else {"LockFPSTo": 0}),
        comp("PauseMenu", {"tapcraftManager": TOUCH_MANAGER, "skin": "skins/pause_menu"}),
        comp("ScreenFade"),
    ], children=children)


# The on-screen controls of the kit touch manager for a 960 x 640 screen (the manager scales the
# sizes to the real one): (item field, object name, [x, y] screen fractions from the bottom-left,
# [width, height] pixels, button fields, shown; an item without a field is read by name). The pedals sit under the right thumb, the wheel
# and the two shift buttons under the left, clear of the race HUD's panels in the top corners;
# pause, reset, mirror and camera make a row at the top centre. The steer buttons only steer when
# neither tilt nor the wheel does, which the phone cars never ask for, so they stay hidden.
TOUCH_BUTTONS = (
    ("Throttle", "Throttle", (0.84, 0.08), (100, 200), None, True),
    ("Brake", "Brake", (0.616, 0.08), (150, 100), None, True),
    ("SteerLeft", "SteerLeft", (0.07, 0.08), (100, 200), None, False),
    ("SteerRight", "SteerRight", (0.163, 0.08), (100, 200), None, False),
    ("ShiftDown", "ShiftDown", (0.02, 0.41), (130, 65), None, True),
    ("ShiftUp", "ShiftUp", (0.16, 0.41), (130, 65), None, True),
    ("PauseButton", "Pause", (0.34, 0.86), (80, 80), {"OneShot": True}, True),
    ("ResetButton", "Reset", (0.43, 0.86), (80, 80), {"OneShot": True}, True),
    ("MirrorButton", "Mirror", (0.52, 0.86), (80, 80), None, True),
    ("CameraButton", "Camera", (0.61, 0.86), (80, 80), {"OneShot": True}, True),
    (None, "Nitro", (0.84, 0.43), (100, 80), None, True),  # not the manager's: the car's nitro finds it
)
# The images of the items that are not the manager's (it draws its own for the others).
TOUCH_IMAGES = {"Nitro": "textures/hud/nitro_button"}
TOUCH_MANAGER = "_VtrTapcraftManager"
WHEEL_AT = (0.05, 0.06)  # the wheel's own placement: x of the free width, y of the free height


def touch_manager_object():
    """The kit touch manager with its items; the phone controller finds it by name and switches the
    wheel on or off by the player's steering choice."""
    fields = {"Wheel": TOUCH_MANAGER + "/Wheel"}
    children = [obj("Wheel", position=(WHEEL_AT[0], WHEEL_AT[1], 0.0), components=[comp("VtrTouchWheel")])]
    for field, name, at, size, button, shown in TOUCH_BUTTONS:
        if field:
            fields[field] = TOUCH_MANAGER + "/" + name
        children.append(obj(name, position=(at[0], at[1], 0.0), active=None if shown else False, components=[
            comp("ScreenTexture", dict({"pixelInset": [0, 0, size[0], size[1]]},
                                       **({"texture": TOUCH_IMAGES[name]} if name in TOUCH_IMAGES else {}))),
            comp("VtrTouchButton", button)]))
    return obj(TOUCH_MANAGER, components=[comp("VtrTapcraftManager", fields)], children=children)


def sun_object(description):
    sun = description.get("sun", {})
    return obj("Sun", rotation=sun.get("rotation", [48.0, 135.0, 0.0]), components=[
        comp("Light", {"type": "Directional", "color": sun.get("color", [1.0, 0.96, 0.88]),
                       "intensity": sun.get("intensity", 1.1), "shadows": True}),
    ])


def waypoint_container(layout, closed):
    waypoints = []
    for i, w in enumerate(layout.waypoints):
        fields = {"LeftWide": r(w["half"], 2), "RightWide": r(w["half"], 2)}
        if w["zone"]:
            fields["SoftBrakeSpeed"] = w["zone"][0]
            fields["HardBrakeSpeed"] = max(w["zone"][1], w["zone"][0] + 10)
        waypoints.append(obj(str(i + 1), position=w["position"], rotation=(0.0, r(w["yaw"], 2), 0.0),
                             components=[comp("WayPointItem", fields)]))
    return obj("Waypoints", components=[comp("WayPointManager", {"CloseSpline": closed}), comp("SplineInterpolator")],
               children=waypoints)


def racing_line_object(layout, closed, mesh):
    """The racing line: the ribbon MESH laid along the road here, shown on the "RacingLine" button;
    its nodes stand on the waypoints (0.5 m above the road, so that each sample's 1 m downward cast
    finds the road when the line is rebuilt from the debug overlay)."""
    nodes = [obj(str(i + 1), position=w["position"], components=[comp("RacingLineItem")])
             for i, w in enumerate(layout.waypoints)]
    return obj("RacingLine", components=[
        comp("RacingLineManager", {"ClosedRacingLine": closed, "StickToGround": True}),
        comp("SplineInterpolator"),
        comp("MeshFilter", {"mesh": mesh}),
        comp("MeshRenderer", {"materials": ["materials/track/racing_line"], "castShadows": False,
                              "receiveShadows": False}, enabled=False),
    ], children=nodes)


def track_object(layout, closed):
    spawns = [obj(str(i + 1), position=g["position"], rotation=(0.0, r(g["yaw"], 2), 0.0),
                  components=[comp("SpawnPointItem")]) for i, g in enumerate(layout.grid)]
    checkpoints = []
    for i, c in enumerate(layout.checkpoints):
        fields = {"CheckpointBonus": c["bonus"]}
        if i == 0:
            fields["CheckpointTime"] = c["time"]
        checkpoints.append(obj(str(i + 1), tag="CheckPoint", layer=TRIGGER_LAYER, position=c["position"],
                               rotation=(0.0, r(c["yaw"], 2), 0.0), components=[
                                   comp("CheckPointItem", fields),
                                   trigger_box(c["width"], race_layout.TRIGGER_HEIGHT, race_layout.TRIGGER_DEPTH)]))

    def line(name, s, item):
        t = layout.trigger(s)
        return obj(name, layer=TRIGGER_LAYER, position=t["position"], rotation=(0.0, r(t["yaw"], 2), 0.0),
                   components=[comp(item), trigger_box(t["width"], race_layout.TRIGGER_HEIGHT, race_layout.TRIGGER_DEPTH)])

    return obj("Track", children=[
        waypoint_container(layout, closed),
        obj("SpawnPoints", components=[comp("SpawnPointManager")], children=spawns),
        obj("CheckPoints", components=[comp("CheckPointManager")], children=checkpoints),
        line("StartLine", layout.start_s, "StartPointItem"),
        line("FinishLine", layout.finish_s, "FinishPointItem"),
    ])


def arrow_mesh():
    """The checkpoint arrow: a flat chevron 0.8 m long pointing along +Z, with some thickness."""
    mesh = MeshBuilder("checkpoint_arrow")
    outline = [(0.0, 0.4), (0.35, -0.05), (0.14, -0.05), (0.14, -0.4), (-0.14, -0.4), (-0.14, -0.05), (-0.35, -0.05)]
    top, bottom = 0.04, -0.04
    centre_top = mesh.vertex((0.0, top, 0.0), (0.0, 1.0, 0.0), (0.5, 0.5))
    ring = [mesh.vertex((x, top, z), (0.0, 1.0, 0.0), (0.5, 0.5)) for x, z in outline]
    for i in range(len(ring)):
        mesh.triangle(centre_top, ring[i], ring[(i + 1) % len(ring)])
    for i in range(len(outline)):
        x0, z0 = outline[i]
        x1, z1 = outline[(i + 1) % len(outline)]
        mesh.flat_quad((x0, bottom, z0), (x0, top, z0), (x1, top, z1), (x1, bottom, z1))
    return mesh


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("descriptions", nargs="*", help="track description files")
    parser.add_argument("--all", action="store_true", help="build every resources/tracks/*.json")
    parser.add_argument("--check", action="store_true", help="write nothing; fail when a built file differs")
    parser.add_argument("--resources", default=RESOURCES, help="resource folder to write into")
    args = parser.parse_args(argv)
    files = list(args.descriptions)
    if args.all:
        folder = os.path.join(args.resources, "tracks")
        files += sorted(os.path.join(folder, f) for f in os.listdir(folder) if f.endswith(".json"))
    if not files:
        parser.error("name a description or use --all")
    out = output.Writer(args.resources, check=args.check)
    materials.write_shared(out)
    hud_images.paint_all(out)
    out.text("meshes/props/checkpoint_arrow.obj", arrow_mesh().obj_text())
    for path in files:
        with open(path, encoding="utf-8") as f:
            description = json.load(f)
        try:
            figures = build(description, out)
        except (KeyError, ValueError) as error:
            print("%s: %s" % (path, error), file=sys.stderr)
            return 1
        print(json.dumps(figures))
    return out.finish()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
