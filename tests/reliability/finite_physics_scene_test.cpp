// Physics stays finite however hard the cars are treated: cars hit walls at top speed, fall from
// 100 m, start upside down or inside each other, and get NaN, infinite and huge steer, throttle
// and brake commands, straight into the engine (the fixture car has no controller) and through the
// computer-driver controllers of the shipped cars in a real race. Every physics step the watch
// validates every car before and after the vehicle step and traps invalid floating-point
// operations in between.

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "control/ivtr_car_controller.h"
#include "drivers/vtr_racer_pro_ai.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_module.h"
#include "platform/physics/rigidbody.h"
#include "race/race_manager.h"
#include "tests/headless_engine_config.h"
#include "tests/reliability/vehicle_step_watch.h"
#include "tests/vehicle/car_test_support.h"
#include "vehicle/car_engine.h"
#include "vehicle/car_setup.h"
#include "vehicle/car_wheel.h"
#include "vehicle/step_order.h"

namespace vtr {
namespace {

using test::Car;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The commands no driver should send, and a controller or engine must survive.
const float kBadValues[] = {kNaN, kInf, -kInf, 1e30f, -1e30f, FLT_MAX, -FLT_MAX, 1e-42f /* subnormal */};

std::string ValueName(float value) {
    if (std::isnan(value)) return "NaN";
    return std::to_string(value);
}

// The fixture car on the flat ground, watched every step.
class SceneFinitePhysics : public test::CarScene {
protected:
    void SetUp() override {
        test::CarScene::SetUp();
        watch = {};
        test::AddVehicleStepWatch(watch);
    }

    Car Spawn(const Vector3& position, const Quaternion& rotation = Quaternion::Identity()) {
        Car car = SpawnCar(position, rotation);
        watch.cars.push_back(car.root);
        return car;
    }

    // Steps SECONDS on; the first bad value fails the test (once) and stops the stepping.
    void Run(float seconds) {
        const int steps = static_cast<int>(seconds / kStep + 0.5f);
        for (int i = 0; i < steps && !watch.firstBad; ++i) Steps(1);
        if (watch.firstBad && !reported_) {
            ADD_FAILURE() << *watch.firstBad;
            reported_ = true;
        }
    }

    // Full throttle until the speed stops rising (top speed) or MAXSECONDS passed.
    void ReachTopSpeed(const std::vector<Car>& cars, float maxSeconds) {
        for (const Car& car : cars) car.driver->throttle = 1.0f;
        float last = 0.0f;
        for (float t = 0.0f; t < maxSeconds; t += 2.0f) {
            Run(2.0f);
            const float speed = cars.front().SpeedKmh();
            if (speed - last < 0.5f && speed > 150.0f) return;
            last = speed;
        }
    }

    static Object& Wall(const Vector3& position, const Quaternion& rotation, const Vector3& size) {
        Object& wall = CreateObject("Wall");
        wall.GetNode().SetPositionAndRotation(position, rotation);
        wall.AddComponent<BoxCollider>().SetSize(size);
        return wall;
    }

