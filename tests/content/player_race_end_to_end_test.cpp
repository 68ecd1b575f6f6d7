// The player's race on the shipped sprint, headless and driven only through the input layer, as a
// person at the controls drives it: a scripted steering source reads the road from where the car
// is and works the controls every frame (a fixed steering timeline would not hold for 2.4 km: an
// open-loop line drifts, and every change to the cars, the drivers or the track moves the contacts
// in the pack). The keyboard car gets its throttle key from an input script and taps the steering
// keys; the game-pad car holds the triggers and the stick; the phone car rests one thumb on the
// throttle button and steers with the other on the on-screen wheel, or tilts the device with the
// tilt keys. The player's car is the race's own, spawned from the scene's templates; the race ends
// when the player finishes, and the results file says how the player did.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "control/controller_smoothing.h"
#include "control/ivtr_player_controller.h"
#include "control/vtr_car_c2_controller_base.h"
#include "control/vtr_car_c2_mobile_race.h"
#include "frontend/choose_car.h"
#include "frontend/menu_controller.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/screen.h"
#include "platform/core/world.h"
#include "platform/gui/gui_coordinates.h"
#include "platform/gui/gui_module.h"
#include "platform/gui/gui_skin.h"
#include "platform/gui/screen_texture.h"
#include "platform/input/input.h"
#include "platform/input/input_module.h"
#include "platform/input/input_state.h"
#include "platform/input/key_code.h"
#include "platform/math/mathf.h"
#include "platform/physics/physics_module.h"
#include "platform/physics/rigidbody.h"
#include "platform/runtime/command_line.h"
#include "race/race_manager.h"
#include "race/racer_register.h"
#include "tests/race/race_test_support.h"
#include "touch/vtr_tapcraft_manager.h"
#include "touch/vtr_tapcraft_touch_items.h"
#include "track/container_order.h"
#include "track/way_point_item.h"
#include "vehicle/car_setup.h"
#include "vehicle/car_wheel.h"

namespace vtr {
namespace {

namespace fs = std::filesystem;

constexpr uint64_t kSeed = 7;
constexpr float kFrame = 1.0f / 60.0f;  // s, the headless game's frame
constexpr float kGiveUp = 240.0f;       // s of race time: the sprint takes about 80
constexpr int kDefaultCar = 3;          // the car chosen when the car screen has not run
constexpr const char* kCarNames[] = {"Hatch", "Sports", "Muscle"};
constexpr const char* kTemplateNames[] = {"hatch", "sports", "muscle"};

// Steers a car along the waypoint line by pure pursuit and asks for the brake before the marked
// braking zones, as a player reading the road would.
class ScriptedSteering {
public:
    // The line through the WAYPOINTS (at least two; a sprint's last stands past the finish line),
    // on along the last one's direction into the run-out.
    explicit ScriptedSteering(const std::vector<Node*>& waypoints) {
        for (const Node* node : waypoints) {
            const auto* item = node->GetObject().GetComponent<WayPointItem>();
            points_.push_back({node->Position(), item != nullptr ? item->SoftBrakeSpeed : 0.0f});
        }
        const Vector3 last = points_.back().position;
        const Vector3 along = Vector3::Normalize(last - points_[points_.size() - 2].position);
        points_.push_back({last + along * 60.0f, 0.0f});
    }

    // What the player wants this frame: a steer value (−1 … +1) and whether to brake.
    struct Intent {
        float steer = 0.0f;
        bool brake = false;
    };

    Intent Update(const Node& car, float speedKmh, float wheelbase, float maxSteeringDegrees) {
        const Vector3 position = car.Position();
        // Progress: the segment whose end the car has not passed yet.
        while (next_ + 1 < points_.size() && Passed(position, next_)) ++next_;
        const float speed = speedKmh / 3.6f;
        const Vector3 target = PointAhead(position, std::max(12.0f, speed * 0.9f));
        const Vector3 local = car.InverseTransformPoint(target);
        const float alpha = std::atan2(local.x, local.z);
        const float lookAhead = std::max(1.0f, std::sqrt(local.x * local.x + local.z * local.z));
        // The wheel angle that puts the car on a circle through the target.
        const float wheel = std::atan(2.0f * wheelbase * std::sin(alpha) / lookAhead) * Mathf::Rad2Deg;
        return {Mathf::Clamp(wheel / maxSteeringDegrees, -1.0f, 1.0f),
                speedKmh > AllowedKmh(position) + 4.0f};
    }

private:
    struct Point {
        Vector3 position;
        float zoneKmh;  // 0: no braking zone
    };

