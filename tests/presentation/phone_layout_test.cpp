// The phone HUD's layout in the shipped race scenes: on a 960 × 640 and a 1920 × 1080 phone the
// minimap, the progress bar, the nitro gauge, the speedometer dials, the checkpoint timer of a time
// attack and the score of a speed trap stay clear of every touch
// item (the nitro button among them, with its image) and of one another, and the countdown's race-type line
// clear of the countdown and the overlays; on a desktop the scene's own places stay.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "frontend/choose_car.h"
#include "platform/core/object.h"
#include "platform/core/screen.h"
#include "platform/core/world.h"
#include "presentation/race_minimap.h"
#include "presentation/race_progress.h"
#include "tests/presentation/presentation_test_support.h"

namespace vtr::test {
namespace {

std::string ShippedScene(const char* file, const char* raceType = nullptr) {
    std::ifstream in(ShippedResources() / "scenes" / file);
    std::stringstream text;
    text << in.rdbuf();
    if (raceType == nullptr) return text.str();
    nlohmann::json scene = nlohmann::json::parse(text.str());
    for (nlohmann::json& object : scene["objects"]) {
        if (object["name"] != "_RaceManager") continue;
        for (nlohmann::json& component : object["components"]) {
            if (component["type"] == "Race_Manager") component["fields"]["RaceType"] = raceType;
        }
    }
    return scene.dump();
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The ids that more than one window of the last pass had: the windows would share their place in
// the window order and their drag.
std::vector<int> SharedWindowIds(const GuiRecorder& recorder) {
    std::vector<int> ids;
    for (const GuiRecordedItem& item : recorder.Items()) {
        if (item.kind == GuiItemKind::Window) ids.push_back(item.windowId);
    }
    std::sort(ids.begin(), ids.end());
    std::vector<int> shared;
    for (size_t i = 1; i < ids.size(); ++i) {
        if (ids[i] == ids[i - 1] && (shared.empty() || shared.back() != ids[i])) shared.push_back(ids[i]);
    }
    return shared;
}

struct Screen_ {
    int width;
    int height;
};

void PrintTo(const Screen_& s, std::ostream* out) {
    *out << s.width << "x" << s.height;
}

class PhoneLayout : public PresentationScene, public ::testing::WithParamInterface<Screen_> {
protected:
    void SetUp() override {
        Application::SetPhone(true);
        ChooseCar::steeringControlIndex = 1;  // the wheel: the largest touch item on the left
    }
    void TearDown() override {
        PresentationScene::TearDown();
        Application::SetPhone(false);
        ChooseCar::steeringControlIndex = 0;
        Screen::SetSize(960, 640);
    }
    void LoadPhoneRace(const char* file, const char* raceType = nullptr) {
        Load(ShippedScene(file, raceType));
        Screen::SetSize(GetParam().width, GetParam().height);
    }

    struct Named {
        std::string what;
        Rect rect;
    };
    // The overlays of the last pass that a thumb must still see past: map, progress bar, nitro
    // gauge, speedometer dials.
    std::vector<Named> Overlays() {
        std::vector<Named> found;
        for (const GuiRecordedItem& item : Recorder().Items()) {
            if (item.kind == GuiItemKind::Window && item.style == "MapWindow")
                found.push_back({"minimap", item.rect});
            if (item.style == "ProgressBG") found.push_back({"progress bar", item.rect});
            if (item.text == "NITRO") found.push_back({"nitro gauge", item.rect});
            if (EndsWith(item.texture, "_dial")) found.push_back({item.texture, item.rect});
            if (item.text == "Next Checkpoint") found.push_back({"checkpoint timer", item.rect});
            if (item.text.rfind("Top ", 0) == 0 || item.text.rfind("Total ", 0) == 0) {
                found.push_back({"speed-trap score", item.rect});
            }
        }
        return found;
    }
    std::vector<Named> TouchItems() {
        std::vector<Named> found;
        for (const GuiRecordedItem& item : Recorder().Items()) {
            // The buttons are screen textures; the wheel is drawn by its item in the GUI pass.
            if (item.layer == 0 || item.texture.rfind("touch/", 0) == 0)
                found.push_back({item.texture, item.rect});
        }
        return found;
    }
};

INSTANTIATE_TEST_SUITE_P(Phones, PhoneLayout, ::testing::Values(Screen_{960, 640}, Screen_{1920, 1080}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

TEST_P(PhoneLayout, OverlaysClearOfTheTouchItemsAndOfEachOther) {
    struct Race {
        const char* file;
        const char* type;
        const char* shown;  // the race type's own overlay
    };
    for (const Race race : {Race{"demo_circuit.json", "TimeAttack", "checkpoint timer"},
                            Race{"demo_sprint.json", "Speedtrap", "speed-trap score"}}) {
        SCOPED_TRACE(race.file);
        LoadPhoneRace(race.file, race.type);
        Frames(60 * 8);  // past the countdown: the player's car and its gauges are there
        const std::vector<Named> overlays = Overlays();
        const std::vector<Named> touch = TouchItems();
        ASSERT_GE(touch.size(), 8u) << Recorder().Describe();
        EXPECT_TRUE(std::any_of(touch.begin(), touch.end(), [](const Named& item) {
            return item.what == "textures/hud/nitro_button";
        })) << "the nitro button shows";
        std::vector<std::string> kinds;
        for (const Named& overlay : overlays) kinds.push_back(overlay.what);
        for (const char* expected : {"minimap", "progress bar", "nitro gauge", race.shown}) {
            EXPECT_NE(std::find(kinds.begin(), kinds.end(), expected), kinds.end()) << expected;
        }
        EXPECT_GE(overlays.size(), 6u) << "two speedometer dials";
        for (size_t i = 0; i < overlays.size(); ++i) {
            const Rect& o = overlays[i].rect;
            EXPECT_TRUE(o.x >= 0 && o.y >= 0 && o.x + o.width <= GetParam().width + 0.5f &&
                        o.y + o.height <= GetParam().height + 0.5f)
                << overlays[i].what << " leaves the screen";
            for (const Named& item : touch) {
                EXPECT_FALSE(Overlap(o, item.rect)) << overlays[i].what << " over touch item " << item.what;
            }
            for (size_t j = i + 1; j < overlays.size(); ++j) {
                EXPECT_FALSE(Overlap(o, overlays[j].rect))
                    << overlays[i].what << " over " << overlays[j].what;
            }
        }
    }
}

TEST_P(PhoneLayout, TheRaceTypeLineClearOfTheCountdownAndTheOverlays) {
    LoadPhoneRace("demo_circuit.json");
    Frames(60 * 3);  // in the countdown
    const GuiRecordedItem& line = Item("Circuit: first to complete every lap wins");
    const GuiRecordedItem* count = nullptr;
    for (const GuiRecordedItem& item : Recorder().Items()) {
        if (item.style == "CountDownText") count = &item;
    }
    ASSERT_NE(count, nullptr) << "the phone shows the countdown";
    EXPECT_FALSE(Overlap(line.rect, count->rect));
    for (const Named& overlay : Overlays()) {
        EXPECT_FALSE(Overlap(line.rect, overlay.rect)) << overlay.what;
    }
}

TEST_P(PhoneLayout, TheMinimapAndTheCheckpointTimerAreWindowsOfTheirOwn) {
    LoadPhoneRace("demo_circuit.json", "TimeAttack");
    Frames(60 * 8);
    ASSERT_NE(Recorder().Find("Next Checkpoint"), nullptr);
    EXPECT_EQ(SharedWindowIds(Recorder()), std::vector<int>{}) << Recorder().Describe();
}

using DesktopLayout = PresentationScene;

TEST_F(DesktopLayout, EveryWindowOfATimeAttackHasItsOwnId) {
    Load(ShippedScene("demo_circuit.json", "TimeAttack"));
    Frames(60 * 8);
    ASSERT_NE(Recorder().Find("Next Checkpoint"), nullptr);
    EXPECT_EQ(SharedWindowIds(Recorder()), std::vector<int>{}) << Recorder().Describe();
}

TEST_F(DesktopLayout, TheScenesOwnPlacesOfMapAndProgressBarStay) {
    Load(ShippedScene("demo_circuit.json"));
    Frames(3);
    const Race_Progress* progress = FindObjectOfType<Race_Progress>();
    const Race_MiniMap* map = FindObjectOfType<Race_MiniMap>();
    ASSERT_NE(progress, nullptr);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(progress->ControlPlacement, eProgressPlacement::TopCenter);
    EXPECT_EQ(progress->ControlRotation, eProgressRotation::Horizontal);
    EXPECT_EQ(map->MapPosition.x, 10.0f);
    EXPECT_EQ(map->MapPosition.y, -10.0f);
}

}  // namespace
}  // namespace vtr::test
