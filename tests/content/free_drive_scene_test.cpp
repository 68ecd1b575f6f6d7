// The shipped free-drive scene: no race, four cars of which one is driven; the keyboard drives the
// first, the switch button puts the next in its place, the reset button puts the car back beside
// the road's waypoint line.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "control/free_drive_manager.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/input/input_module.h"
#include "platform/input/input_state.h"
#include "platform/input/key_code.h"
#include "platform/physics/physics_module.h"
#include "race/race_manager.h"
#include "tests/race/race_test_support.h"
#include "track/container_order.h"

namespace vtr {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

void Tap(Engine& engine, KeyCode key) {
    InputState::Current().KeyEvent(key, true);
    engine.RunFrames(1);
    InputState::Current().KeyEvent(key, false);
    engine.RunFrames(1);
}

TEST(FreeDriveScene, DriveSwitchAndResetWithoutARace) {
    test::TempSettings settings;
    Engine engine(test::ShippedHeadlessConfig(kFrame, 3));
    engine.AddModule(std::make_unique<InputModule>(InputBackendKind::None));
    engine.AddModule(std::make_unique<PhysicsModule>());
    ASSERT_TRUE(engine.LoadSceneNow("Free-Drive"));
    engine.RunFrames(2);
    EXPECT_EQ(FindObjectOfType<Race_Manager>(), nullptr);
    FreeDriveManager& manager = *FindObjectOfType<FreeDriveManager>();
    ASSERT_EQ(manager.Cars.size(), 4u);
    for (size_t i = 0; i < manager.Cars.size(); ++i) EXPECT_EQ(manager.Cars[i]->ActiveSelf(), i == 0) << i;

    Object& first = *manager.Current();
    const Vector3 start = first.GetNode().Position();
    InputState::Current().KeyEvent(KeyCode::UpArrow, true);
    engine.RunFrames(4 * 60);
    InputState::Current().KeyEvent(KeyCode::UpArrow, false);
    const Vector3 driven = first.GetNode().Position();
    EXPECT_GT(Vector3::Distance(start, driven), 20.0f);

    Tap(engine, KeyCode::V);
    ASSERT_EQ(manager.ActiveCar, 1);
    EXPECT_FALSE(first.ActiveSelf());
    Object& second = *manager.Current();
    EXPECT_TRUE(second.ActiveSelf());
    EXPECT_LT(Vector3::Distance(second.GetNode().Position(), driven), 5.0f) << "in the first car's place";

    // 40 m off the road, then the reset: back beside a waypoint.
    second.GetNode().SetPosition(second.GetNode().Position() + Vector3(40.0f, 2.0f, 0.0f));
    Tap(engine, KeyCode::R);
    float nearest = 1e9f;
    for (const Node* waypoint : ContainerOrder(manager.Waypoints.Get()))
        nearest = std::min(nearest, Vector3::Distance(waypoint->Position(), second.GetNode().Position()));
    EXPECT_LT(nearest, 2.0f);

    // Round the four cars and back to the first.
    for (int i = 0; i < 3; ++i) Tap(engine, KeyCode::V);
    EXPECT_EQ(manager.ActiveCar, 0);
}

}  // namespace
}  // namespace vtr