    bool Passed(const Vector3& position, size_t i) const {
        const Vector3 along = points_[i + 1].position - points_[i].position;
        return Vector3::Dot(position - points_[i].position, along) > 0.0f;
    }

    // The point DISTANCE metres ahead: from the car through the waypoints still ahead.
    Vector3 PointAhead(const Vector3& position, float distance) const {
        Vector3 from = position;
        for (size_t i = next_; i < points_.size(); ++i) {
            const float gap = Vector3::Distance(from, points_[i].position);
            if (gap >= distance) return from + (points_[i].position - from) * (distance / gap);
            distance -= gap;
            from = points_[i].position;
        }
        return points_.back().position;
    }

    // The highest speed from which the car can still brake to every zone within the next 200 m
    // (at 6 m/s², below what the cars manage, so the brake comes early).
    float AllowedKmh(const Vector3& position) const {
        constexpr float kDeceleration = 6.0f;  // m/s²
        float allowed = 1000.0f;
        float distance = 0.0f;
        Vector3 from = position;
        for (size_t i = next_; i < points_.size() && distance < 200.0f; ++i) {
            distance += Vector3::Distance(from, points_[i].position);
            from = points_[i].position;
            if (points_[i].zoneKmh <= 0.0f) continue;
            const float zone = points_[i].zoneKmh / 3.6f;
            allowed = std::min(allowed, std::sqrt(zone * zone + 2.0f * kDeceleration * distance) * 3.6f);
        }
        return allowed;
    }

