// The phone's race controller on scripted touches and tilt: pedals from the touch items, the tilt
// table, the steering choice switching the kit manager's wheel, the manager's driving options,
// shifting, and how it reports touch managers it cannot use.

#include <gtest/gtest.h>

#include <algorithm>

#include "control/vtr_car_c2_mobile_race.h"
#include "frontend/choose_car.h"
#include "platform/core/node.h"
#include "platform/core/world.h"
#include "platform/gui/gui_coordinates.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody.h"
#include "platform/runtime/command_line.h"
#include "tests/control/player_scene_support.h"
#include "touch/vtr_tapcraft_manager.h"
#include "touch/vtr_tapcraft_touch_items.h"
#include "vehicle/car_engine.h"
#include "vehicle/car_setup.h"

namespace vtr::test {
namespace {

constexpr int kReverseGear = 0;

// Fixture for the phone controller's tests. Most tests load a scene, put fingers or tilt into the
// input state, run frames, and then read both the controller's own fields and what reached the
// engine.
class MobileRaceTest : public PlayerScene {
protected:
    void TearDown() override {
        // The steering choice is static, so it outlives the scene. Left at 1 by one test, it would
        // switch the wheel on in the next test that loads without setting it.
        ChooseCar::steeringControlIndex = 0;
        // No game switch from a test outlives it.
        const char* argv[] = {"vantor"};
        RunOptions options;
        // Parsing a command line that holds only the program name puts the switches back to their
        // defaults, so a --steering value given in one test does not decide the steering in the
        // next.
        ParseCommandLine(1, argv, options);
        PlayerScene::TearDown();
    }
    void LoadMobile(json fields = json::object(), const std::function<void(json&)>& editScene = {}) {
        Load("VtrCar_C2_MobileRace", std::move(fields), editScene);
    }
    VtrCar_C2_MobileRace& Mobile() const { return Controller<VtrCar_C2_MobileRace>(); }
    // Dereferences both lookups unchecked, so it is only for scenes that still hold the kit
    // manager object with its component.
    VtrTapcraft::TapcraftManager& Kit() const {
        return *FindObject("_VtrTapcraftManager")->GetComponent<VtrTapcraft::TapcraftManager>();
    }
    // Goes through the manager's node, and has to find the wheel while it is switched off too,
    // since the steering tests read ActiveSelf() as false through it.
    Object& WheelObject() const {
        return FindObject("_VtrTapcraftManager")->GetNode().Find("Wheel")->GetObject();
    }
    // Signed distance along +z: sideways drift does not count, and backing up gives a negative
    // value.
    float ForwardTravel(const Vector3& from) const {
        return Vector3::Dot(Car().GetNode().Position() - from, {0, 0, 1});
    }
};

TEST_F(MobileRaceTest, AutoThrottleDrivesUntouchedAndTheBrakeItemBrakes) {
    LoadMobile({{"AutoThrootle", true}});
    StartRace();
    const Vector3 start = Car().GetNode().Position();
    Seconds(2.0f);
    EXPECT_TRUE(Mobile().ThrottlePressed);
    EXPECT_FALSE(Mobile().BrakePressed);
    EXPECT_GT(ForwardTravel(start), 1.0f);

    // No throttle item is held here, so the throttle being cut shows that the brake item overrides
    // the automatic throttle as well.
    TouchItem(1, "Brake");
    Seconds(0.3f);
    EXPECT_FALSE(Mobile().ThrottlePressed);
    EXPECT_TRUE(Mobile().BrakePressed);
    EXPECT_EQ(CarEngine().throttle, 0.0f);
    EXPECT_GT(CarEngine().brake, 0.0f);
}

TEST_F(MobileRaceTest, BothPedalItemsHeldInAForwardGearBrake) {
    LoadMobile();
    StartRace();
    TouchItem(1, "Throttle");
    Seconds(1.0f);
    EXPECT_GT(CarEngine().throttle, 0.0f);
    // A second finger id keeps the first finger down on the throttle item. The throttle must be
    // exactly 0 after a single frame, so it is cut at once and not ramped down.
    TouchItem(2, "Brake");
    Frames(1);
    EXPECT_FALSE(Mobile().ThrottlePressed);
    EXPECT_TRUE(Mobile().BrakePressed);
    EXPECT_EQ(CarEngine().throttle, 0.0f);
    EXPECT_GT(CarEngine().brake, 0.0f);
}

TEST_F(MobileRaceTest, InReverseTheBrakeItemBacksTheCarUp) {
    // A manual gearbox, so that reverse stays engaged.
    LoadMobile({{"AutoGear", false}});
    StartRace();
    Frames(1);  // first gear engaged
    // Set only after the first racing frame, because the controller engages first gear once at the
    // start and would overwrite a reverse gear chosen earlier.
    CarEngine().CurrentGear = kReverseGear;
    const Vector3 start = Car().GetNode().Position();
    TouchItem(1, "Brake");
    Seconds(2.0f);
    // The flags tell what the pedals do, not which item is touched: in reverse the held brake item
    // counts as the throttle.
    EXPECT_TRUE(Mobile().ThrottlePressed);
    EXPECT_FALSE(Mobile().BrakePressed);
    EXPECT_LT(ForwardTravel(start), -0.5f);
}

TEST_F(MobileRaceTest, UnsmoothedPedalsFollowTheItems) {
    LoadMobile({{"SmoothThrottle", false}});
    StartRace();
    TouchItem(1, "Throttle");
    // One frame is enough for the full value because nothing ramps; with smoothing the pedal would
    // still be on its way up.
    Frames(1);
    EXPECT_FLOAT_EQ(CarEngine().throttle, 1.0f);
    TouchItem(2, "Brake");
    Frames(1);
    EXPECT_FLOAT_EQ(CarEngine().brake, 1.0f);
    EXPECT_EQ(CarEngine().throttle, 0.0f);
}

TEST_F(MobileRaceTest, TiltSteeringRows) {
    // C is a straight line from (0, 0) to (1, 1.6), flat outside: C(0.4) = 0.64, C(0.3) = 0.48, C(−0.3) = 0.
    LoadMobile({{"UseAccSteer", true},
                {"UseTouchSteer", false},
                {"SteeringSensitivity", 1.5},
                {"SteeringCurve", {{0, 0, 1.6, 1.6}, {1, 1.6, 1.6, 1.6}}}});
    // The two axes differ in sign and size, so a row that read the wrong axis could not pass: y =
    // 0.4 is the default axis and x = -0.3 the one UseXAxis selects.
    In().SetTilt(Vector3(-0.3f, 0.4f, -0.87f));
    struct Case {
        bool curve, xAxis, invert;
        float steer;
    };
    // Without the curve the input is axis * sensitivity * 0.5, so 0.4 * 1.5 * 0.5 = 0.3, and
    // inverting flips the sign. With the curve the sensitivity plays no part: C(0.4) gives 0.64 as
    // it is.
    const Case cases[] = {
        {false, false, false, 0.4f * 1.5f * 0.5f},
        {false, false, true, -0.4f * 1.5f * 0.5f},
        {false, true, false, -0.3f * 1.5f * 0.5f},
        {false, true, true, 0.3f * 1.5f * 0.5f},
        {true, false, false, 0.64f},
        {true, false, true, -0.64f},
        {true, true, false, -0.48f},  // the curve read on |a.x|, mirrored for a tilt to the left
        {true, true, true, 0.0f},     // −C(a.x) = −C(−0.3)
    };
    VtrCar_C2_MobileRace& mobile = Mobile();
    // The flags are changed on the running controller and take effect in the next frame, so one
    // loaded scene serves all the rows.
    for (const Case& c : cases) {
        mobile.UseCurve = c.curve;
        mobile.UseXAxis = c.xAxis;
        mobile.InvertAxis = c.invert;
        Frames(1);
        EXPECT_NEAR(mobile.steerInput, c.steer, 1e-5f)
            << "curve " << c.curve << ", x axis " << c.xAxis << ", inverted " << c.invert;
        // Unsmoothed steering takes the input as it is.
        EXPECT_NEAR(CarEngine().steer, c.steer, 1e-5f);
    }

    mobile.UseCurve = false;
    mobile.UseXAxis = false;
    mobile.InvertAxis = false;
    // 0.4 * 10 * 0.5 would be 2.0, so this checks that the input is limited to full lock at 1.
    mobile.SteeringSensitivity = 10.0f;
    Frames(1);
    EXPECT_FLOAT_EQ(mobile.steerInput, 1.0f);
}

TEST_F(MobileRaceTest, OnADesktopTheKeyboardTiltsTheDevice) {
    LoadMobile({{"UseAccSteer", true}, {"UseTouchSteer", false}});
    Key(KeyCode::Comma, true);
    Seconds(0.3f);
    const float tilt = Input::Acceleration().y;
    EXPECT_LT(tilt, -0.4f);
    // The sensitivity is left at its loaded value, which makes the factor 0.5 alone: a tilt of
    // -0.4 would steer by -0.2.
    EXPECT_NEAR(Mobile().steerInput, tilt * 0.5f, 1e-5f);
}

TEST_F(MobileRaceTest, TheSteeringChoiceSwitchesTheWheelItem) {
    // The choice has to be set before the load, since the controller takes it over while starting:
    // 0 means tilt and 1 means the wheel item.
    ChooseCar::steeringControlIndex = 0;
    LoadMobile();
    EXPECT_FALSE(Mobile().UseTouchSteer);
    EXPECT_FALSE(WheelObject().ActiveSelf());
    EXPECT_EQ(log_.Count(LogLevel::Info, "_VtrTapcraftManager (VtrTapcraftManager)"), 1);

    ChooseCar::steeringControlIndex = 1;
    LoadMobile();
    EXPECT_TRUE(Mobile().UseTouchSteer);
    EXPECT_TRUE(WheelObject().ActiveSelf());
}

TEST_F(MobileRaceTest, TheCommandLineChoosesTheSteeringForTheRun) {
    struct Case {
        const char* value;
        int choiceBefore;
        bool wheel;
        bool reported;
    };
    const Case cases[] = {
        {"wheel", 0, true, false},
        {"tilt", 1, false, false},
    };
    for (const Case& c : cases) {
        const char* argv[] = {"vantor", "--steering", c.value};
        RunOptions options;
        ASSERT_EQ(ParseCommandLine(3, argv, options).kind, ParseResult::Kind::Run);
        // Each case starts from the opposite choice, so a pass can only come from the command line
        // and not from what was stored before.
        ChooseCar::steeringControlIndex = c.choiceBefore;
        log_.Clear();
        LoadMobile();
        EXPECT_EQ(Mobile().UseTouchSteer, c.wheel) << c.value;
        EXPECT_EQ(WheelObject().ActiveSelf(), c.wheel) << c.value;
        // The switch also rewrites the stored choice itself, not just the controller's flag.
        EXPECT_EQ(ChooseCar::steeringControlIndex != 0, c.wheel) << c.value;
        EXPECT_EQ(log_.CountContaining(LogLevel::Warning, "--steering takes tilt or wheel"),
                  c.reported ? 1 : 0)
            << c.value;
    }
    // Any other value is refused by the command line, before a scene loads.
    const char* argv[] = {"vantor", "--steering", "sideways"};
    RunOptions options;
    // The refusal is printed to stderr, so capturing has to begin before the parse and ends when
    // the text is fetched.
    testing::internal::CaptureStderr();
    const ParseResult refused = ParseCommandLine(3, argv, options);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("\"tilt\" or \"wheel\""), std::string::npos);
    EXPECT_EQ(refused.kind, ParseResult::Kind::Exit);
    EXPECT_EQ(refused.exitCode, 2);
}

TEST_F(MobileRaceTest, TheWheelItemSteersBeforeTiltAndButtons) {
    ChooseCar::steeringControlIndex = 1;
    LoadMobile({{"UseAccSteer", true}});
    // This tilt alone would steer left by -0.4, so the positive value expected below can only come
    // from the wheel.
    In().SetTilt(Vector3(0.0f, -0.8f, -0.6f));
    // A finger level right of the wheel's centre turns it 90 of its 105 degrees.
    const auto& wheel = *WheelObject().GetComponent<VtrTapcraft::TouchWheel>();
    const Vector2 centre =
        GuiToScreenPoint(Vector2(wheel.AlignLeft, wheel.AlignTop) + wheel.WheelSize * 0.5f, 640.0f);
    In().FingerDown(1, centre + Vector2(60.0f, 0.0f));
    Frames(1);
    EXPECT_NEAR(Mobile().steerInput, 90.0f / 105.0f, 1e-4f);

    // Without the wheel, tilt; without tilt, the steer buttons.
    In().FingerUp(1, centre + Vector2(60.0f, 0.0f));
    // The tilt flag is still on from the load, so switching the wheel off lets the tilt through:
    // -0.8 * 0.5 = -0.4.
    Mobile().UseTouchSteer = false;
    Frames(1);
    EXPECT_NEAR(Mobile().steerInput, -0.4f, 1e-5f);
    // The tilt stays at -0.8 but is no longer read. The button gives full lock, -1, in a single
    // frame.
    Mobile().UseAccSteer = false;
    TouchItem(2, "SteerLeft");
    Frames(1);
    EXPECT_EQ(Mobile().steerInput, -1.0f);
}

TEST_F(MobileRaceTest, TheManagersDrivingOptionsReplaceTheControllersOwn) {
    LoadMobile();
    VtrTapcraft::TapcraftManager& kit = Kit();
    // Turns on the manager's option set as a whole; the values below are written to the live
    // manager and reach the controller within the next frame.
    kit._EnableDrivingOptions = true;
    kit._EnableAutoThrottle = true;
    kit._EnableTiltSteer = true;
    kit._EnableTouchWheelSteer = false;
    kit._EnableAutoGear = false;
    kit._UseXAxis = true;
    kit._InvertAxis = true;
    kit._SteerSensitivity = 2.5f;
    Frames(1);
    const VtrCar_C2_MobileRace& mobile = Mobile();
    EXPECT_TRUE(mobile.AutoThrootle);
    EXPECT_TRUE(mobile.UseAccSteer);
    EXPECT_FALSE(mobile.UseTouchSteer);
    EXPECT_FALSE(mobile.AutoGear);
    EXPECT_TRUE(mobile.UseXAxis);
    EXPECT_TRUE(mobile.InvertAxis);
    EXPECT_FLOAT_EQ(mobile.SteeringSensitivity, 2.5f);
}

TEST_F(MobileRaceTest, ShiftItemsShiftOnlyWhileRacing) {
    LoadMobile();
    TouchItem(1, "ShiftUp");
    Frames(1);
    EXPECT_FALSE(CarEngine().isClutch);
    LiftFinger(1, "ShiftUp");
    // Lets the lifted finger clear before the race starts, so that the shift seen later comes from
    // the new touch.
    Frames(2);

    StartRace();
    Frames(1);
    TouchItem(1, "ShiftUp");
    Frames(1);
    EXPECT_TRUE(CarEngine().isClutch);
    // Gears count from reverse at 0 and neutral at 1, so first is 2 and the gear asked for is
    // second, 3. The change is still under way here, with the clutch in use.
    EXPECT_EQ(CarEngine().gearToChange, 3);
}

TEST_F(MobileRaceTest, AManagerObjectWithoutTheKitManagerIsReportedOnceAndTheControllerGoesOn) {
    // The fixture's own kit manager stays in the scene beside the added object, yet the controller
    // picks the pro object, as useProTapcraft shows.
    LoadMobile(json::object(), [](json& scene) {
        scene["objects"].push_back(
            {{"name", "_TapcraftProManager"}, {"components", {{{"type", "TapcraftManager"}}}}});
    });
    EXPECT_EQ(log_.Count(LogLevel::Warning,
                         "TAPCRAFT WARNING : \"_TapcraftProManager\" carries no VtrTapcraftManager, "
                         "so the steering choice has no wheel item to switch."),
              1);
    EXPECT_TRUE(Mobile().useProTapcraft);
    Frames(2);
    // Still driving the car: before the start it holds the handbrake on.
    EXPECT_EQ(CarEngine().handbrake, 1.0f);
    // Still one after the extra frames, so the warning belongs to the start and is not repeated in
    // each frame.
    EXPECT_EQ(log_.CountContaining(LogLevel::Warning, "TAPCRAFT"), 1);
}

TEST_F(MobileRaceTest, UnusableTouchManagersLeaveTheControllerIdle) {
    struct Case {
        const char* what;
        std::function<void(json&)> edit;
        LogLevel level;
        const char* text;
    };
    const Case cases[] = {
        {"no manager object",
         [](json& scene) {
             json& objects = scene["objects"];
             objects.erase(std::find_if(objects.begin(), objects.end(),
                                        [](const json& o) { return o["name"] == "_VtrTapcraftManager"; }));
         },
         LogLevel::Warning, "TAPCRAFT WARNING : Tapcraft Manager Not Found!"},
        {"a pro object without the contract",
         [](json& scene) {
             // The usable kit manager is still present, so this case also shows that the
             // controller does not fall back to it once a pro object is found.
             scene["objects"].push_back({{"name", "_TapcraftProManager"}});
         },
         LogLevel::Error,
         "TAPCRAFT ERROR : Tapcraft Pro Manager found but it doesn't implement iVtrTCM interface. Please "
         "check "
         "documentation."},
        {"a kit object without the contract",
         [](json& scene) {
             // The object keeps its name, so the lookup succeeds and it is the check for the
             // contract that fails, which gives an error in place of the "not found" warning.
             json& kit = SceneObject(scene, "_VtrTapcraftManager");
             kit["components"] = json::array();
             kit["children"] = json::array();
         },
         LogLevel::Error,
         "TAPCRAFT ERROR : Tapcraft Manager found but it doesn't implement iVtrTCM interface. Please check "
         "documentation."},
    };
    for (const Case& c : cases) {
        log_.Clear();
        LoadMobile({}, c.edit);
        Frames(2);
        EXPECT_EQ(log_.Count(c.level, c.text), 1) << c.what;
        // In the error cases this count must be 0: a manager that was found but cannot be used is
        // not reported as missing too.
        EXPECT_EQ(log_.CountContaining(LogLevel::Warning, "TAPCRAFT"), c.level == LogLevel::Warning ? 1 : 0)
            << c.what;
        // Idle: the race phase is not applied either.
        EXPECT_EQ(CarEngine().handbrake, 0.0f) << c.what;
    }
}

}  // namespace
}  // namespace vtr::test