    test::VehicleStepWatch watch;

private:
    bool reported_ = false;
};

TEST_F(SceneFinitePhysics, CarsHitWallsAtTopSpeed) {
    // Three lanes 20 m apart: a wall straight across, one at 30 degrees, and a low kerb. At top
    // speed a car moves 1.6 m per step, so a car may go through a 2 m wall (the step is discrete);
    // what must hold is that nothing in it stops being a number.
    std::vector<Car> cars;
    for (int lane = 0; lane < 3; ++lane)
        cars.push_back(Spawn(Vector3(20.0f * static_cast<float>(lane), 0.0f, 0.0f)));
    Run(0.5f);
    ReachTopSpeed(cars, 50.0f);
    ASSERT_GT(cars[0].SpeedKmh(), 200.0f);
    const auto ahead = [&cars](int lane, float height) {
        return cars[static_cast<size_t>(lane)].root->GetNode().Position() + Vector3(0.0f, height, 30.0f);
    };
    Wall(ahead(0, 1.5f), Quaternion::Identity(), Vector3(10.0f, 3.0f, 2.0f));
    Wall(ahead(1, 1.5f), Quaternion::Euler(0.0f, 30.0f, 0.0f), Vector3(10.0f, 3.0f, 2.0f));
    Wall(ahead(2, 0.15f), Quaternion::Identity(), Vector3(10.0f, 0.3f, 1.0f));
    Run(4.0f);
}

TEST_F(SceneFinitePhysics, CarsStartUpsideDownAndInsideEachOther) {
    std::vector<Car> cars;
    // Upside down on the ground, driving and steering, and one on top of another.
    cars.push_back(Spawn(Vector3(0.0f, 1.5f, 0.0f), Quaternion::Euler(0.0f, 0.0f, 180.0f)));
    cars.push_back(Spawn(Vector3(0.0f, 3.0f, 0.0f), Quaternion::Euler(0.0f, 90.0f, 180.0f)));
    // Four cars in the same place, and two overlapping by half their length.
    for (int i = 0; i < 4; ++i) cars.push_back(Spawn(Vector3(30.0f, 0.0f, 0.0f)));
    cars.push_back(Spawn(Vector3(60.0f, 0.0f, 0.0f)));
    cars.push_back(Spawn(Vector3(60.5f, 0.2f, 2.0f), Quaternion::Euler(0.0f, 20.0f, 0.0f)));
    for (Car& car : cars) {
        car.driver->throttle = 1.0f;
        car.driver->steer = 0.5f;
    }
    Run(5.0f);
    for (const Car& car : cars) {
        // Pushed apart, not shot away.
        EXPECT_LT(car.body->Velocity().Magnitude(), 60.0f) << car.root->Name();
        EXPECT_GT(car.root->GetNode().Position().y, -1.0f) << car.root->Name();
    }
}

TEST_F(SceneFinitePhysics, BadCommandsIntoTheEngine) {
    // Each bad value goes into one command at a time and then into all four, at speed, with the
    // other commands sane; then the car drives on.
    for (const float bad : kBadValues) {
        SCOPED_TRACE(ValueName(bad));
        TearDown();
        SetUp();
        Car car = Spawn(Vector3::zero);
        car.driver->throttle = 1.0f;
        Run(3.0f);
        float* commands[] = {&car.driver->throttle, &car.driver->brake, &car.driver->steer,
                             &car.driver->handbrake};
        for (float* command : commands) {
            const float sane = *command;
            *command = bad;
            Run(0.5f);
            *command = sane;
            Run(0.3f);
        }
        for (float* command : commands) *command = bad;
        Run(0.5f);
        // The engine took each command into its range (a NaN as 0) before using it.
        const VtrCar_Engine& engine = *car.engine;
        const float expected = std::isnan(bad) ? 0.0f : bad;
        EXPECT_EQ(engine.throttle, std::clamp(expected, -1.0f, 1.5f));
        EXPECT_EQ(engine.brake, std::clamp(expected, 0.0f, 1.0f));
        EXPECT_EQ(engine.handbrake, std::clamp(expected, 0.0f, 1.0f));
        EXPECT_EQ(engine.steer, std::clamp(expected, -1.0f, 1.0f));
        car.driver->throttle = 1.0f;
        car.driver->brake = car.driver->steer = car.driver->handbrake = 0.0f;
        Run(1.0f);
        EXPECT_GE(engine.RPM, 0.0f);
        EXPECT_LE(engine.RPM, car.setup->EngineData.EngineMaxRPM + 99.0f);
    }
}

// The shipped computer cars in the Demo-Circuit race, their drivers replaced by one that sends bad
// values through the controller's entry points.
class BadValueDriver : public Component {
public:
    IVtrCarController* controller = nullptr;
    int phase = 0;  // offsets this car's walk through the bad values
    int step = 0;

    void OnPhysicsStep() override {
        if (controller == nullptr) return;
        ++step;
        // Sane full throttle for a second, then every fifth step a different bad value in turn
        // in each command, with the gear set to nonsense now and then.
        if (step < 50 || step % 5 != 0) {
            controller->ShiftGears();
            controller->ApplyDrive(1.0f, 0.0f, false);
            controller->ApplySteer(0.2f);
            controller->SetIsReversing(false);
            controller->SetIsBraking(false);
            return;
        }
        const int n = static_cast<int>(std::size(kBadValues));
        const int i = (step / 5 + phase) % n;
        const float value = kBadValues[i];
        switch ((step / 5 / n + phase) % 4) {
            case 0:
                controller->ApplyDrive(value, 0.0f, false);
                break;
            case 1:
                controller->ApplyDrive(0.0f, value, true);
                break;
            case 2:
                controller->ApplyDrive(value, value, true);
                break;
            default:
                break;
        }
        controller->ApplySteer(kBadValues[(i + 3) % n]);
        controller->SetIsReversing(i % 3 == 0);
        controller->SetIsBraking(i % 2 == 0);
        if (i == 0) controller->SetGear(phase % 2 == 0 ? -7 : 1000);
    }
};
VTR_COMPONENT_ORDERED(BadValueDriver, StepOrder::kCarDriver);

// The Demo-Circuit race with eight computer cars on the shipped track, watched every step.
class SceneFiniteRace : public ::testing::Test {
protected:
    void SetUp() override {
        const std::filesystem::path resources = std::filesystem::path(VANTOR_SOURCE_DIR) / "resources";
        EngineConfig config = test::HeadlessConfig(resources, kStep, 13);
        engine = std::make_unique<Engine>(config);
        engine->AddModule(std::make_unique<PhysicsModule>());
        Time::SetStepLength(kStep);
        std::string error;
        ASSERT_TRUE(engine->AddFieldOverride("_RaceManager/Race_Manager.HumanRacerPrefab=null", error))
            << error;
        ASSERT_TRUE(engine->AddFieldOverride("_RaceManager/Race_Manager.RacePlayers=8", error)) << error;
        ASSERT_TRUE(engine->LoadSceneNow("Demo-Circuit"));
        test::AddVehicleStepWatch(watch);
        engine->RunFrame();  // the race manager spawns the cars in its start step
        drivers = FindObjectsOfType<Vtr_Racer_Pro_AI>();
        ASSERT_EQ(drivers.size(), 8u);
        for (Vtr_Racer_Pro_AI* driver : drivers) watch.cars.push_back(&driver->GetObject());
    }