    std::vector<Point> points_;
    size_t next_ = 0;
};

// Presses or lets go of KEY when DOWN differs from what HELD says, and remembers it.
void Hold(KeyCode key, bool down, bool& held) {
    if (down != held) InputState::Current().KeyEvent(key, down);
    held = down;
}

// The player's hands on one kind of control. Each frame the test hands them the intent (and
// whether the car is stuck) before the frame runs; Release lets go of one-frame presses after it.
class Hands {
public:
    virtual ~Hands() = default;
    // Once the race has spawned the car (CONTROLLER is its player controller).
    virtual void Start(VtrCar_C2_ControllerControllerBase& controller) { controller_ = &controller; }
    // STUCK: the car has stood against something for two seconds; the hands get it going again.
    virtual void Work(const ScriptedSteering::Intent& intent, bool stuck) = 0;
    virtual void Release() {}

protected:
    static InputState& In() { return InputState::Current(); }
    // The analogue input (stick, wheel, tilt) that asks for STEER: the controller lets less lock
    // through the faster the car goes, so the hands push further over, as a player does.
    float AnalogueInput(float steer) const {
        const Rigidbody* body = controller_->GetObject().GetComponent<Rigidbody>();
        const float speed = body != nullptr ? body->Velocity().Magnitude() : 0.0f;
        const float limit =
            ControllerSmoothing::AnalogueSteerLimit(speed, controller_->analogueHalfLockSpeed);
        return limit > 0.0f ? Mathf::Clamp(steer / limit, -1.0f, 1.0f) : 0.0f;
    }
    VtrCar_C2_ControllerControllerBase* controller_ = nullptr;
};

// Arrow keys: the keyboard controller swings its steer towards full lock while a key is held and
// back to the centre when none is, so the wanted steer is held by tapping, as a player does. The
// throttle key comes from the input script.
class KeyboardHands : public Hands {
public:
    void Work(const ScriptedSteering::Intent& intent, bool stuck) override {
        constexpr float kBand = 0.03f;
        const float current = controller_->steer;
        bool left = false;
        bool right = false;
        const float gap = intent.steer - current;
        if (std::fabs(gap) <= kBand) {
            // Near the wanted steer: keep pushing its way, or let go near the centre.
            right = intent.steer > kBand;
            left = intent.steer < -kBand;
        } else if (gap > 0.0f) {
            // Letting go brings a steer of the other side back faster than this key would.
            right = current >= 0.0f;
        } else {
            left = current <= 0.0f;
        }
        Hold(KeyCode::LeftArrow, left, left_);
        Hold(KeyCode::RightArrow, right, right_);
        Hold(KeyCode::DownArrow, intent.brake, brake_);
        resetHeld_ = stuck;
        if (stuck) In().KeyEvent(KeyCode::R, true);
    }
    void Release() override {
        if (resetHeld_) In().KeyEvent(KeyCode::R, false);
        resetHeld_ = false;
    }

private:
    bool left_ = false, right_ = false, brake_ = false, resetHeld_ = false;
};

// The triggers and the left stick. The stick's dead zone (0.15 of its travel, docs/input.md) is
// pushed through, so the steering axis reads the wanted steer. The pad cars never reset, so a stuck
// car backs off on the left trigger for 1.5 s with the stick turned the other way, as a player does.
class GamePadHands : public Hands {
public:
    void Work(const ScriptedSteering::Intent& intent, bool stuck) override {
        if (stuck) backingFor_ = 1.5f;
        const bool backing = backingFor_ > 0.0f;
        if (backing) backingFor_ -= kFrame;
        const bool brake = intent.brake || backing;
        In().PadAxisEvent(PadAxis::RightTrigger, brake ? 0.0f : 1.0f);
        In().PadAxisEvent(PadAxis::LeftTrigger, brake ? 1.0f : 0.0f);
        const float steer = AnalogueInput(backing ? -intent.steer : intent.steer);
        const float size = std::fabs(steer);
        In().PadAxisEvent(PadAxis::LeftX, size > 0.0f ? std::copysign(0.15f + 0.85f * size, steer) : 0.0f);
    }

private:
    float backingFor_ = 0.0f;  // s of backing off left
};

// One thumb resting on the throttle button (another on the brake button while braking, which
// wins), the reset button tapped when stuck, and the steering of the subclass.
class TouchHands : public Hands {
public:
    void Start(VtrCar_C2_ControllerControllerBase& controller) override {
        Hands::Start(controller);
        In().FingerDown(kThrottleFinger, ItemCentre("Throttle"));
    }
    void Work(const ScriptedSteering::Intent& intent, bool stuck) override {
        if (intent.brake != braking_) {
            if (intent.brake)
                In().FingerDown(kBrakeFinger, ItemCentre("Brake"));
            else
                In().FingerUp(kBrakeFinger, ItemCentre("Brake"));
        }
        braking_ = intent.brake;
        resetting_ = stuck;
        if (stuck) In().FingerDown(kResetFinger, ItemCentre("Reset"));
        Steer(intent.steer);
    }
    void Release() override {
        if (resetting_) In().FingerUp(kResetFinger, ItemCentre("Reset"));
        resetting_ = false;
    }

protected:
    virtual void Steer(float steer) = 0;
    static Object& Manager() { return *FindObject("_VtrTapcraftManager"); }
    static Vector2 ItemCentre(std::string_view name) {
        return Manager()
            .GetNode()
            .Find(name)
            ->GetObject()
            .GetComponent<ScreenTexture>()
            ->ScreenRect()
            .center();
    }

private:
    static constexpr int kThrottleFinger = 1, kBrakeFinger = 2, kResetFinger = 3;
    bool braking_ = false, resetting_ = false;
};

// The wheel points at the thumb: a thumb 60 px from its centre in the direction of the wanted
// angle (measured from straight up, to the right positive) turns it there.
class WheelHands : public TouchHands {
protected:
    void Steer(float steer) override {
        const auto& wheel =
            *Manager().GetNode().Find("Wheel")->GetObject().GetComponent<VtrTapcraft::TouchWheel>();
        const Vector2 centre = GuiToScreenPoint(
            Vector2(wheel.AlignLeft, wheel.AlignTop) + wheel.WheelSize * 0.5f, Screen::Height());
        const float angle = AnalogueInput(steer) * wheel.MaxAngle * Mathf::Deg2Rad;
        const Vector2 thumb = centre + Vector2(std::sin(angle), std::cos(angle)) * 60.0f;
        if (!down_)
            In().FingerDown(kWheelFinger, thumb);
        else
            In().FingerMoved(kWheelFinger, thumb);
        down_ = true;
    }

private:
    static constexpr int kWheelFinger = 4;
    bool down_ = false;
};

// The tilt keys (Comma and Period) tilt the device along its y axis while held and let it spring
// back when released; they are held towards the tilt that steers as wanted.
class TiltKeyHands : public TouchHands {
protected:
    void Steer(float steer) override {
        const auto& mobile = static_cast<const VtrCar_C2_MobileRace&>(*controller_);
        const float wanted = AnalogueInput(steer) / (mobile.SteeringSensitivity * 0.5f);  // g
        const float tilt = Input::Acceleration().y;
        constexpr float kBand = 0.02f;  // g
        Hold(KeyCode::Period, tilt < wanted - kBand, right_);
        Hold(KeyCode::Comma, tilt > wanted + kBand, left_);
    }

private:
    bool left_ = false, right_ = false;
};

void AskForResultsIn(const fs::path& file) {
    const std::string path = file.string();
    const char* argv[] = {"vantor", "--results-json", path.c_str()};
    RunOptions options;
    ASSERT_EQ(ParseCommandLine(3, argv, options).kind, ParseResult::Kind::Run);
}

nlohmann::json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

enum class Control { Keyboard, GamePad, Wheel, TiltKeys };

struct Drive {
    int car;  // the chosen car: 1 the hatch, 2 the sports car, 3 the muscle car
    Control control;
};

constexpr const char* kControlNames[] = {"Keyboard", "GamePad", "Wheel", "TiltKeys"};

class PlayerSprint : public ::testing::TestWithParam<Drive> {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "vantor-player-sprint-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        AskForResultsIn(dir_ / "results.json");
        Screen::SetSize(960, 640);
        EngineConfig config = test::ShippedHeadlessConfig(kFrame, kSeed);
        engine_ = std::make_unique<Engine>(config);
        engine_->AddModule(std::make_unique<InputModule>(InputBackendKind::None));
        engine_->AddModule(std::make_unique<PhysicsModule>());
        auto gui = std::make_unique<GuiModule>(GuiBackend::Recording);
        gui->SetDefaultSkin(GuiSkin::BuiltIn());
        engine_->AddModule(std::move(gui));
        MenuController::objectIndex = GetParam().car;
        // The phone cars race on a phone; the wheel is the control screen's other choice.
        Application::SetPhone(GetParam().control == Control::Wheel ||
                              GetParam().control == Control::TiltKeys);
        ChooseCar::steeringControlIndex = GetParam().control == Control::Wheel ? 1 : 0;
    }

