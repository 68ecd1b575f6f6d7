// The player's cars on the shipped circuit's start straight, driven through the input layer as a
// player drives: Up held from the start, then at about 70 km/h a tap of an arrow key. A short tap is
// a lane change that leaves the car on the road; a longer hold turns the car as a corner needs,
// without spinning it. Down held at rest backs the car up at a manoeuvring pace. The pad's stick,
// the phone's tilt and its on-screen wheel, pushed fully over, turn the car as the held arrow does,
// and held there they never spin it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "control/ivtr_player_controller.h"
#include "control/vtr_car_c2_controller_base.h"
#include "frontend/choose_car.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/screen.h"
#include "platform/core/world.h"
#include "platform/gui/gui_coordinates.h"
#include "platform/gui/gui_module.h"
#include "platform/gui/gui_skin.h"
#include "platform/gui/screen_texture.h"
#include "platform/input/input_module.h"
#include "platform/input/input_state.h"
#include "platform/input/key_code.h"
#include "platform/math/mathf.h"
#include "platform/physics/physics_module.h"
#include "platform/physics/rigidbody.h"
#include "race/race_manager.h"
#include "tests/content/track_barriers.h"
#include "tests/race/race_test_support.h"
#include "touch/vtr_tapcraft_touch_items.h"
#include "vehicle/car_engine.h"

namespace vtr {
namespace {

constexpr float kFrame = 1.0f / 60.0f;  // s
constexpr float kTapSpeed = 70.0f;      // km/h when the arrow goes down
constexpr float kWatch = 1.2f;          // s from the arrow going down to the measurement

// How the player steers: the arrow keys, the pad's left stick, the phone's tilt (by its keys:
// Comma tilts to the left at 2 g/s and springs back when released) or the phone's on-screen wheel.
enum class Steering { Keys, Stick, Tilt, Wheel };

struct PlayerCar {
    const char* car;  // template
    Steering steering;
};

struct SteerCase {
    PlayerCar player;
    float holdSeconds;  // full left held for
};

// Full steering to SIDE (−1 left, +1 right) on the player's control, or letting go of it.
void SteerFull(Steering steering, float side, bool held) {
    InputState& in = InputState::Current();
    switch (steering) {
        case Steering::Keys:
            in.KeyEvent(side < 0.0f ? KeyCode::LeftArrow : KeyCode::RightArrow, held);
            break;
        case Steering::Stick:
            in.PadAxisEvent(PadAxis::LeftX, held ? side : 0.0f);
            break;
        case Steering::Tilt:
            in.KeyEvent(side < 0.0f ? KeyCode::Comma : KeyCode::Period, held);
            break;
        case Steering::Wheel: {
            // The wheel points at the thumb: level beside its centre and below, at its lock.
            constexpr int64_t kThumb = 4;
            const auto* wheel = FindObjectOfType<VtrTapcraft::TouchWheel>();
            if (wheel == nullptr) {
                ADD_FAILURE() << "no steering wheel";
                return;
            }
            const Vector2 centre = GuiToScreenPoint(
                Vector2(wheel->AlignLeft, wheel->AlignTop) + wheel->WheelSize * 0.5f, Screen::Height());
            const float angle = side * wheel->MaxAngle * Mathf::Deg2Rad;
            const Vector2 thumb = centre + Vector2(std::sin(angle), std::cos(angle)) * 60.0f;
            if (held)
                in.FingerDown(kThumb, thumb);
            else
                in.FingerUp(kThumb, thumb);
            break;
        }
    }
}

bool OnPhone(Steering steering) {
    return steering == Steering::Tilt || steering == Steering::Wheel;
}

// Full throttle, or lifting off it: Up (the pad controller reads it too) or a thumb on the phone's
// throttle button.
void Throttle(Steering steering, bool held) {
    if (!OnPhone(steering)) {
        InputState::Current().KeyEvent(KeyCode::UpArrow, held);
        return;
    }
    constexpr int64_t kThumb = 1;
    Object* kit = FindObject("_VtrTapcraftManager");
    Node* button = kit != nullptr ? kit->GetNode().Find("Throttle") : nullptr;
    const auto* texture = button != nullptr ? button->GetObject().GetComponent<ScreenTexture>() : nullptr;
    if (texture == nullptr) {
        ADD_FAILURE() << "no throttle button";
        return;
    }
    if (held)
        InputState::Current().FingerDown(kThumb, texture->ScreenRect().center());
    else
        InputState::Current().FingerUp(kThumb, texture->ScreenRect().center());
}

struct Outcome {
    float sideways = 0.0f;  // m off the line the car was on when the arrow went down
    float heading = 0.0f;   // degrees turned by then
    float maxSlip = 0.0f;   // degrees between heading and travel, the most
    float speedKmh = 0.0f;  // at the end
};

class PlayerHandling : public ::testing::TestWithParam<PlayerCar> {
protected:
    void SetUp() override {
        Screen::SetSize(960, 640);
        engine_ = std::make_unique<Engine>(test::ShippedHeadlessConfig(kFrame, 5));
        engine_->AddModule(std::make_unique<InputModule>(InputBackendKind::None));
        engine_->AddModule(std::make_unique<PhysicsModule>());
        auto gui = std::make_unique<GuiModule>(GuiBackend::Recording);
        gui->SetDefaultSkin(GuiSkin::BuiltIn());
        engine_->AddModule(std::move(gui));
        // The phone cars race on a phone; the wheel is the control screen's other steering choice.
        Application::SetPhone(OnPhone(GetParam().steering));
        ChooseCar::steeringControlIndex = GetParam().steering == Steering::Wheel ? 1 : 0;
    }
    void TearDown() override {
        engine_.reset();
        InputState::Current().Reset();
        Application::SetPhone(false);
        ChooseCar::steeringControlIndex = 0;
    }

