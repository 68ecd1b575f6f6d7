// The race's overlays beside the HUD on the recording GUI: the progress bar, the minimap, the
// start lights and the racer tags, each in a small race scene whose race manager the test plays.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/base/log.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/math/quaternion.h"
#include "presentation/race_minimap.h"
#include "presentation/race_progress.h"
#include "presentation/start_lights.h"
#include "tests/presentation/hud_scene_support.h"

namespace vtr::test {
namespace {

using nlohmann::json;

// Runs the race overlays in small scenes built from JSON and checks the rectangles, corners and
// textures that the recording GUI noted. A test writes the race state straight into the manager's
// fields and racer list, runs a frame and then reads the recorder. For the minimap and the start
// lights the manager component is switched off, so the state comes from the test alone. Expected
// positions are worked out by hand for a screen 960 wide and 640 high, with y counted downwards.
const std::string kHud = "textures/hud/";

// The results point at the recorder's own items and keep their drawing order. Fetch them again
// after each frame instead of holding on to them.
std::vector<const GuiRecordedItem*> WithTexture(GuiRecorder& recorder, const std::string& name) {
    std::vector<const GuiRecordedItem*> found;
    for (const GuiRecordedItem& item : recorder.Items()) {
        if (item.texture == name) found.push_back(&item);
    }
    return found;
}

// Comparing the whole list of left edges checks the number of icons, their places and their
// drawing order in one go.
std::vector<float> Lefts(const std::vector<const GuiRecordedItem*>& items) {
    std::vector<float> x;
    for (const GuiRecordedItem* item : items) x.push_back(item->rect.x);
    return x;
}

// ---- Progress bar: 300 pixels along the top, its group 420 wide at x = (960 − 420) / 2 = 270.
const json kProgress = {{"ControlPlacement", "TopCenter"},
                        {"ControlWidth", 420},
                        {"ControlHeight", 40},
                        {"ControlTopOffset", 2},
                        {"ProgressBarSize", 300},
                        {"ProgressBarBackground", kHud + "progress_bar"},
                        {"ProgressOffset", {20, 22}},
                        {"PlayerCompleteForeground", kHud + "progress_fill"},
                        {"PlayerCompleteOffset", {20, 22}},
                        {"StartPointIcon", kHud + "progress_start"},
                        {"EndPointIcon", kHud + "progress_finish"},
                        {"LapSeperatorIcon", kHud + "progress_lap"},
                        {"LapSeperatorOffset", {-1, 18}},
                        {"RacerIcon", kHud + "progress_player"},
                        {"RivalIcon", kHud + "progress_rival"},
                        {"DestroyedIcon", kHud + "progress_out"},
                        {"PlayerIconsOffset", {0, 4}}};
// 270 is the group's left edge and 20 the x of ProgressOffset, so the bar starts at 290.
constexpr float kBarStart = 270.0f + 20.0f;  // screen x of the bar's start
constexpr float kPlayerHalf = 8.0f;          // the icons are centred: half of 16 and of 12 pixels
// The knocked-out icon is measured with this half too: at the start it is expected at 290 − 6 =
// 284, the player's at 290 − 8 = 282.
constexpr float kRivalHalf = 6.0f;

class ProgressBar : public HudScene {
protected:
    void SetUp() override {
        LoadRace("Race_Progress", kProgress);
        // With the three laps below, the race is 3000 long, so a pixel of the 300-pixel bar stands
        // for 10 units of distance.
        Manager().RaceLength = 1000.0f;
        Manager().RaceLaps = 3;
    }
};

// RacerDistance is the distance still to go, so an icon's place along the bar is (3000 −
// RacerDistance) / 10 pixels. 1500 to go gives 150.
TEST_F(ProgressBar, IconsBeforeTheStartMidRaceAndAfterFinishing) {
    Racer_Detail& player = AddRacer("Player", 3000.0f);
    player.IsPlayer = true;
    Racer_Detail& rival = AddRacer("Rival", 1500.0f);
    Racer_Detail& out = AddRacer("Out", 2250.0f);
    out.RacerDestroyed = true;
    // Both flags are set on purpose: being destroyed must win over being finished. Otherwise this
    // icon would jump to the bar's end instead of staying at (3000 − 2250) / 10 = 75 pixels.
    out.RacerFinished = true;
    // 300 more than the whole race, which puts the icon 30 pixels before the bar's start: the
    // place is not clamped to the bar.
    Racer_Detail& ahead = AddRacer("Far behind", 3300.0f);

    Frame();  // before the start every racer stands at the bar's start
    EXPECT_EQ(Lefts(WithTexture(Recorder(), kHud + "progress_player")),
              std::vector<float>{kBarStart - kPlayerHalf});
    // Two entries, for "Rival" and "Far behind". The knocked-out racer is drawn with its own
    // texture and must not appear here as well.
    EXPECT_EQ(Lefts(WithTexture(Recorder(), kHud + "progress_rival")),
              (std::vector<float>{kBarStart - kRivalHalf, kBarStart - kRivalHalf}));
    EXPECT_EQ(Lefts(WithTexture(Recorder(), kHud + "progress_out")),
              std::vector<float>{kBarStart - kRivalHalf});

    Manager().IsRaceStarted = true;
    player.RacerDistance = 2000.0f;  // a third of 3 km covered: 100 pixels
    Frame();
    EXPECT_EQ(Lefts(WithTexture(Recorder(), kHud + "progress_player")),
              std::vector<float>{kBarStart + 100.0f - kPlayerHalf});
    // The rival halfway, the knocked-out one a quarter along, the one with more than the race
    // distance still to go before the bar's start.
    EXPECT_EQ(Lefts(WithTexture(Recorder(), kHud + "progress_rival")),
              (std::vector<float>{kBarStart + 150.0f - kRivalHalf, kBarStart - 30.0f - kRivalHalf}));
    EXPECT_EQ(Lefts(WithTexture(Recorder(), kHud + "progress_out")),
              std::vector<float>{kBarStart + 75.0f - kRivalHalf});
    const auto fill = WithTexture(Recorder(), kHud + "progress_fill");
    ASSERT_EQ(fill.size(), 1u);
    // The fill is as long as the player's covered part and begins exactly at the bar's start,
    // without the half-icon shift.
    EXPECT_FLOAT_EQ(fill[0]->rect.width, 100.0f);
    EXPECT_FLOAT_EQ(fill[0]->rect.x, kBarStart);

    player.RacerFinished = true;
    rival.RacerFinished = true;
    (void)ahead;
    Frame();  // finished racers wait at the bar's end; the player's fill is no longer drawn
    EXPECT_EQ(Lefts(WithTexture(Recorder(), kHud + "progress_player")),
              std::vector<float>{kBarStart + 300.0f - kPlayerHalf});
    // The first entry is "Rival", which was added first. The second belongs to "Far behind", which
    // has not finished and so is not at the end.
    EXPECT_EQ(Lefts(WithTexture(Recorder(), kHud + "progress_rival")).front(),
              kBarStart + 300.0f - kRivalHalf);
    EXPECT_TRUE(WithTexture(Recorder(), kHud + "progress_fill").empty());
}

// A race of n laps has n − 1 separators, 300 / n pixels apart. The x of LapSeperatorOffset moves
// each one a pixel left: 290 + 100 − 1 = 389 and 290 + 200 − 1 = 489.
TEST_F(ProgressBar, ThreeLapsShowTwoSeparatorsAtOneAndTwoThirds) {
    Frame();
    EXPECT_EQ(Lefts(WithTexture(Recorder(), kHud + "progress_lap")),
              (std::vector<float>{kBarStart + 100.0f - 1.0f, kBarStart + 200.0f - 1.0f}));
    Manager().RaceLaps = 1;
    Frame();
    EXPECT_TRUE(WithTexture(Recorder(), kHud + "progress_lap").empty());
    // On the 300-pixel bar, separators a pixel apart are still drawn; closer ones would only
    // paint the bar over.
    Manager().RaceLaps = 300;
    Frame();
    EXPECT_EQ(WithTexture(Recorder(), kHud + "progress_lap").size(), 299u);
    // 300 / 301 is just under a pixel, so the separators are dropped altogether; at 300 laps the
    // gap is exactly 1 and 299 of them are drawn.
    Manager().RaceLaps = 301;
    Frame();
    EXPECT_TRUE(WithTexture(Recorder(), kHud + "progress_lap").empty());
}

TEST_F(ProgressBar, AnUprightBarRunsFromTheBottomUp) {
    Race_Progress& bar = *FindObjectOfType<Race_Progress>();
    bar.ControlRotation = eProgressRotation::Vertical;
    bar.ControlPlacement = eProgressPlacement::LeftBottom;
    bar.ControlLeftOffset = 10.0f;
    bar.ControlBottomOffset = 20.0f;
    // Leaves the 300-pixel bar its full length. The bar may be at most 20 pixels shorter than its
    // control, as the next test shows with 180 out of 200.
    bar.ControlHeight = 320.0f;
    bar.ProgressOffset = Vector2(0.0f, 0.0f);
    bar.PlayerIconsOffset = Vector2(4.0f, 0.0f);
    Racer_Detail& player = AddRacer("Player", 2000.0f);
    player.IsPlayer = true;
    Racer_Detail& rival = AddRacer("Rival", 3000.0f);
    Manager().IsRaceStarted = true;
    Frame();
    // The group's top at 640 − 320 − 20 = 300; the bar's 300 pixels run up from y = 300 + 300.
    const float bottom = 300.0f + 300.0f;
    const auto players = WithTexture(Recorder(), kHud + "progress_player");
    const auto rivals = WithTexture(Recorder(), kHud + "progress_rival");
    ASSERT_EQ(players.size(), 1u);
    ASSERT_EQ(rivals.size(), 1u);
    // 2000 of 3000 still to go means 100 pixels covered, so y is 600 − 100 = 500. Unlike on the
    // lying bar, no half icon is taken off along the bar.
    EXPECT_FLOAT_EQ(players[0]->rect.y, bottom - 100.0f) << "a third of the race covered";
    EXPECT_FLOAT_EQ(rivals[0]->rect.y, bottom) << "not moved yet";
    // ControlLeftOffset 10 plus the 4 of PlayerIconsOffset; ProgressOffset was set to zero above.
    EXPECT_FLOAT_EQ(rivals[0]->rect.x, 14.0f);
    rival.RacerFinished = true;
    Frame();
    EXPECT_FLOAT_EQ(WithTexture(Recorder(), kHud + "progress_rival")[0]->rect.y, 300.0f)
        << "finished: at the top";
}

TEST_F(ProgressBar, AnUprightBarShorterThanItsControlIsShortenedWithAWarning) {
    Race_Progress& bar = *FindObjectOfType<Race_Progress>();
    bar.ControlRotation = eProgressRotation::Vertical;
    bar.ControlPlacement = eProgressPlacement::RightBottom;
    bar.ControlHeight = 200.0f;
    Log::Capture log;
    Frame();
    Frame();
    // 200 − 20 = 180 is written back into the component's own field. The second frame therefore
    // finds a bar that fits, and the warning is logged once, not once a frame.
    EXPECT_EQ(bar.ProgressBarSize, 180.0f);
    EXPECT_EQ(log.Count(LogLevel::Warning,
                        "Orlen KIT WARNING : Control Height value cannot lower then progress "
                        "size!! Automaticaly adjusting!"),
              1);
}

// ---- Minimap.
class MiniMap : public PresentationScene {
protected:
    // A race scene with the minimap (FIELDS over the defaults here) and, unless told not to, its
    // helper object with the two offset points.
    void LoadMap(const json& fields, bool withHelper = true) {
        json map = {{"MapSize", 160},
                    {"PlayerIcon", kHud + "map_player"},
                    {"RivalIcons", {kHud + "map_rival"}},
                    {"MapBase", kHud + "map_demo_circuit"},
                    {"DebugMode", false}};
        // A field given by the test replaces the default of the same name as a whole, so an empty
        // RivalIcons array really leaves no rival icon.
        map.update(fields);
        json scene = {{"objects",
                       {{{"name", "_RaceManager"},
                         {"components",
                          {{{"type", "Race_Manager"},
                            {"fields", {{"SpawnPoints", "SpawnPoints"}, {"RaceStartsOnStartup", false}}}},
                           {{"type", "Race_MiniMap"}, {"fields", map}}}}},
                        {{"name", "SpawnPoints"}}}}};
        if (withHelper) {
            // The two points are 160 apart in the world. That distance is the divisor of the map's
            // scale, with the distance between MapOffset1 and MapOffset2 on top.
            scene["objects"].push_back({{"name", "_MiniMapHelper"},
                                        {"children",
                                         {{{"name", "_miniMap_OffsetPoint1"}, {"position", {160, 0, 160}}},
                                          {{"name", "_miniMap_OffsetPoint2"}, {"position", {0, 0, 160}}}}}});
        }
        Load(scene.dump());
        Frame();
        // Only after the first frame, which the manager still takes part in. From here on nothing
        // but the test fills the racer list, the map positions and the headings.
        FindObjectOfType<Race_Manager>()->SetEnabled(false);
    }
    // The manager's list shares ownership of the racer, so the returned reference stays good until
    // the list drops it or the engine is reset.
    Racer_Detail& AddRacer(bool player, Vector3 position, float heading) {
        auto racer = std::make_shared<Racer_Detail>();
        racer->IsPlayer = player;
        racer->RacerPostionOnMap = position;
        racer->RacerRotationOnMap = Quaternion::Euler(0.0f, heading, 0.0f);
        FindObjectOfType<Race_Manager>()->ListRacers.push_back(racer);
        return *racer;
    }
    // An ASSERT cannot be used in a function that returns a value. A missing window is recorded as
    // a failure instead, and the empty static item gives the caller something valid to refer to.
    const GuiRecordedItem& MapWindow() {
        for (const GuiRecordedItem& item : Recorder().Items()) {
            if (item.kind == GuiItemKind::Window && item.style == "MapWindow") return item;
        }
        ADD_FAILURE() << "no map window:\n" << Recorder().Describe();
        static const GuiRecordedItem none;
        return none;
    }
};

// The clockwise turn of the edge from corner 0 to corner 1, in degrees. atan2 gives −180 to 180,
// so 360 is added and fmod brings the sum back below 360: a heading of 225 comes out of atan2 as
// −135 and is returned as 225.
float TopEdgeAngle(const GuiRecordedItem& item) {
    const Vector2 edge = item.corners[1] - item.corners[0];
    return std::fmod(std::atan2(edge.y, edge.x) * 180.0f / 3.14159265f + 360.0f, 360.0f);
}

// First case: k = |150 − 50| / 160 = 0.625, so x = 40 × 0.625 + 50 = 75 and y = (160 − 100) ×
// 0.625 + 20 = 57.5. The last case has a world x of −10 and expects the icon at −10, left of the
// map's edge, so icons are not held inside the map.
TEST_F(MiniMap, AnIconLandsOnTheMapPixelOfItsWorldPointTurnedToItsHeading) {
    struct Case {
        Vector2 offset1, offset2;  // map pixels
        Vector3 world;
        float heading;
        Vector2 expected;  // map pixel: (x × k + offset2.x, (160 − z) × k + offset1.y)
    };
    // k = |offset1 − offset2| / 160: 0.625 for the first three, 1 for the last.
    const Case cases[] = {
        {{150, 20}, {50, 20}, {40, 0, 100}, 0.0f, {75.0f, 57.5f}},
        {{150, 30}, {50, 30}, {40, 0, 100}, 0.0f, {75.0f, 67.5f}},   // offset1 moves it down
        {{160, 20}, {60, 20}, {40, 0, 100}, 90.0f, {85.0f, 57.5f}},  // offset2 right, turned east
        {{160, 0}, {0, 0}, {-10, 0, 150}, 225.0f, {-10.0f, 10.0f}},
    };
    for (const Case& c : cases) {
        // Drops the scene of the previous case, so that each case has a single race manager and a
        // racer list holding only its own player.
        engine.reset();
        LoadMap({{"MapOffset1", {c.offset1.x, c.offset1.y}}, {"MapOffset2", {c.offset2.x, c.offset2.y}}});
        AddRacer(true, c.world, c.heading);
        Frame();
        // Items are recorded in screen coordinates; taking off the window's corner turns an icon's
        // centre into map pixels.
        const Vector2 corner(MapWindow().rect.x, MapWindow().rect.y);
        const auto icons = WithTexture(Recorder(), kHud + "map_player");
        ASSERT_EQ(icons.size(), 1u);
        const Vector2 centre = icons[0]->Center() - corner;
        EXPECT_NEAR(centre.x, c.expected.x, 1e-3f) << c.heading;
        EXPECT_NEAR(centre.y, c.expected.y, 1e-3f) << c.heading;
        EXPECT_NEAR(TopEdgeAngle(*icons[0]), c.heading, 1e-2f);
    }
}

TEST_F(MiniMap, ThePlayerHasItsOwnIconAndTheWindowSitsWhereTold) {
    LoadMap({{"MapOffset1", {160, 0}}, {"MapOffset2", {0, 0}}, {"MapPosition", {10, -10}}});
    AddRacer(false, {10, 0, 10}, 0.0f);
    // The player is put in the middle of the list, so its icon has to be chosen by IsPlayer and
    // not by its place in the list.
    AddRacer(true, {20, 0, 20}, 0.0f);
    AddRacer(false, {30, 0, 30}, 0.0f);
    Frame();
    EXPECT_EQ(WithTexture(Recorder(), kHud + "map_player").size(), 1u);
    // RivalIcons holds a single texture here, and both rivals are drawn with it.
    EXPECT_EQ(WithTexture(Recorder(), kHud + "map_rival").size(), 2u);
    EXPECT_EQ(MapWindow().rect.x, 10.0f);
    EXPECT_EQ(MapWindow().rect.y, 640.0f - 10.0f - 160.0f) << "a negative top counts from the bottom";
    EXPECT_EQ(WithTexture(Recorder(), kHud + "map_demo_circuit").size(), 1u);
}

TEST_F(MiniMap, NoRivalIconsOrNoHelperAreOneWarningEach) {
    {
        // Opened before LoadMap, which already runs a frame. The count then covers every frame of
        // this scene and shows that the warning is not repeated.
        Log::Capture log;
        LoadMap({{"RivalIcons", json::array()}, {"MapOffset1", {160, 0}}, {"MapOffset2", {0, 0}}});
        AddRacer(false, {10, 0, 10}, 0.0f);
        AddRacer(true, {20, 0, 20}, 0.0f);
        Frame();
        EXPECT_EQ(
            log.Count(
                LogLevel::Warning,
                "Orlen KIT WARNING : Minimap has no rival icon (RivalIcons is empty)! Rivals are not shown."),
            1);
        EXPECT_EQ(WithTexture(Recorder(), kHud + "map_player").size(), 1u) << "the player is still shown";
    }
    // The first capture has closed with its block. The old scene goes too, so the second half
    // counts only what the scene without a helper logs.
    engine.reset();
    Log::Capture log;
    LoadMap(json::object(), false);
    Frame();
    EXPECT_EQ(log.Count(LogLevel::Warning,
                        "Orlen KIT WARNING : Minimap Helper Object not dropped into hierarchy or "
                        "its disabled! Please consult documentation! "),
              1);
}

// ---- Start lights.
class StartLightsScene : public PresentationScene {
protected:
    void LoadLights(bool withManager) {
        json lights = json::array();
        json fields = json::object();
        for (const char* name : {"Light3", "Light2", "Light1", "Light0"}) {
            lights.push_back({{"name", name}, {"components", {{{"type", "Light"}}}}});
            // The component is told each light by its path from the scene's root, such as
            // StartLights/Light3, which is why the lights are made children of that object below.
            fields[name] = std::string("StartLights/") + name;
        }
        json scene = {{"objects",
                       {{{"name", "StartLights"},
                         {"components", {{{"type", "StartLights"}, {"fields", fields}}}},
                         {"children", lights}}}}};
        if (withManager) {
            scene["objects"].push_back(
                {{"name", "_RaceManager"},
                 {"components",
                  {{{"type", "Race_Manager"},
                    {"fields", {{"SpawnPoints", "SpawnPoints"}, {"RaceStartsOnStartup", false}}}}}}});
            // The manager's SpawnPoints field refers to this object by name, so the scene has to
            // contain it.
            scene["objects"].push_back({{"name", "SpawnPoints"}});
        }
        Load(scene.dump());
        Frame();
    }
    // Gives the digits of the active lights in the fixed order 3, 2, 1, 0. The sixth character of
    // the name is the digit, so three reds read "321" and green alone "0".
    std::string Lit() {
        std::string lit;
        for (const char* name : {"Light3", "Light2", "Light1", "Light0"}) {
            // FindObject finds active objects only: the lights are looked up under their parent.
            if (FindObject("StartLights")->GetNode().Find(name)->GetObject().ActiveSelf()) lit += name[5];
        }
        return lit;
    }
};

TEST_F(StartLightsScene, TheLightsFollowTheCountdown) {
    LoadLights(true);
    Race_Manager& manager = *FindObjectOfType<Race_Manager>();
    // Keeps the manager's own countdown from running, so that CurrentCount holds what each step
    // writes.
    manager.SetEnabled(false);
    struct Step {
        int count;
        const char* lit;  // the lights on, of 3, 2, 1 and 0
    };
    // Before the countdown is armed its count reads 0, which is no start signal.
    Frame();
    EXPECT_EQ(Lit(), "");
    manager.isCounting = true;
    // A countdown from 5 lights nothing until 3; the reds come on one by one, green alone at 0.
    for (const Step& step : {Step{5, ""}, Step{4, ""}, Step{3, "3"}, Step{2, "32"}, Step{1, "321"},
                             Step{0, "0"}, Step{-1, "0"}}) {
        manager.CurrentCount = step.count;
        // The last step is the race under way: the count has passed 0 and the green light must
        // stay on.
        if (step.count < 0) manager.IsRaceStarted = true;
        Frame();
        EXPECT_EQ(Lit(), step.lit) << step.count;
    }
}

TEST_F(StartLightsScene, WithoutARaceManagerTheLightsStayOffWithOneWarning) {
    // Opened before the scene loads, because LoadLights runs the first frame. With the three
    // frames after it, one warning in four frames is expected.
    Log::Capture log;
    LoadLights(false);
    Frames(3);
    EXPECT_EQ(Lit(), "");
    EXPECT_EQ(log.Count(LogLevel::Warning,
                        "VANTOR WARNING\r\nStartLights found no Race_Manager on \"_RaceManager\"! "
                        "The start lights stay off."),
              1);
}

// ---- Racer tags.
class RacerTags : public PresentationScene {};

TEST_F(RacerTags, ARivalsTagLooksAlongTheCameraAndThePlayersIsHidden) {
    // The rival is turned by 200 degrees and its tag has no rotation of its own. A tag that just
    // followed its parent would not match the camera's 15 and 40 degrees.
    Load(R"({"objects": [
      {"name": "_GameCamera", "rotation": [15, 40, 0]},
      {"name": "Rival", "rotation": [0, 200, 0], "children": [
        {"name": "_RacerTag", "components": [{"type": "Racer_Tags"}]}]},
      {"name": "Player", "tag": "Player", "children": [
        {"name": "_RacerTag", "components": [{"type": "Racer_Tags"}]}]}
    ]})");
    Frame();
    const Vector3 look = FindObject("_GameCamera")->GetNode().Forward();
    const Vector3 tag = FindObject("Rival/_RacerTag")->GetNode().Forward();
    // Both are world directions, so a difference near zero means the tag points the same way as
    // the camera, not towards it.
    EXPECT_NEAR((tag - look).Magnitude(), 0.0f, 1e-4f);
    // Turning the camera after the first check shows that the tag is lined up again later and not
    // only once at the start.
    FindObject("_GameCamera")->GetNode().SetEulerAngles({0.0f, -70.0f, 0.0f});
    Frame();
    EXPECT_NEAR(
        (FindObject("Rival/_RacerTag")->GetNode().Forward() - FindObject("_GameCamera")->GetNode().Forward())
            .Magnitude(),
        0.0f, 1e-4f);
    // The hidden tag is reached through its parent, since FindObject finds active objects only.
    EXPECT_FALSE(FindObject("Player")->GetNode().Find("_RacerTag")->GetObject().ActiveSelf());
}

}  // namespace
}  // namespace vtr::test