    void TearDown() override {
        engine_.reset();
        MenuController::objectIndex = kDefaultCar;
        Application::SetPhone(false);
        ChooseCar::steeringControlIndex = 0;
        InputState::Current().Reset();
        const char* argv[] = {"vantor"};
        RunOptions options;
        ParseCommandLine(1, argv, options);
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    std::unique_ptr<Hands> MakeHands() const {
        switch (GetParam().control) {
            case Control::Keyboard:
                return std::make_unique<KeyboardHands>();
            case Control::GamePad:
                return std::make_unique<GamePadHands>();
            case Control::Wheel:
                return std::make_unique<WheelHands>();
            case Control::TiltKeys:
                return std::make_unique<TiltKeyHands>();
        }
        return nullptr;
    }

    test::TempSettings settings_;
    fs::path dir_;
    std::unique_ptr<Engine> engine_;
};

TEST_P(PlayerSprint, APlayerDrivesTheSprintToTheFinish) {
    // The race is the player's: it ends when the player's car finishes.
    std::string error;
    ASSERT_TRUE(engine_->AddFieldOverride("_RaceManager/Race_Manager.StopRaceOnPlayerFinish=true", error))
        << error;
    if (GetParam().control == Control::GamePad) {
        ASSERT_TRUE(engine_->AddFieldOverride(
            "_RaceManager/Race_PrefabStore.HumanRacerPrefab="
            "[\"templates/car_hatch_pad\",\"templates/car_sports_pad\",\"templates/car_muscle_pad\"]",
            error))
            << error;
    }
    ASSERT_TRUE(engine_->LoadSceneNow("Demo-Sprint"));
    if (GetParam().control == Control::Keyboard) {
        auto* input = engine_->FindModule<InputModule>();
        ASSERT_NE(input, nullptr);
        ASSERT_TRUE(
            input->LoadScript(fs::path(VANTOR_SOURCE_DIR) / "tests/content/fixtures/hold_throttle.json"));
    }
    // The scripted hands steer roughly and may cut across the verge, where a row of cones would end
    // the player's race at the sixth hit (the crash menu has its own tests).
    if (Object* cones = FindObject("Obstacles")) cones->SetActive(false);
    engine_->RunFrames(1);

    // The race spawned the chosen car from the scene's templates for this platform.
    VtrCar_C2_ControllerControllerBase* controller = nullptr;
    for (auto* candidate : FindObjectsOfType<VtrCar_C2_ControllerControllerBase>()) {
        if (dynamic_cast<IVtrPlayerController*>(candidate) != nullptr) controller = candidate;
    }
    ASSERT_NE(controller, nullptr) << "the player's car has no player controller";
    Object& car = controller->GetObject();
    EXPECT_EQ(car.Tag(), "Player");
    constexpr const char* kTemplateSuffix[] = {"", "_pad", "_phone", "_phone"};
    EXPECT_EQ(car.Name(), std::string("car_") + kTemplateNames[GetParam().car - 1] +
                              kTemplateSuffix[static_cast<int>(GetParam().control)]);
    if (const auto* mobile = dynamic_cast<const VtrCar_C2_MobileRace*>(controller)) {
        EXPECT_EQ(mobile->UseTouchSteer, GetParam().control == Control::Wheel) << "the steering choice";
    }
    const auto* body = car.GetComponent<Rigidbody>();
    const auto* setup = car.GetComponent<VtrCar_Setup>();
    const auto* registration = car.GetComponent<Racer_Register>();
    const auto* manager = FindObjectOfType<Race_Manager>();
    ASSERT_TRUE(body != nullptr && setup != nullptr && registration != nullptr && manager != nullptr);
    const float wheelbase = Vector3::Distance(setup->Wheels[0]->GetNode().LocalPosition(),
                                              setup->Wheels[2]->GetNode().LocalPosition());

    const std::vector<Node*> waypoints = ContainerOrder(manager->Waypoints.Get());
    ASSERT_GE(waypoints.size(), 2u);
    ScriptedSteering steering(waypoints);
    const std::unique_ptr<Hands> hands = MakeHands();
    hands->Start(*controller);
    float stoppedFor = 0.0f;  // s below walking pace while racing
    int timesStuck = 0;
    while (!engine_->QuitRequested() && manager->TimeTotal < kGiveUp) {
        const float speedKmh = body->Velocity().Magnitude() * 3.6f;
        const ScriptedSteering::Intent intent =
            steering.Update(car.GetNode(), speedKmh, wheelbase, setup->WheelData.MaxSteeringAngle);
        // Stuck against something for two seconds: the hands get the car going again.
        const bool racing = manager->IsRaceStarted && !registration->IsRacerFinished;
        stoppedFor = racing && speedKmh < 3.0f ? stoppedFor + kFrame : 0.0f;
        const bool stuck = stoppedFor > 2.0f;
        if (stuck) {
            stoppedFor = 0.0f;
            ++timesStuck;
        }
        hands->Work(intent, stuck);
        engine_->RunFrames(1);
        hands->Release();
    }

    ASSERT_TRUE(registration->IsRacerFinished)
        << "the player's car did not reach the finish in " << kGiveUp << " s; it stands at "
        << car.GetNode().Position().x << ", " << car.GetNode().Position().z << " after being stuck "
        << timesStuck << " times";
    ASSERT_TRUE(fs::exists(dir_ / "results.json")) << "the race never ended";
    EXPECT_EQ(engine_->ExitCode(), 0);
    const nlohmann::json results = ReadJson(dir_ / "results.json");
    EXPECT_EQ(results["scene"], "Demo-Sprint");
    EXPECT_EQ(results["race_type"], "Sprint");
    const auto& racers = results["racers"];
    const auto player = std::find_if(racers.begin(), racers.end(),
                                     [](const nlohmann::json& racer) { return racer["is_player"] == true; });
    ASSERT_NE(player, racers.end()) << results.dump(1);
    EXPECT_EQ((*player)["finished"], true);
    EXPECT_EQ((*player)["knocked_out"], false);
    EXPECT_EQ((*player)["car"], car.Name());
    // A standing start over 2.4 km takes well over a minute; a sprint's one lap is the whole race.
    const float total = (*player)["total_time"];
    EXPECT_GT(total, 60.0f) << "the finish was counted early";
    ASSERT_EQ((*player)["lap_times"].size(), 1u);
    EXPECT_FLOAT_EQ((*player)["lap_times"][0].get<float>(), total);
}

// The keyboard with each car; the pad and the phone's two steering ways with the default car.
INSTANTIATE_TEST_SUITE_P(Controls, PlayerSprint,
                         ::testing::Values(Drive{1, Control::Keyboard}, Drive{2, Control::Keyboard},
                                           Drive{3, Control::Keyboard}, Drive{3, Control::GamePad},
                                           Drive{3, Control::Wheel}, Drive{3, Control::TiltKeys}),
                         [](const ::testing::TestParamInfo<Drive>& info) {
                             return std::string(kCarNames[info.param.car - 1]) +
                                    kControlNames[static_cast<int>(info.param.control)];
                         });

}  // namespace
}  // namespace vtr
