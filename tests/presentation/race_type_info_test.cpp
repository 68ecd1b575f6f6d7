// What the race type of a run shows in the shipped race scenes: the standard HUD's checkpoint
// timer in a time attack, its placement by speed in a speed-trap race, and the countdown's line
// saying how the race is won.

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/base/log.h"
#include "tests/presentation/presentation_test_support.h"

namespace vtr::test {
namespace {

using nlohmann::json;

// Window ids of the scenes' Race_UI.
constexpr int kPlacement = 50;
constexpr int kPlacementBySpeed = 60;
constexpr int kCheckPointTimer = 100;

// The shipped scene FILE with the race type TYPE, as --set gives it for one run.
std::string SceneWithRaceType(const std::string& file, const std::string& type) {
    std::ifstream in(ShippedResources() / "scenes" / file);
    std::stringstream text;
    text << in.rdbuf();
    json scene = json::parse(text.str());
    for (json& object : scene["objects"]) {
        if (object["name"] != "_RaceManager") continue;
        for (json& component : object["components"]) {
            if (component["type"] == "Race_Manager") component["fields"]["RaceType"] = type;
        }
    }
    return scene.dump();
}

struct Case {
    const char* scene;
    const char* type;
    bool checkPointTimer;
    bool bySpeed;
    const char* line;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.scene << " " << c.type;
}

class RaceTypeWindows : public PresentationScene, public ::testing::WithParamInterface<Case> {
protected:
    bool Shown(int windowId) {
        for (const GuiRecordedItem& item : Recorder().Items()) {
            if (item.kind == GuiItemKind::Window && item.windowId == windowId) return true;
        }
        return false;
    }
};

const Case kCases[] = {
    {"demo_circuit.json", "TimeAttack", true, false,
     "Time attack: beat the clock to every checkpoint"},
    {"demo_circuit.json", "Speedtrap", false, true, "Speed trap: the fastest through the checkpoints wins"},
    {"demo_circuit.json", "Circuit", false, false, "Circuit: first to complete every lap wins"},
    {"demo_circuit.json", "LapKnockout", false, false, "Lap knockout: the last car out each lap"},
    {"demo_sprint.json", "TimeAttack", true, false,
     "Time attack: beat the clock to every checkpoint"},
    {"demo_sprint.json", "Speedtrap", false, true, "Speed trap: the fastest through the checkpoints wins"},
    {"demo_sprint.json", "Sprint", false, false, "Sprint: first across the finish line wins"},
};

INSTANTIATE_TEST_SUITE_P(ShippedScenes, RaceTypeWindows, ::testing::ValuesIn(kCases), [](const auto& info) {
    return std::string(info.param.scene).substr(0, std::string(info.param.scene).find('.')) + "_" +
           info.param.type;
});

TEST_P(RaceTypeWindows, TheRaceTypesWindowsAndItsLineDuringTheCountdown) {
    const Case c = GetParam();
    Log::Capture log;
    Load(SceneWithRaceType(c.scene, c.type));
    Frames(2);
    EXPECT_EQ(Shown(kCheckPointTimer), c.checkPointTimer);
    EXPECT_EQ(Shown(kPlacementBySpeed), c.bySpeed);
    EXPECT_EQ(Shown(kPlacement), !c.bySpeed) << "one placement window at a time";
    const GuiRecordedItem& line = Item(c.line);
    EXPECT_EQ(line.style, "RaceTypeLine");
    // The line goes with the countdown: a 5-step countdown of 0.9 s steps is over within 6 s.
    Frames(60 * 6);
    EXPECT_EQ(Recorder().Find(c.line), nullptr);
    EXPECT_EQ(
        log.Count(LogLevel::Warning, "VANTOR WARNING\r\nRace type lines \"race_types\" give no text for " +
                                         std::string(c.type) + "! The countdown shows no race type."),
        0);
}

}  // namespace
}  // namespace vtr::test
