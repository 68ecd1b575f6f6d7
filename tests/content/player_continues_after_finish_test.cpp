// The shipped circuit with the race manager's PlayerContinuesAfterFinish set: when the player's
// car (a shipped player template) crosses the line for the last time, its player controller stops
// and the basic driver it carries takes it on round the track, lap after lap.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "control/vtr_car_ai_controller.h"
#include "control/vtr_car_c2_controller_base.h"
#include "drivers/vtr_racer_basic_ai.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_module.h"
#include "race/race_manager.h"
#include "race/race_results_report.h"
#include "race/racer_register.h"
#include "tests/race/race_test_support.h"
#include "track/container_order.h"

namespace vtr {
namespace {

constexpr float kFrame = 1.0f / 60.0f;  // s, the headless game's frame

TEST(ShippedPlayerCar, KeepsLappingUnderTheBasicDriverAfterTheFinish) {
    test::TempSettings settings;
    EngineConfig config = test::ShippedHeadlessConfig(kFrame, 3);
    Engine engine(config);
    engine.AddModule(std::make_unique<PhysicsModule>());
    std::string error;
    ASSERT_TRUE(engine.AddFieldOverride("_RaceManager/Race_Manager.PlayerContinuesAfterFinish=true", error))
        << error;
    ASSERT_TRUE(engine.LoadSceneNow("Demo-Circuit"));
    // The race ends at the player's finish, and a headless run with it: the car must drive on.
    FindObjectOfType<RaceResultsReport>()->SetEnabled(false);
    engine.RunFrames(1);
    Race_Manager& manager = *FindObjectOfType<Race_Manager>();
    Racer_Register* player = nullptr;
    for (Racer_Register* car : FindObjectsOfType<Racer_Register>()) {
        if (car->IsPlayer) player = car;
    }
    ASSERT_NE(player, nullptr);
    auto* driver = player->GetComponent<Vtr_Racer_Basic_AI>();
    auto* controller = player->GetComponent<VtrCar_AIController>();
    auto* human = player->GetComponent<VtrCar_C2_ControllerControllerBase>();
    ASSERT_TRUE(driver != nullptr && controller != nullptr && human != nullptr);
    EXPECT_FALSE(driver->Enabled());
    EXPECT_FALSE(controller->Enabled());

    for (int i = 0; i < 20 * 60 && !manager.IsRaceStarted; ++i) engine.RunFrames(1);
    ASSERT_TRUE(manager.IsRaceStarted);
    engine.RunFrames(30);
    // The player's last lap ends at the line.
    player->IsRacerStarted = true;
    player->GamerCurrentLap = manager.RaceLaps;
    player->HitLastDP = true;
    player->CheckTriggeredThings(*manager.FinishPoint->GetComponentInChildren<Collider>());
    ASSERT_TRUE(player->IsRacerFinished);
    EXPECT_TRUE(driver->Enabled());
    EXPECT_TRUE(controller->Enabled());
    EXPECT_FALSE(human->Enabled());

    // Two rounds of the waypoint line: the driver's waypoint index wraps to 0 after each.
    const int waypoints = static_cast<int>(ContainerOrder(manager.Waypoints.Get()).size());
    ASSERT_GT(waypoints, 4);
    int rounds = 0;
    int reached = driver->currentWaypoint;
    int highest = 0;
    for (int i = 0; i < 240 * 60 && rounds < 2; ++i) {
        engine.RunFrames(1);
        const int now = driver->currentWaypoint;
        if (now < reached && reached >= waypoints - 2) ++rounds;
        reached = now;
        highest = std::max(highest, now);
    }
    EXPECT_EQ(rounds, 2) << "reached waypoint " << reached << " of " << waypoints << ", highest " << highest;
    EXPECT_FALSE(human->Enabled());
}

}  // namespace
}  // namespace vtr
