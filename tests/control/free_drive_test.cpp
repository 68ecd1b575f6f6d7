// The free-drive controllers on the fixture scene without its race manager: each drives, steers
// and shifts a car with no race around it; the reset control does nothing; the keyboard pedals swap
// in reverse only with the automatic gearbox; the touch shift items act in every frame they are
// held; and the older stand-alone controller's fixed keys, boost key and traction cut.

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>

#include "control/vtr_car_c2_free_drive.h"
#include "control/vtr_car_controller_free_drive.h"
#include "platform/core/node.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody.h"
#include "tests/control/player_scene_support.h"
#include "vehicle/car_engine.h"
#include "vehicle/car_setup.h"

namespace vtr::test {
namespace {

constexpr int kReverseGear = 0;
constexpr int kNeutralGear = 1;
constexpr int kFirstGear = 2;

class FreeDriveTest : public PlayerScene {
protected:
    Vector3 Position() const { return Car().GetNode().Position(); }
    float Yaw() const { return Car().GetNode().Rotation().EulerAngles().y; }
};

TEST_F(FreeDriveTest, EveryControllerDrivesSteersAndShiftsWithoutARace) {
    struct Case {
        const char* controller;
        std::function<void(bool)> throttle;
        std::function<void(bool)> steerRight;
        std::function<void(bool)> shiftUp;
        std::function<void(bool)> reset;
    };
    const auto key = [](KeyCode code) { return [code](bool down) { Key(code, down); }; };
    const auto item = [](int finger, const char* name) {
        return [finger, name](bool down) { down ? TouchItem(finger, name) : LiftFinger(finger, name); };
    };
    const Case cases[] = {
        {"VtrCar_C2_FreeDrive", key(KeyCode::UpArrow), key(KeyCode::RightArrow), key(KeyCode::E),
         key(KeyCode::R)},
        {"VtrCar_C2_GamePadFreeDrive",
         [](bool down) { In().PadAxisEvent(PadAxis::RightTrigger, down ? 1.0f : 0.0f); },
         [](bool down) { In().PadAxisEvent(PadAxis::LeftX, down ? 1.0f : 0.0f); },
         [](bool down) { In().PadButtonEvent(PadButton::RightShoulder, down); },
         [](bool down) { In().PadButtonEvent(PadButton::Back, down); }},
        {"VtrCar_C2_MobileFreeDrive", item(1, "Throttle"), item(2, "SteerRight"), item(3, "ShiftUp"),
         item(4, "Reset")},
        {"VtrCar_ControllerFreeDrive", key(KeyCode::UpArrow), key(KeyCode::RightArrow), key(KeyCode::A),
         key(KeyCode::R)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.controller);
        // The phone car steers with its buttons here, not the wheel item.
        LoadFreeDrive(c.controller, std::string(c.controller) == "VtrCar_C2_MobileFreeDrive"
                                        ? json{{"UseTouchSteer", false}}
                                        : json::object());
        ASSERT_EQ(FindObject("_RaceManager"), nullptr);
        Setup().EngineData.Automatic = false;
        const int startGear = CarEngine().CurrentGear;
        EXPECT_EQ(startGear, kFirstGear) << "the engine's own start gear";

        // At a standstill, with no race to start: a gear up is asked for at once.
        c.shiftUp(true);
        Frames(1);
        c.shiftUp(false);
        EXPECT_TRUE(CarEngine().isClutch);
        EXPECT_EQ(CarEngine().gearToChange, startGear + 1);
        EXPECT_FALSE(Setup().EngineData.Automatic) << "the gearbox mode of the set-up stays";
        Seconds(1.0f);
        EXPECT_EQ(CarEngine().CurrentGear, startGear + 1);
        c.throttle(true);
        Seconds(3.0f);
        EXPECT_GT(Position().z, 3.0f);
        EXPECT_GT(CarEngine().throttle, 0.5f);

        // Steering right turns the car clockwise (yaw grows from 0).
        c.steerRight(true);
        Seconds(1.5f);
        c.steerRight(false);
        const float yaw = Yaw();
        EXPECT_GT(yaw, 3.0f);
        EXPECT_LT(yaw, 180.0f);

        // The reset control does nothing: the car goes on from where it is.
        c.throttle(false);
        const Vector3 before = Position();
        c.reset(true);
        Frames(1);
        c.reset(false);
        EXPECT_LT(Vector3::Distance(Position(), before), 1.0f);
        EXPECT_EQ(log_.Count(LogLevel::Info, "Resetting Player Car"), 0);
        EXPECT_EQ(log_.CountContaining(LogLevel::Warning, "RaceManager"), 0) << LoggedProblems();
        Frames(1);
    }
}

TEST_F(FreeDriveTest, KeyboardPedalsSwapInReverseOnlyWithTheAutomaticGearbox) {
    struct Case {
        bool automatic;
        bool backsUp;  // in reverse, the brake key drives backwards
    };
    for (const Case& c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.automatic ? "automatic" : "manual");
        LoadFreeDrive("VtrCar_C2_FreeDrive");
        Setup().EngineData.Automatic = c.automatic;
        CarEngine().CurrentGear = kReverseGear;
        Key(KeyCode::DownArrow, true);
        Frames(1);
        auto& controller = Controller<VtrCar_C2_FreeDrive>();
        EXPECT_EQ(controller.ThrottlePressed, c.backsUp);
        EXPECT_EQ(controller.BrakePressed, !c.backsUp);
        Key(KeyCode::DownArrow, false);
        Frames(1);
    }
}

TEST_F(FreeDriveTest, GamePadBrakesAndBacksUpOnItsBrakeTriggerUnsmoothed) {
    // Unsmoothed pedals come from the raw pedal value alone, which carries the brake trigger too.
    LoadFreeDrive("VtrCar_C2_GamePadFreeDrive");
    In().PadAxisEvent(PadAxis::LeftTrigger, 1.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(CarEngine().brake, 1.0f);
    EXPECT_EQ(CarEngine().throttle, 0.0f);
    CarEngine().CurrentGear = kReverseGear;
    const float z = Position().z;
    Seconds(2.0f);
    EXPECT_EQ(CarEngine().CurrentGear, kReverseGear);
    EXPECT_LT(Position().z, z - 0.5f);
}

TEST_F(FreeDriveTest, TouchShiftItemsActInEveryFrameTheyAreHeld) {
    // At a standstill: a tap shifts once; a held item shifts again whenever the clutch is back in.
    struct Case {
        float heldSeconds;
        int gears;
    };
    for (const Case& c : {Case{0.02f, 1}, Case{1.5f, 3}}) {
        LoadFreeDrive("VtrCar_C2_MobileFreeDrive");
        Setup().EngineData.Automatic = false;
        const int startGear = CarEngine().CurrentGear;
        TouchItem(1, "ShiftUp");
        Seconds(c.heldSeconds);
        LiftFinger(1, "ShiftUp");
        Seconds(1.0f);
        EXPECT_GE(CarEngine().CurrentGear, startGear + c.gears) << c.heldSeconds << " s";
        if (c.gears == 1) {
            EXPECT_EQ(CarEngine().CurrentGear, startGear + 1);
        }
    }
}

TEST_F(FreeDriveTest, TouchFreeDriveWithoutATouchManagerDoesNothing) {
    LoadFreeDrive("VtrCar_C2_MobileFreeDrive", json::object(), [](json& scene) {
        json& objects = scene["objects"];
        for (auto it = objects.begin(); it != objects.end(); ++it) {
            if ((*it)["name"] == "_VtrTapcraftManager") {
                objects.erase(it);
                break;
            }
        }
    });
    EXPECT_EQ(log_.Count(LogLevel::Warning, "TAPCRAFT WARNING : Tapcraft Manager Not Found!"), 1);
    CarEngine().throttle = 0.25f;
    Frames(2);
    EXPECT_EQ(CarEngine().throttle, 0.25f) << "not even the engine feed runs";
}

TEST_F(FreeDriveTest, StandAloneControllerKeysBoostAndTractionCut) {
    LoadFreeDrive("VtrCar_ControllerFreeDrive");
    auto& controller = Controller<VtrCar_ControllerFreeDrive>();
    VtrCar_Engine& engine = CarEngine();
    // The keys reach the input state with the next frame; then the controller's own frame step
    // runs at the slip ratio asked for.
    const auto frameAtSlip = [&](float slip) {
        engine.slipRatio = slip;
        controller.OnFrame();
    };
    const auto press = [this](std::initializer_list<KeyCode> keys, bool down) {
        for (KeyCode k : keys) Key(k, down);
        Frames(1);
    };

    // Both arrows: right wins.
    press({KeyCode::LeftArrow, KeyCode::RightArrow}, true);
    for (int i = 0; i < 10; ++i) frameAtSlip(0.0f);
    EXPECT_GT(controller.steering, 0.0f);
    press({KeyCode::LeftArrow, KeyCode::RightArrow}, false);

    // The accelerate key with the wheels slipping and traction control on: no throttle.
    press({KeyCode::UpArrow}, true);
    controller.throttle = 0.0f;
    for (int i = 0; i < 5; ++i) frameAtSlip(0.15f);
    EXPECT_EQ(controller.throttle, 0.0f);
    // Once the slip falls below 0.1 it climbs at 1 / throttleTime per second.
    frameAtSlip(0.05f);
    EXPECT_NEAR(controller.throttle, Time::FrameTime() / controller.throttleTime, 1e-5f);
    press({KeyCode::UpArrow}, false);

    // The boost key raises it while the wheels spin.
    press({KeyCode::LeftShift}, true);
    controller.throttle = 0.0f;
    for (int i = 0; i < 5; ++i) frameAtSlip(0.5f);
    EXPECT_GT(controller.throttle, 0.0f);
    press({KeyCode::LeftShift}, false);

    // Both pedals: the accelerate key clears the brake and the brake key raises it again, so in
    // every frame the brake holds one frame's rise and the throttle is 0.
    press({KeyCode::UpArrow, KeyCode::DownArrow}, true);
    for (int i = 0; i < 5; ++i) {
        frameAtSlip(0.0f);
        EXPECT_EQ(controller.throttle, 0.0f);
        EXPECT_NEAR(controller.brake, Time::FrameTime() / controller.throttleTime, 1e-5f);
    }
}

}  // namespace
}  // namespace vtr::test
