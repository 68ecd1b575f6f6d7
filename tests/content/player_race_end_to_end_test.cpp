// The player's race on the shipped sprint, headless and driven only through the input layer, as a
// person at the keyboard drives it: an input script holds the throttle key from the first frame,
// and a scripted steering source presses the steering, brake and reset keys every frame from where
// the car is on the road (a fixed steering timeline would not hold for 2.4 km: an open-loop line
// drifts, and every change to the cars, the drivers or the track moves the contacts in the pack).
// The player's car is the race's own, each of the three desktop cars in turn, spawned from the
// scene's templates with its keyboard controller; the race ends when the player finishes, and the
// results file says how the player did.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "control/vtr_car_c2_human.h"
#include "frontend/menu_controller.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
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

    // The keys to hold this frame.
    struct Keys {
        bool left = false;
        bool right = false;
        bool brake = false;
    };

    // CURRENT is the steer the car's controller has reached (−1 … +1): the keyboard controller
    // swings its steer towards full lock while a key is held and back to the centre when none is,
    // so the wanted steer is held by tapping, as a player does.
    Keys Update(const Node& car, float speedKmh, float current, float wheelbase, float maxSteeringDegrees) {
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
        const float wanted = Mathf::Clamp(wheel / maxSteeringDegrees, -1.0f, 1.0f);

        constexpr float kBand = 0.03f;
        Keys keys;
        const float gap = wanted - current;
        if (std::fabs(gap) <= kBand) {
            // Near the wanted steer: keep pushing its way, or let go near the centre.
            keys.right = wanted > kBand;
            keys.left = wanted < -kBand;
        } else if (gap > 0.0f) {
            // Letting go brings a steer of the other side back faster than this key would.
            keys.right = current >= 0.0f;
        } else {
            keys.left = current <= 0.0f;
        }
        keys.brake = speedKmh > AllowedKmh(position) + 4.0f;
        return keys;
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

// The chosen car: 1 the hatch, 2 the sports car, 3 the muscle car.
class PlayerSprint : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "vantor-player-sprint-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        AskForResultsIn(dir_ / "results.json");
        EngineConfig config;
        config.headless = true;
        config.fixedFrameTime = kFrame;
        config.resourcesDir = test::ShippedResources();
        config.projectSettingsFile = config.resourcesDir / "project.json";
        config.seed = kSeed;
        engine_ = std::make_unique<Engine>(config);
        engine_->AddModule(std::make_unique<InputModule>(InputBackendKind::None));
        engine_->AddModule(std::make_unique<PhysicsModule>());
        MenuController::objectIndex = GetParam();
    }

    void TearDown() override {
        engine_.reset();
        MenuController::objectIndex = kDefaultCar;
        InputState::Current().Reset();
        const char* argv[] = {"vantor"};
        RunOptions options;
        ParseCommandLine(1, argv, options);
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    test::TempSettings settings_;
    fs::path dir_;
    std::unique_ptr<Engine> engine_;
};

TEST_P(PlayerSprint, AKeyboardPlayerDrivesTheSprintToTheFinish) {
    // The race is the player's: it ends when the player's car finishes.
    std::string error;
    ASSERT_TRUE(engine_->AddFieldOverride("_RaceManager/Race_Manager.StopRaceOnPlayerFinish=true", error))
        << error;
    ASSERT_TRUE(engine_->LoadSceneNow("Demo-Sprint"));
    auto* input = engine_->FindModule<InputModule>();
    ASSERT_NE(input, nullptr);
    ASSERT_TRUE(input->LoadScript(fs::path(VANTOR_SOURCE_DIR) / "tests/content/fixtures/hold_throttle.json"));
    engine_->RunFrames(1);

    // The race spawned the chosen car from the scene's desktop templates.
    auto* controller = FindObjectOfType<VtrCar_C2_Human>();
    ASSERT_NE(controller, nullptr) << "the player's car has no keyboard controller";
    Object& car = controller->GetObject();
    EXPECT_EQ(car.Tag(), "Player");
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
    InputState& keyboard = InputState::Current();
    ScriptedSteering::Keys held;
    float stoppedFor = 0.0f;  // s below walking pace while racing
    int resets = 0;
    while (!engine_->QuitRequested() && manager->TimeTotal < kGiveUp) {
        const float speedKmh = body->Velocity().Magnitude() * 3.6f;
        const ScriptedSteering::Keys keys = steering.Update(car.GetNode(), speedKmh, controller->steer,
                                                            wheelbase, setup->WheelData.MaxSteeringAngle);
        if (keys.left != held.left) keyboard.KeyEvent(KeyCode::LeftArrow, keys.left);
        if (keys.right != held.right) keyboard.KeyEvent(KeyCode::RightArrow, keys.right);
        if (keys.brake != held.brake) keyboard.KeyEvent(KeyCode::DownArrow, keys.brake);
        held = keys;
        // Stuck against something for two seconds: the reset key puts the car back on the road.
        const bool racing = manager->IsRaceStarted && !registration->IsRacerFinished;
        stoppedFor = racing && speedKmh < 3.0f ? stoppedFor + kFrame : 0.0f;
        const bool reset = stoppedFor > 2.0f;
        if (reset) {
            keyboard.KeyEvent(KeyCode::R, true);
            stoppedFor = 0.0f;
            ++resets;
        }
        engine_->RunFrames(1);
        if (reset) keyboard.KeyEvent(KeyCode::R, false);
    }

    ASSERT_TRUE(registration->IsRacerFinished)
        << "the player's car did not reach the finish in " << kGiveUp << " s; it stands at "
        << car.GetNode().Position().x << ", " << car.GetNode().Position().z << " after " << resets
        << " resets";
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

INSTANTIATE_TEST_SUITE_P(Cars, PlayerSprint, ::testing::Values(1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(kCarNames[info.param - 1]);
                         });

}  // namespace
}  // namespace vtr
