// The keyboard player's cars on the shipped circuit's start straight, driven through the input
// layer as a player drives: Up held from the start, then at about 70 km/h a tap of an arrow key. A
// short tap is a lane change that leaves the car on the road; a longer hold turns the car as a
// corner needs, without spinning it. Down held at rest backs the car up at a manoeuvring pace.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "control/ivtr_player_controller.h"
#include "control/vtr_car_c2_controller_base.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/screen.h"
#include "platform/core/world.h"
#include "platform/input/input_module.h"
#include "platform/input/input_state.h"
#include "platform/input/key_code.h"
#include "platform/math/mathf.h"
#include "platform/physics/physics_module.h"
#include "platform/physics/rigidbody.h"
#include "race/race_manager.h"
#include "tests/race/race_test_support.h"
#include "vehicle/car_engine.h"

namespace vtr {
namespace {

constexpr float kFrame = 1.0f / 60.0f;  // s
constexpr float kTapSpeed = 70.0f;      // km/h when the arrow goes down
constexpr float kWatch = 1.2f;          // s from the arrow going down to the measurement

struct SteerCase {
    const char* car;    // template
    float holdSeconds;  // the left arrow held for
};

struct Outcome {
    float sideways = 0.0f;  // m off the line the car was on when the arrow went down
    float heading = 0.0f;   // degrees turned by then
    float maxSlip = 0.0f;   // degrees between heading and travel, the most
    float speedKmh = 0.0f;  // at the end
};

class PlayerHandling : public ::testing::TestWithParam<SteerCase> {
protected:
    void SetUp() override {
        Screen::SetSize(960, 640);
        engine_ = std::make_unique<Engine>(test::ShippedHeadlessConfig(kFrame, 5));
        engine_->AddModule(std::make_unique<InputModule>(InputBackendKind::None));
        engine_->AddModule(std::make_unique<PhysicsModule>());
    }
    void TearDown() override {
        engine_.reset();
        InputState::Current().Reset();
    }

    // Loads the circuit with CAR as the only racer and returns its body, or nullptr.
    Rigidbody* LoadPlayerCar(const char* car) {
        std::string error;
        EXPECT_TRUE(engine_->AddFieldOverride("_RaceManager/Race_Manager.RacePlayers=1", error)) << error;
        // The car screen's three choices, all this car.
        const std::string name = std::string("\"templates/") + car + "\"";
        EXPECT_TRUE(engine_->AddFieldOverride(
            "_RaceManager/Race_PrefabStore.HumanRacerPrefab=[" + name + "," + name + "," + name + "]", error))
            << error;
        EXPECT_TRUE(engine_->LoadSceneNow("Demo-Circuit"));
        engine_->RunFrames(1);
        for (auto* candidate : FindObjectsOfType<VtrCar_C2_ControllerControllerBase>()) {
            if (dynamic_cast<IVtrPlayerController*>(candidate) != nullptr)
                return candidate->GetObject().GetComponent<Rigidbody>();
        }
        ADD_FAILURE() << "no player car";
        return nullptr;
    }

    Outcome Drive(const SteerCase& c) {
        Outcome out;
        Rigidbody* body = LoadPlayerCar(c.car);
        if (body == nullptr) return out;
        const Node& node = body->GetObject().GetNode();
        InputState::Current().KeyEvent(KeyCode::UpArrow, true);
        for (int i = 0; i < 60 * 30 && body->Velocity().Magnitude() * 3.6f < kTapSpeed; ++i)
            engine_->RunFrames(1);
        EXPECT_GE(body->Velocity().Magnitude() * 3.6f, kTapSpeed) << "never reached the speed";
        const Vector3 start = node.Position();
        Vector3 along = node.Forward();
        along.y = 0.0f;
        along = Vector3::Normalize(along);
        const Vector3 side = Vector3::Cross(Vector3::up, along);
        InputState::Current().KeyEvent(KeyCode::LeftArrow, true);
        bool held = true;
        const int frames = static_cast<int>(std::max(kWatch, c.holdSeconds + 0.2f) / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) {
            if (held && static_cast<float>(i) * kFrame >= c.holdSeconds) {
                InputState::Current().KeyEvent(KeyCode::LeftArrow, false);
                held = false;
            }
            engine_->RunFrames(1);
            Vector3 forward = node.Forward();
            forward.y = 0.0f;
            Vector3 velocity = body->Velocity();
            velocity.y = 0.0f;
            if (velocity.Magnitude() > 3.0f) {
                const float slip = std::acos(std::clamp(
                    Vector3::Dot(Vector3::Normalize(forward), Vector3::Normalize(velocity)), -1.0f, 1.0f));
                out.maxSlip = std::max(out.maxSlip, slip * Mathf::Rad2Deg);
            }
            if (static_cast<float>(i + 1) * kFrame <= kWatch + 1e-4f) {
                out.sideways = -Vector3::Dot(node.Position() - start, side);
                out.heading =
                    std::acos(std::clamp(Vector3::Dot(Vector3::Normalize(forward), along), -1.0f, 1.0f)) *
                    Mathf::Rad2Deg;
            }
        }
        out.speedKmh = body->Velocity().Magnitude() * 3.6f;
        return out;
    }

