// Input-script runs of a whole race on the fixture track made straight: countdown, start, the run
// to the finish and the parking after it, driven only by a script of desktop input (a held key, or
// the mouse held on the throttle item as the desktop's one finger).

#include <gtest/gtest.h>

#include <string>

#include "platform/core/engine.h"
#include "platform/input/input_module.h"
#include "race/race_manager.h"
#include "race/racer_detail.h"
#include "race/racer_register.h"
#include "tests/control/player_scene_support.h"
#include "vehicle/car_engine.h"

namespace vtr::test {
namespace {

constexpr int kNeutralGear = 1;
constexpr float kRaceLimit = 60.0f;  // s of race time before the test gives up

class PlayerEndToEndTest : public PlayerScene {
protected:
    // The race with the countdown armed on start and the track straight along +z, the finish
    // 150 m from the grid.
    void LoadStraightRace(std::string_view controller) {
        Load(controller, json::object(), [](json& scene) {
            SceneObject(scene, "_RaceManager")["components"][0]["fields"]["RaceStartsOnStartup"] = true;
            SceneObject(scene, "Track/Waypoints/3")["position"] = {0, 0, 100};
            SceneObject(scene, "Track/Waypoints/4")["position"] = {0, 0, 140};
            json& finish = SceneObject(scene, "Track/Finish");
            finish["position"] = {0, 1, 150};
            finish["rotation"] = {0, 0, 0};
        });
    }
    void RunScript(const char* file) {
        auto* input = engine_->FindModule<InputModule>();
        ASSERT_NE(input, nullptr);
        ASSERT_TRUE(
            input->LoadScript(std::string(VANTOR_SOURCE_DIR) + "/tests/fixtures/control/input/" + file));
        for (float t = 0.0f; t < kRaceLimit && !Register().IsRacerFinished; t += kFrame) Frames(1);
    }
    void ExpectFinishedAndParked() {
        ASSERT_TRUE(Register().IsRacerFinished) << LoggedProblems();
        EXPECT_TRUE(Manager().IsRaceFinished);
        const Racer_Detail& record = *Register().RacerDetail;
        ASSERT_EQ(record.RacerLapTimes.size(), 1u);
        EXPECT_GT(record.RacerLapTimes[0], 0.0f);
        Frames(1);
        EXPECT_EQ(CarEngine().CurrentGear, kNeutralGear);
        EXPECT_EQ(CarEngine().handbrake, 0.5f);
    }
};

TEST_F(PlayerEndToEndTest, AHeldKeyDrivesTheKeyboardCarThroughTheRace) {
    LoadStraightRace("VtrCar_C2_Human");
    RunScript("keyboard_full_throttle.json");
    ExpectFinishedAndParked();
}

TEST_F(PlayerEndToEndTest, TheMouseOnTheThrottleItemDrivesTheTouchCarThroughTheRace) {
    LoadStraightRace("VtrCar_C2_MobileRace");
    RunScript("mouse_on_throttle_item.json");
    ExpectFinishedAndParked();
}

}  // namespace
}  // namespace vtr::test