    void Run(int frames) {
        for (int frame = 0; frame < frames && !watch.firstBad; ++frame) engine->RunFrame();
        ASSERT_FALSE(watch.firstBad) << *watch.firstBad;
    }

    static constexpr float kStep = 0.02f;
    std::unique_ptr<Engine> engine;
    test::VehicleStepWatch watch;
    std::vector<Vtr_Racer_Pro_AI*> drivers;
};

TEST_F(SceneFiniteRace, BadCommandsThroughTheControllers) {
    const Race_Manager* manager = FindObjectOfType<Race_Manager>();
    ASSERT_NE(manager, nullptr);
    for (int frame = 0; frame < 600 && !manager->IsRaceStarted; ++frame) engine->RunFrame();
    ASSERT_TRUE(manager->IsRaceStarted);
    int phase = 0;
    for (Vtr_Racer_Pro_AI* driver : drivers) {
        Object& car = driver->GetObject();
        driver->SetEnabled(false);
        auto& bad = car.AddComponent<BadValueDriver>();
        bad.controller = car.GetComponent<IVtrCarController>();
        bad.phase = phase++;
        ASSERT_NE(bad.controller, nullptr) << car.Name();
    }
    Run(400);  // 8 s
}

TEST_F(SceneFiniteRace, CarsDropFrom100MetresOntoTheTrack) {
    // From the grid, each car turned its own way, some spinning, half of them at full throttle.
    std::vector<float> gridHeight;
    for (size_t i = 0; i < drivers.size(); ++i) {
        Object& car = drivers[i]->GetObject();
        drivers[i]->SetEnabled(false);
        Node& node = car.GetNode();
        gridHeight.push_back(node.Position().y);
        const float angle = 45.0f * static_cast<float>(i);
        node.SetPositionAndRotation(node.Position() + Vector3(0.0f, 100.0f, 0.0f),
                                    Quaternion::Euler(angle, 0.0f, angle * 0.5f) * node.Rotation());
        if (i % 3 == 0) car.GetComponent<Rigidbody>()->SetAngularVelocity(Vector3(3.0f, 1.0f, 5.0f));
        if (i % 2 == 0) car.GetComponent<VtrCar_Engine>()->throttle = 1.0f;
    }
    Run(350);  // 4.5 s of fall, then the landing
    for (size_t i = 0; i < drivers.size(); ++i) {
        // Landed on the track, not through it.
        EXPECT_NEAR(drivers[i]->GetNode().Position().y, gridHeight[i], 5.0f)
            << drivers[i]->GetObject().Name();
    }
}

TEST_F(SceneFiniteRace, CarsHitTheBarriersAtTopSpeed) {
    // Each car faces the barrier on one side of the grid, 25 m away, at 300 km/h and full throttle.
    for (size_t i = 0; i < drivers.size(); ++i) {
        drivers[i]->SetEnabled(false);
        Node& node = drivers[i]->GetNode();
        const Vector3 side = i % 2 == 0 ? node.Right() : -node.Right();
        const auto barrier = Physics::Raycast(node.Position() + Vector3(0.0f, 0.5f, 0.0f), side, 300.0f,
                                              Physics::DefaultRaycastLayers(), QueryTriggers::Ignore);
        ASSERT_TRUE(barrier) << "no barrier beside " << drivers[i]->GetObject().Name();
        Vector3 start = barrier->point - side * 25.0f;
        start.y = node.Position().y;
        node.SetPositionAndRotation(start, Quaternion::LookRotation(side, Vector3::up));
        drivers[i]->GetComponent<Rigidbody>()->SetVelocity(side * (300.0f / 3.6f));
        drivers[i]->GetComponent<VtrCar_Engine>()->throttle = 1.0f;
    }
    Run(150);
}

}  // namespace
}  // namespace vtr