    // Loads the circuit with CAR as the only racer and returns its body, or nullptr.
    Rigidbody* LoadPlayerCar(const char* car) {
        std::string error;
        EXPECT_TRUE(engine_->AddFieldOverride("_RaceManager/Race_Manager.RacePlayers=1", error)) << error;
        // The car screen's three choices, all this car.
        const std::string name = std::string("\"templates/") + car + "\"";
        const char* store = OnPhone(GetParam().steering) ? "HumanMobileRacerPrefab" : "HumanRacerPrefab";
        EXPECT_TRUE(engine_->AddFieldOverride(std::string("_RaceManager/Race_PrefabStore.") + store + "=[" +
                                                  name + "," + name + "," + name + "]",
                                              error))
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
        Rigidbody* body = LoadPlayerCar(c.player.car);
        if (body == nullptr) return out;
        const Node& node = body->GetObject().GetNode();
        Throttle(c.player.steering, true);
        for (int i = 0; i < 60 * 30 && body->Velocity().Magnitude() * 3.6f < kTapSpeed; ++i)
            engine_->RunFrames(1);
        EXPECT_GE(body->Velocity().Magnitude() * 3.6f, kTapSpeed) << "never reached the speed";
        const Vector3 start = node.Position();
        Vector3 along = node.Forward();
        along.y = 0.0f;
        along = Vector3::Normalize(along);
        const Vector3 side = Vector3::Cross(Vector3::up, along);
        SteerFull(c.player.steering, -1.0f, true);
        bool held = true;
        const int frames = static_cast<int>(std::max(kWatch, c.holdSeconds + 0.2f) / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) {
            if (held && static_cast<float>(i) * kFrame >= c.holdSeconds) {
                SteerFull(c.player.steering, -1.0f, false);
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
    // A tilted phone and the touch wheel come back to the centre over a quarter to half a second of
    // their own after a tap, which lengthens it; keys and the stick let go at once.
    const bool springsBack = OnPhone(GetParam().steering);
    const Outcome tap = Drive({GetParam(), 0.5f});
    EXPECT_GE(tap.sideways, 1.0f) << car << ": a half-second tap barely moves the car";
    EXPECT_LE(tap.sideways, springsBack ? 3.5f : 3.0f) << car << ": a half-second tap leaves the lane";
    EXPECT_LT(tap.maxSlip, 3.0f) << car;

    TearDown();
    SetUp();
    const Outcome gentle = Drive({GetParam(), 0.25f});
    EXPECT_GT(gentle.sideways, 0.2f) << car;
    if (!springsBack) {
        EXPECT_LT(tap.heading, 12.0f) << car;
        EXPECT_LT(gentle.sideways, tap.sideways * 0.6f) << car << ": a shorter tap is not gentler";
    }

    TearDown();
    SetUp();
    // A second's hold turns the car as a corner of the circuit needs, still gripping.
    const Outcome hold = Drive({GetParam(), 1.0f});
    EXPECT_GT(hold.heading, 15.0f) << car << ": a held arrow hardly turns";
    EXPECT_LT(hold.heading, 45.0f) << car << ": a held arrow turns the car round";
    EXPECT_LT(hold.maxSlip, 6.0f) << car << ": the car slides";
    EXPECT_GT(hold.speedKmh, 60.0f) << car;
}

TEST_P(PlayerHandling, ASecondsFullInputTurnsIntoTheFirstCorner) {
    // Down the start straight at the first corner's speed, then a second of full right where the
    // road starts to sweep right (zones of 169 down to 128 km/h): the car turns in with the road,
    // on its tyres, and stays inside the barriers. Measured 0.2 s after the input is let go.
    constexpr float kTurnInZ = 365.0f;   // m along the straight
    constexpr float kEntryKmh = 130.0f;  // the corner's slowest zone
    const char* car = GetParam().car;
    Rigidbody* body = LoadPlayerCar(car);
    ASSERT_NE(body, nullptr);
    const test::TrackBarriers barriers;
    ASSERT_TRUE(barriers.Valid());
    const Node& node = body->GetObject().GetNode();
    // On and off the throttle round the corner's speed, as a player holds it there.
    bool throttle = false;
    for (int i = 0; i < 60 * 40 && node.Position().z < kTurnInZ; ++i) {
        const bool wanted = body->Velocity().Magnitude() * 3.6f < kEntryKmh;
        if (wanted != throttle) Throttle(GetParam().steering, wanted);
        throttle = wanted;
        engine_->RunFrames(1);
    }
    ASSERT_GE(node.Position().z, kTurnInZ) << car << " never reached the corner";
    ASSERT_NEAR(body->Velocity().Magnitude() * 3.6f, kEntryKmh, 8.0f)
        << car << " came to the corner at another pace";
    const Vector3 entryHeading = node.Forward();
    SteerFull(GetParam().steering, 1.0f, true);
    float maxSlip = 0.0f;
    bool outside = false;
    for (int i = 0; i < 60 + 12; ++i) {
        if (i == 60) SteerFull(GetParam().steering, 1.0f, false);
        engine_->RunFrames(1);
        Vector3 forward = node.Forward();
        forward.y = 0.0f;
        Vector3 velocity = body->Velocity();
        velocity.y = 0.0f;
        const float slip = std::acos(
            std::clamp(Vector3::Dot(Vector3::Normalize(forward), Vector3::Normalize(velocity)), -1.0f, 1.0f));
        maxSlip = std::max(maxSlip, slip * Mathf::Rad2Deg);
        outside = outside || barriers.Outside(node.Position());
    }
    const float turned =
        std::acos(std::clamp(Vector3::Dot(Vector3::Normalize(node.Forward()), entryHeading), -1.0f, 1.0f)) *
        Mathf::Rad2Deg;
    EXPECT_FALSE(outside) << car << " went through the barrier";
    EXPECT_LT(maxSlip, 6.0f) << car << ": the car slides";
    // The road turns by about 7° under the car over that time.
    EXPECT_GT(turned, 8.0f) << car << ": it does not turn with the road";
}

// The pad's and the phone's cars, whose analogue steering a player holds fully over.
using AnalogueSteering = PlayerHandling;

TEST_P(AnalogueSteering, FullInputHeldToTheRoadsEdgeStillGrips) {
    // Full input from 70 km/h held until the car nears the edge of the straight, as a player holding
    // the stick, the tilt or the wheel over too long does: the car turns on its tyres and never
    // starts to spin.
    const Outcome held = Drive({GetParam(), 1.4f});
    EXPECT_LT(held.maxSlip, 6.0f) << GetParam().car << ": the car slides";
    EXPECT_GT(held.speedKmh, 60.0f) << GetParam().car;
}

// The keyboard cars backing up (the pad and the phone share their cars' gearboxes).
using PlayerReversing = PlayerHandling;

TEST_P(PlayerReversing, HoldingTheBrakeAtRestBacksUpAtAManoeuvringPace) {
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

constexpr const char* kSteeringNames[] = {"Keys", "Stick", "Tilt", "Wheel"};

std::string CaseName(const ::testing::TestParamInfo<PlayerCar>& info) {
    return std::string(info.param.car) + kSteeringNames[static_cast<int>(info.param.steering)];
}

// Every car of the car screen with the keyboard, the pad and the phone's two ways of steering.
INSTANTIATE_TEST_SUITE_P(
    Cars, PlayerHandling,
    ::testing::Values(
        PlayerCar{"car_hatch", Steering::Keys}, PlayerCar{"car_sports", Steering::Keys},
        PlayerCar{"car_muscle", Steering::Keys}, PlayerCar{"car_hatch_pad", Steering::Stick},
        PlayerCar{"car_sports_pad", Steering::Stick}, PlayerCar{"car_muscle_pad", Steering::Stick},
        PlayerCar{"car_hatch_phone", Steering::Tilt}, PlayerCar{"car_sports_phone", Steering::Tilt},
        PlayerCar{"car_muscle_phone", Steering::Tilt}, PlayerCar{"car_hatch_phone", Steering::Wheel},
        PlayerCar{"car_sports_phone", Steering::Wheel}, PlayerCar{"car_muscle_phone", Steering::Wheel}),
    CaseName);

// The pad and the phone hold full input where a keyboard player taps.
INSTANTIATE_TEST_SUITE_P(Cars, AnalogueSteering,
                         ::testing::Values(PlayerCar{"car_hatch_pad", Steering::Stick},
                                           PlayerCar{"car_sports_pad", Steering::Stick},
                                           PlayerCar{"car_muscle_pad", Steering::Stick},
                                           PlayerCar{"car_hatch_phone", Steering::Tilt},
                                           PlayerCar{"car_sports_phone", Steering::Tilt},
                                           PlayerCar{"car_muscle_phone", Steering::Tilt},
                                           PlayerCar{"car_hatch_phone", Steering::Wheel},
                                           PlayerCar{"car_sports_phone", Steering::Wheel},
                                           PlayerCar{"car_muscle_phone", Steering::Wheel}),
                         CaseName);

INSTANTIATE_TEST_SUITE_P(Cars, PlayerReversing,
                         ::testing::Values(PlayerCar{"car_hatch", Steering::Keys},
                                           PlayerCar{"car_sports", Steering::Keys},
                                           PlayerCar{"car_muscle", Steering::Keys}),
                         CaseName);

}  // namespace
}  // namespace vtr