    std::unique_ptr<Engine> engine_;
};

TEST_P(PlayerHandling, ATapChangesLaneAndAHoldTurnsWithoutASpin) {
    const char* car = GetParam().car;
    const Outcome tap = Drive({car, 0.5f});
    EXPECT_GE(tap.sideways, 1.0f) << car << ": a half-second tap barely moves the car";
    EXPECT_LE(tap.sideways, 3.0f) << car << ": a half-second tap leaves the lane";
    EXPECT_LT(tap.heading, 12.0f) << car;
    EXPECT_LT(tap.maxSlip, 3.0f) << car;

    TearDown();
    SetUp();
    const Outcome gentle = Drive({car, 0.25f});
    EXPECT_GT(gentle.sideways, 0.2f) << car;
    EXPECT_LT(gentle.sideways, tap.sideways * 0.6f) << car << ": a shorter tap is not gentler";

    TearDown();
    SetUp();
    // A second's hold turns the car as a corner of the circuit needs, still gripping.
    const Outcome hold = Drive({car, 1.0f});
    EXPECT_GT(hold.heading, 15.0f) << car << ": a held arrow hardly turns";
    EXPECT_LT(hold.heading, 45.0f) << car << ": a held arrow turns the car round";
    EXPECT_LT(hold.maxSlip, 6.0f) << car << ": the car slides";
    EXPECT_GT(hold.speedKmh, 60.0f) << car;
}

TEST_P(PlayerHandling, HoldingTheBrakeAtRestBacksUpAtAManoeuvringPace) {
    const char* car = GetParam().car;
    Rigidbody* body = LoadPlayerCar(car);
    ASSERT_NE(body, nullptr);
    const auto* manager = FindObjectOfType<Race_Manager>();
    const auto* engine = body->GetObject().GetComponent<VtrCar_Engine>();
    ASSERT_TRUE(manager != nullptr && engine != nullptr);
    for (int i = 0; i < 60 * 10 && !manager->IsRaceStarted; ++i) engine_->RunFrames(1);
    ASSERT_TRUE(manager->IsRaceStarted);
    InputState::Current().KeyEvent(KeyCode::DownArrow, true);
    int frames = 0;
    for (; frames < 60 * 3 && engine->CurrentGear != 0; ++frames) engine_->RunFrames(1);
    ASSERT_EQ(engine->CurrentGear, 0) << car << " never engages reverse";
    // Five seconds of backing up: the speed levels off at a pace for leaving a wall behind.
    float topKmh = 0.0f;
    for (int i = 0; i < 60 * 5; ++i) {
        engine_->RunFrames(1);
        topKmh =
            std::max(topKmh, -Vector3::Dot(body->Velocity(), body->GetObject().GetNode().Forward()) * 3.6f);
    }
    EXPECT_GE(topKmh, 25.0f) << car;
    EXPECT_LE(topKmh, 40.0f) << car;
    EXPECT_EQ(engine->CurrentGear, 0) << car;
}

// Every car of the keyboard player's car screen.
INSTANTIATE_TEST_SUITE_P(Cars, PlayerHandling,
                         ::testing::Values(SteerCase{"car_hatch", 0.0f}, SteerCase{"car_sports", 0.0f},
                                           SteerCase{"car_muscle", 0.0f}),
                         [](const auto& info) { return std::string(info.param.car); });

}  // namespace
}  // namespace vtr
