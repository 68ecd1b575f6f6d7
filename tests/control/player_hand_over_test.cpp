// A finished player's car handed to its computer driver (the race manager's
// PlayerContinuesAfterFinish): whichever player controller the car carries stops at the finish
// line, so that only the computer driver drives it from then on.

#include <gtest/gtest.h>

#include <string_view>

#include "control/vtr_car_ai_controller.h"
#include "drivers/vtr_racer_basic_ai.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "race/racer_register.h"
#include "tests/control/player_scene_support.h"

namespace vtr::test {
namespace {

class PlayerHandOverTest : public PlayerScene {
protected:
    // The race with one lap and the hand-over on; the player's car carries CONTROLLER beside a
    // computer driver and its controller, both switched off as a player's car has them.
    void LoadHandOver(std::string_view controller) {
        Load(
            controller, json::object(),
            [](json& scene) {
                SceneObject(scene, "_RaceManager")["components"][0]["fields"]["PlayerContinuesAfterFinish"] =
                    true;
            },
            [](json& car) {
                car["components"].push_back({{"type", "Vtr_Racer_Basic_AI"}, {"enabled", false}});
                car["components"].push_back({{"type", "VtrCar_AIController"}, {"enabled", false}});
            });
    }
    void CrossTheFinishLine() {
        Register().HitLastDP = true;
        Register().CheckTriggeredThings(*FindObject("Finish")->GetComponent<Collider>());
    }
};

TEST_F(PlayerHandOverTest, EveryPlayerControllerStopsWhenTheComputerDriverTakesOver) {
    for (const char* controller :
         {"VtrCar_C2_MobileRace", "VtrCar_C2_Human", "VtrCar_C2_GamePadRace", "VtrCar_HumanController"}) {
        LoadHandOver(controller);
        StartRace();
        Frames(1);
        Component* player = nullptr;
        for (Component* component : Car().GetComponents<Component>()) {
            if (component->Type().name == std::string_view(controller)) player = component;
        }
        ASSERT_TRUE(player != nullptr && player->Enabled()) << controller;

        CrossTheFinishLine();
        ASSERT_TRUE(Register().IsRacerFinished) << controller;
        EXPECT_FALSE(player->Enabled()) << controller << " still drives the handed-over car";
        EXPECT_TRUE(Car().GetComponent<Vtr_Racer_Basic_AI>()->Enabled()) << controller;
        EXPECT_TRUE(Car().GetComponent<VtrCar_AIController>()->Enabled()) << controller;
        Frames(2);
        EXPECT_FALSE(player->Enabled()) << controller;
    }
}

}  // namespace
}  // namespace vtr::test
