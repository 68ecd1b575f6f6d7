// The race phases on every player controller, and the keyboard and game-pad controllers on the
// default keys and pad controls of the shipped input map: pedals, steering, shifting, headlights,
// the handbrake, and the older controller's own smoothing and start.

#include <gtest/gtest.h>

#include <string>

#include "control/vtr_car_c2_gamepad_race.h"
#include "control/vtr_car_c2_human.h"
#include "control/vtr_car_human_controller.h"
#include "platform/core/node.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody.h"
#include "race/racer_register.h"
#include "tests/control/player_scene_support.h"
#include "vehicle/car_engine.h"
#include "vehicle/car_setup.h"

namespace vtr::test {
namespace {

// The engine counts gears from reverse, so a forward gear's index is one more than its number:
// kFirstGear + 1 is second gear.
constexpr int kReverseGear = 0;
constexpr int kNeutralGear = 1;
constexpr int kFirstGear = 2;

// The fields of component TYPE on a car description's root.
json& RootFields(json& car, std::string_view type) {
    // Returns a reference into the description, so writing through it changes the car that gets
    // built. It looks at the root's own components and takes the first of that type; a missing one
    // throws, which fails the test with a clear message.
    for (json& component : car["components"]) {
        if (component["type"] == type) return component["fields"];
    }
    throw std::runtime_error("the car has no " + std::string(type));
}

class PlayerControllerTest : public PlayerScene {
protected:
    // Signed distance along the world's +Z axis, not along the car's own nose: negative means the
    // car went backwards from FROM.
    float ForwardTravel(const Vector3& from) const {
        return Vector3::Dot(Car().GetNode().Position() - from, Vector3(0, 0, 1));
    }
};

// Takes each controller through waiting, racing and finished on a freshly loaded scene. The
// controller's name is added to the checks because a failure inside the loop would not tell which
// case it was.
TEST_F(PlayerControllerTest, EveryControllerAppliesTheRacePhases) {
    struct Case {
        const char* controller;
        float handbrakeBeforeStart;  // the game pad's handbrake follows its button in every phase
        float handbrakeFinished;
    };
    const Case cases[] = {
        {"VtrCar_C2_MobileRace", 1.0f, 0.5f},
        {"VtrCar_C2_Human", 1.0f, 0.5f},
        {"VtrCar_C2_GamePadRace", 0.0f, 0.0f},
        {"VtrCar_HumanController", 1.0f, 0.5f},
    };
    for (const Case& c : cases) {
        Load(c.controller);
        Frames(2);
        EXPECT_EQ(CarEngine().CurrentGear, kNeutralGear) << c.controller;
        EXPECT_FALSE(Setup().EngineData.Automatic) << c.controller;
        EXPECT_EQ(CarEngine().handbrake, c.handbrakeBeforeStart) << c.controller;

        StartRace();
        // One frame is enough for the start to take effect.
        Frames(1);
        EXPECT_EQ(CarEngine().CurrentGear, kFirstGear) << c.controller;
        EXPECT_TRUE(Setup().EngineData.Automatic) << c.controller;
        EXPECT_EQ(CarEngine().handbrake, 0.0f) << c.controller;

        // First gear is engaged once: neutral chosen later stays.
        CarEngine().CurrentGear = kNeutralGear;
        // If the phase engaged first gear in each frame, these two would replace the neutral
        // chosen by hand.
        Frames(2);
        EXPECT_EQ(CarEngine().CurrentGear, kNeutralGear) << c.controller;

        MarkFinished();
        Frames(1);
        EXPECT_EQ(CarEngine().CurrentGear, kNeutralGear) << c.controller;
        // Neutral alone does not tell the finish from the wait before the start; the gearbox left
        // on automatic does.
        EXPECT_TRUE(Setup().EngineData.Automatic) << c.controller;
        EXPECT_EQ(CarEngine().handbrake, c.handbrakeFinished) << c.controller;
        EXPECT_EQ(CarEngine().throttle, 0.0f) << c.controller;
    }
}

TEST_F(PlayerControllerTest, TheTouchControlsShowOnlyForATouchCar) {
    // The scene's touch manager with its wheel, pedals and buttons would do nothing for the
    // keyboard and pad cars.
    const std::pair<const char*, bool> cases[] = {
        {"VtrCar_C2_Human", false},
        {"VtrCar_HumanController", false},
        {"VtrCar_C2_GamePadRace", false},
        {"VtrCar_C2_MobileRace", true},
    };
    for (const auto& [controller, touch] : cases) {
        Load(controller);
        Frames(2);
        EXPECT_EQ(FindObject("_VtrTapcraftManager") != nullptr, touch) << controller;
    }
}

TEST_F(PlayerControllerTest, KeyboardDrivesForwardAndTheBrakeWins) {
    Load("VtrCar_C2_Human");
    StartRace();
    const Vector3 start = Car().GetNode().Position();
    Key(KeyCode::UpArrow, true);
    Seconds(2.0f);
    EXPECT_GT(CarEngine().throttle, 0.9f);
    EXPECT_GT(ForwardTravel(start), 1.0f);

    // The up arrow is still held, so the zero throttle comes from the brake winning and not from a
    // released key.
    Key(KeyCode::DownArrow, true);
    Seconds(0.2f);
    EXPECT_EQ(CarEngine().throttle, 0.0f);
    EXPECT_GT(CarEngine().brake, 0.0f);
}

TEST_F(PlayerControllerTest, KeyboardSteersOnlyWhileRacing) {
    Load("VtrCar_C2_Human");
    // The key goes down before the start and stays down, so the race phase is the one thing that
    // changes between the two checks.
    Key(KeyCode::RightArrow, true);
    Seconds(0.5f);
    EXPECT_EQ(CarEngine().steer, 0.0f);
    StartRace();
    Seconds(0.5f);
    EXPECT_GT(CarEngine().steer, 0.2f);
}

TEST_F(PlayerControllerTest, ShiftKeysShiftOnlyWhileRacing) {
    Load("VtrCar_C2_Human");
    Key(KeyCode::E, true);
    Frames(1);
    EXPECT_FALSE(CarEngine().isClutch);
    // Let go before the start, so that the press below is a new one.
    Key(KeyCode::E, false);
    StartRace();
    // A frame for the race phase to engage first gear; the shift up then has gear 2 to start from
    // and aims at 3.
    Frames(1);
    Key(KeyCode::E, true);
    Frames(1);
    // A shift takes time: right after the key the clutch is in and the target is set, so the test
    // looks at these and not at CurrentGear.
    EXPECT_TRUE(CarEngine().isClutch);
    EXPECT_EQ(CarEngine().gearToChange, kFirstGear + 1);
}

TEST_F(PlayerControllerTest, TheLightsKeyTogglesTheHeadlights) {
    for (const char* controller : {"VtrCar_C2_Human", "VtrCar_C2_GamePadRace", "VtrCar_HumanController"}) {
        Load(controller);
        Key(KeyCode::L, true);
        Frames(1);
        EXPECT_TRUE(Setup().LightsData.LightsOn) << controller;
        Key(KeyCode::L, false);
        // The frame with the key up lets the next press count as a second one.
        Frames(1);
        Key(KeyCode::L, true);
        Frames(1);
        EXPECT_FALSE(Setup().LightsData.LightsOn) << controller;
        Key(KeyCode::L, false);
    }
}

TEST_F(PlayerControllerTest, TheOlderKeyboardControllerResetsAndLogsToo) {
    Load("VtrCar_HumanController");
    StartRace();
    // Placed off the spot the reset chooses, so both coordinates must change: x from 3 to 4.1 and
    // z from 65 to 64.
    PlaceCar({3, 0, 65}, 0.0f);
    Key(KeyCode::R, true);
    Frames(1);
    EXPECT_EQ(log_.Count(LogLevel::Info, "Resetting Player Car"), 1);
    EXPECT_NEAR(Car().GetNode().Position().x, 4.1f, 1e-3f);
    EXPECT_NEAR(Car().GetNode().Position().z, 64.0f, 1e-3f);
}

TEST_F(PlayerControllerTest, GamePadTriggersDriveBrakeAndBackUpUnsmoothed) {
    Load("VtrCar_C2_GamePadRace");
    StartRace();
    // Part way down: the engine gets the trigger's value past its dead zone as it is.
    In().PadAxisEvent(PadAxis::RightTrigger, 0.6f);
    Frames(1);
    // The dead zone alters the 0.6, so this pair of checks gives a wide range and the next one
    // compares with the raw axis exactly.
    EXPECT_GT(CarEngine().throttle, 0.3f);
    EXPECT_LT(CarEngine().throttle, 0.7f);
    EXPECT_FLOAT_EQ(CarEngine().throttle, Input::GetAxisRaw("Throttle"));
    In().PadAxisEvent(PadAxis::RightTrigger, 0.0f);
    In().PadAxisEvent(PadAxis::LeftTrigger, 1.0f);
    Frames(1);
    // Full brake within one frame shows that nothing ramps it.
    EXPECT_FLOAT_EQ(CarEngine().brake, 1.0f);
    EXPECT_EQ(CarEngine().throttle, 0.0f);

    // In reverse the left trigger backs the car up.
    CarEngine().CurrentGear = kReverseGear;
    const Vector3 start = Car().GetNode().Position();
    // The left trigger is still fully down from the check above; the gear alone turns it from
    // brake into throttle.
    Seconds(2.0f);
    EXPECT_TRUE(Controller<VtrCar_C2_GamePadRace>().ThrottlePressed);
    EXPECT_EQ(CarEngine().CurrentGear, kReverseGear);
    EXPECT_LT(ForwardTravel(start), -0.5f);
}

// Covers the phase in which the other controllers hold the handbrake on by themselves.
TEST_F(PlayerControllerTest, GamePadHandbrakeFollowsItsButtonBeforeTheStart) {
    Load("VtrCar_C2_GamePadRace");
    Frames(1);
    EXPECT_EQ(CarEngine().handbrake, 0.0f);
    In().PadButtonEvent(PadButton::A, true);
    Frames(1);
    EXPECT_EQ(CarEngine().handbrake, 1.0f);
}

TEST_F(PlayerControllerTest, ControllersWithoutARaceManagerWarnAndStayIdle) {
    for (const char* controller : {"VtrCar_C2_Human", "VtrCar_C2_GamePadRace", "VtrCar_HumanController"}) {
        // The log is emptied for each controller so that the count of 1 below is its own.
        log_.Clear();
        // The race still spawns the car, but no object is named "_RaceManager".
        Load(controller, json::object(),
             [](json& scene) { SceneObject(scene, "_RaceManager")["name"] = "Race"; });
        Key(KeyCode::UpArrow, true);
        // Several frames, to show that the warning comes once and not with each frame.
        Frames(5);
        Key(KeyCode::UpArrow, false);
        EXPECT_EQ(log_.Count(LogLevel::Warning, "VANTOR WARNING\r\nRaceManager object is missing!"), 1)
            << controller;
        EXPECT_EQ(CarEngine().throttle, 0.0f) << controller;
        // Not even the handbrake of the waiting phase is applied: without the race manager no
        // phase runs.
        EXPECT_EQ(CarEngine().handbrake, 0.0f) << controller;
    }
}

// Unlike a computer driver, a player who holds the brake at rest does want to back up. The gearbox
// picks reverse by itself, and the brake key then counts as the throttle.
TEST_F(PlayerControllerTest, KeyboardBrakeAtRestBacksUpThroughTheAutomaticGearbox) {
    Load("VtrCar_C2_Human");
    StartRace();
    Frames(1);
    const Vector3 start = Car().GetNode().Position();
    Key(KeyCode::DownArrow, true);
    Seconds(2.0f);
    EXPECT_EQ(CarEngine().CurrentGear, kReverseGear);
    EXPECT_TRUE(Controller<VtrCar_C2_Human>().ThrottlePressed);
    EXPECT_LT(ForwardTravel(start), -0.5f);
}

class HumanControllerTest : public PlayerScene {
protected:
    // The controller's own values, which differ from the engine's where a phase overrides them.
    // Several tests below compare the two.
    VtrCar_HumanController& Human() const { return Controller<VtrCar_HumanController>(); }
};

TEST_F(HumanControllerTest, StartSetsTheCentreOfMassAndAppliesTheInertiaFactorOnce) {
    // The controller finds its centre of mass by name, so the car edit at the end of this call
    // must add a child called "_ControllerCentre".
    Load("VtrCar_HumanController", {{"centerOfMass", "_ControllerCentre"}}, {}, [](json& car) {
        json& setup = RootFields(car, "VtrCar_Setup");
        // Cleared so that the centre measured below can come from the controller alone.
        setup["CenterOfMass"] = nullptr;
        setup["CarInteria"] = 2.0;
        car["children"].push_back({{"name", "_ControllerCentre"}, {"position", {0, 0.2, 0.3}}});
    });
    const Vector3 centre = Body().CenterOfMass();
    EXPECT_NEAR(centre.y, 0.2f, 1e-5f);
    EXPECT_NEAR(centre.z, 0.3f, 1e-5f);
    // The set-up applied the factor before the controller started; the controller's application
    // scales the collider-derived tensor again, not the already scaled one.
    const Vector3 derived = Body().DerivedInertiaTensor();
    const Vector3 tensor = Body().InertiaTensor();
    EXPECT_NEAR(tensor.x, derived.x * 2.0f, derived.x * 1e-4f);
    EXPECT_NEAR(tensor.y, derived.y * 2.0f, derived.y * 1e-4f);
    EXPECT_NEAR(tensor.z, derived.z * 2.0f, derived.z * 1e-4f);
}

// No arrow key is pressed: shift by itself gives 1 × 1.3, in a single frame and above the usual
// limit of 1.
TEST_F(HumanControllerTest, LeftShiftGivesFullThrottleTimesTheBonus) {
    Load("VtrCar_HumanController", {{"throttleBonus", 1.3}});
    StartRace();
    Key(KeyCode::LeftShift, true);
    Frames(1);
    EXPECT_FLOAT_EQ(CarEngine().throttle, 1.3f);
}

TEST_F(HumanControllerTest, PedalsJumpRampAndDrop) {
    // Before the start: neutral and a manual gearbox, so no wheel slips and reverse never engages.
    Load("VtrCar_HumanController");
    Key(KeyCode::UpArrow, true);
    Frames(1);
    // Read from the controller, because before the start the phase decides what throttle the
    // engine gets.
    EXPECT_FLOAT_EQ(Human().throttle, 1.0f);
    Key(KeyCode::UpArrow, false);
    Seconds(0.25f);  // a release time of 0.5 s
    // Half of the 0.5 s release time has passed, so half the throttle is left; the tolerance
    // covers a frame more or less.
    EXPECT_NEAR(Human().throttle, 0.5f, 0.03f);

    Key(KeyCode::DownArrow, true);
    Seconds(0.5f);  // a rise time of 1 s
    EXPECT_NEAR(CarEngine().brake, 0.5f, 0.03f);
    Key(KeyCode::DownArrow, false);
    Frames(1);
    // The brake drops to 0 in one frame, where the throttle took its release time.
    EXPECT_EQ(CarEngine().brake, 0.0f);
}

TEST_F(HumanControllerTest, SteeringIsThreeValuedAndCentredOutsideTheRace) {
    Load("VtrCar_HumanController");
    In().PadAxisEvent(PadAxis::LeftX, 0.5f);
    Seconds(0.5f);
    // Half a stick's travel counts as full right: only the sign is kept.
    EXPECT_EQ(Human().steerInput, 1.0f);
    EXPECT_EQ(CarEngine().steer, 0.0f);
    // The steering ramps on meanwhile: at rest centre to full lock takes 1.2 s.
    StartRace();
    Seconds(0.6f);
    // The ramp ran for 0.5 s before the start and 0.6 s after it, 1.1 s of the 1.2 s to full lock.
    // Had it begun at the start, the steer would be about 0.5.
    EXPECT_NEAR(CarEngine().steer, 1.1f / 1.2f, 0.02f);
}

}  // namespace
}  // namespace vtr::test
