// A real car on the flat fixture ground, under the loop and the physics: it stands, drives, shifts,
// brakes and turns, and no input, however extreme, puts a non-finite number into its body.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/base/log.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "tests/vehicle/car_test_support.h"
#include "vehicle/car_engine.h"
#include "vehicle/car_setup.h"
#include "vehicle/car_wheel.h"

namespace vtr {
namespace {

using test::Car;

class SceneCarDriving : public test::CarScene {
protected:
    // Full throttle until the car reaches SPEED (km/h), then off the throttle.
    void AccelerateTo(Car& car, float speed) {
        car.driver->throttle = 1.0f;
        for (int step = 0; step < 3000 && car.SpeedKmh() < speed; ++step) Steps(1);
        car.driver->throttle = 0.0f;
    }
};

// Heading in degrees about world up (0 = +Z, positive turning right).
float Heading(const Car& car) {
    const Vector3 f = car.Forward();
    return std::atan2(f.x, f.z) * 57.29578f;
}

TEST_F(SceneCarDriving, AStandingCarSettlesNearHalfCompression) {
    Car car = SpawnCar();
    Seconds(3.0f);
    for (const VtrCar_Wheel* wheel : car.wheels) {
        EXPECT_TRUE(wheel->onGround) << wheel->GetObject().Name();
        EXPECT_NEAR(wheel->compression, 0.5f, 0.02f) << wheel->GetObject().Name();
        // At rest the tyre takes nearly the full ten sub-steps (a non-driven wheel trembles a little).
        EXPECT_GE(wheel->slipRes, 9) << wheel->GetObject().Name();
    }
    EXPECT_LT(car.body->Velocity().Magnitude(), 0.1f);
    EXPECT_LT(Vector3::Distance(car.root->GetNode().Position(), Vector3(0.0f, -0.1f, 0.0f)), 0.01f);
    EXPECT_GT(car.Up().y, 0.9999f);
}

TEST_F(SceneCarDriving, FullThrottleAcceleratesShiftsAndReachesAFiniteTopSpeed) {
    Car car = SpawnCar();
    Seconds(0.5f);
    car.driver->throttle = 1.0f;
    int highestGear = car.engine->CurrentGear;
    bool reachedEveryGearInOrder = true;
    float speedAfter5 = 0.0f;
    float speedAfter35 = 0.0f;
    float fullestTurbo = 0.0f;
    for (int step = 1; step <= 2000; ++step) {  // 40 s
        Steps(1);
        const int gear = car.engine->isClutch ? car.engine->gearToChange : car.engine->CurrentGear;
        if (gear > highestGear + 1) reachedEveryGearInOrder = false;
        highestGear = std::max(highestGear, gear);
        if (step == 250) speedAfter5 = car.SpeedKmh();
        if (step == 1750) speedAfter35 = car.SpeedKmh();
        fullestTurbo = std::max(fullestTurbo, car.engine->TurboFill);
        ASSERT_LE(car.engine->TurboFill, 1.0f);
        ASSERT_TRUE(test::CarStateFinite(car)) << "step " << step;
    }
    const float topSpeed = car.SpeedKmh();
    EXPECT_GT(speedAfter5, 80.0f);
    EXPECT_TRUE(reachedEveryGearInOrder);
    EXPECT_GT(fullestTurbo, 0.1f);  // filling between the torque and power peaks, emptied at each shift
    EXPECT_EQ(highestGear, 7);      // the last of the default gears
    // With the rev ceiling in top gear the speed levels off.
    EXPECT_GT(topSpeed, 200.0f);
    EXPECT_LT(topSpeed, 320.0f);
    EXPECT_NEAR(topSpeed, speedAfter35, 1.0f);
    EXPECT_LE(car.engine->RPM, car.setup->EngineData.EngineMaxRPM + 99.0f);
    // Straight ahead and still on its wheels.
    EXPECT_LT(std::fabs(Heading(car)), 0.5f);
    EXPECT_GT(car.Up().y, 0.99f);
    for (const VtrCar_Wheel* wheel : car.wheels) {
        EXPECT_TRUE(wheel->onGround);
        EXPECT_EQ(wheel->slipRes, 1);  // spinning far above 90 rad/s
    }
}

TEST_F(SceneCarDriving, BrakingStopsTheCarInAStraightLine) {
    Car car = SpawnCar();
    Seconds(0.5f);
    AccelerateTo(car, 100.0f);
    const Vector3 start = car.root->GetNode().Position();
    const float heading = Heading(car);
    car.driver->brake = 1.0f;
    Steps(1);
    EXPECT_EQ(car.engine->TurboFill, 0.0f);
    Seconds(6.0f);
    EXPECT_LT(car.SpeedKmh(), 1.0f);
    const Vector3 travelled = car.root->GetNode().Position() - start;
    EXPECT_GT(travelled.z, 20.0f);  // it slid on, braking, rather than stopping dead
    EXPECT_LT(travelled.z, 120.0f);
    EXPECT_LT(std::fabs(travelled.x), 1.0f);
    EXPECT_LT(std::fabs(Heading(car) - heading), 3.0f);
    EXPECT_GT(car.Up().y, 0.99f);
}

TEST_F(SceneCarDriving, SteeringAtSpeedTurnsTheCarWithoutRollingIt) {
    Car car = SpawnCar();
    Seconds(0.5f);
    AccelerateTo(car, 60.0f);
    car.driver->throttle = 0.3f;
    float lowestUp = 1.0f;
    for (int side : {1, -1}) {
        const float before = Heading(car);
        car.driver->steer = static_cast<float>(side);
        for (int step = 0; step < 50; ++step) {  // 1 s
            Steps(1);
            lowestUp = std::min(lowestUp, car.Up().y);
            ASSERT_TRUE(test::CarStateFinite(car));
        }
        const float turned = Mathf::DeltaAngle(before, Heading(car));
        EXPECT_GT(turned * static_cast<float>(side), 15.0f) << "steer " << side;
        EXPECT_GT(car.body->AngularVelocity().y * static_cast<float>(side), 0.2f) << "steer " << side;
        car.driver->steer = 0.0f;
        Seconds(1.0f);
    }
    EXPECT_GT(lowestUp, 0.9f);
    for (const VtrCar_Wheel* wheel : car.wheels) EXPECT_TRUE(wheel->onGround);
}

TEST_F(SceneCarDriving, AWheelOverATriggerVolumeStillFindsTheRoad) {
    // A thin trigger just above the road, under the front left wheel.
    Object& trigger = CreateObject("Trigger");
    trigger.GetNode().SetPosition(Vector3(-0.85f, 0.1f, 1.3f));
    auto& box = trigger.AddComponent<BoxCollider>();
    box.SetSize(Vector3(1.0f, 0.05f, 1.0f));
    box.SetTrigger(true);
    Car car = SpawnCar();
    Seconds(2.0f);
    for (const VtrCar_Wheel* wheel : car.wheels) {
        EXPECT_TRUE(wheel->onGround) << wheel->GetObject().Name();
        EXPECT_NEAR(wheel->compression, 0.5f, 0.02f) << wheel->GetObject().Name();
        EXPECT_EQ(wheel->GroundHit().GetObject().Name(), "Ground");
    }
    EXPECT_GT(car.Up().y, 0.9999f);
}

TEST_F(SceneCarDriving, AWheelNeverStandsOnItsOwnCar) {
    // A wide floor panel of the car's own body lies across every wheel's ray, below the wheel nodes.
    Car car = SpawnEditedCar([](nlohmann::json& c) {
        c["children"].push_back(
            {{"name", "Floor"},
             {"position", {0.0, 0.225, 0.0}},
             {"components", {{{"type", "BoxCollider"}, {"fields", {{"size", {2.0, 0.15, 3.0}}}}}}}});
    });
    Seconds(2.0f);
    for (const VtrCar_Wheel* wheel : car.wheels) {
        EXPECT_TRUE(wheel->onGround) << wheel->GetObject().Name();
        EXPECT_EQ(wheel->GroundHit().GetObject().Name(), "Ground");
        EXPECT_NEAR(wheel->compression, 0.5f, 0.02f) << wheel->GetObject().Name();
    }
    EXPECT_LT(car.body->Velocity().Magnitude(), 0.1f);
}

TEST_F(SceneCarDriving, FullLockAtTopSpeedStaysFinite) {
    Log::Capture log;
    Car car = SpawnCar();
    Seconds(0.5f);
    AccelerateTo(car, 250.0f);
    car.driver->throttle = 1.0f;
    car.driver->steer = 1.0f;
    for (int step = 0; step < 250; ++step) {
        Steps(1);
        ASSERT_TRUE(test::CarStateFinite(car)) << "step " << step;
    }
    car.driver->steer = -1.0f;
    car.driver->brake = 1.0f;
    car.driver->handbrake = 1.0f;
    for (int step = 0; step < 250; ++step) {
        Steps(1);
        ASSERT_TRUE(test::CarStateFinite(car)) << "step " << step;
    }
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, "not a finite number"), 0);
}

TEST_F(SceneCarDriving, LandingFromADropStaysFiniteAndSettles) {
    Car car = SpawnCar(Vector3(0.0f, 6.0f, 0.0f), Quaternion::Euler(10.0f, 0.0f, 15.0f));
    for (int step = 0; step < 250; ++step) {
        Steps(1);
        ASSERT_TRUE(test::CarStateFinite(car)) << "step " << step;
    }
    for (const VtrCar_Wheel* wheel : car.wheels) EXPECT_TRUE(wheel->onGround);
    EXPECT_GT(car.Up().y, 0.99f);
    EXPECT_LT(car.body->Velocity().Magnitude(), 0.2f);
}

TEST_F(SceneCarDriving, AFlippedCarStaysFinite) {
    Car car = SpawnCar(Vector3(0.0f, 1.5f, 0.0f), Quaternion::Euler(0.0f, 0.0f, 180.0f));
    car.driver->throttle = 1.0f;
    car.driver->steer = 1.0f;
    for (int step = 0; step < 300; ++step) {
        Steps(1);
        ASSERT_TRUE(test::CarStateFinite(car)) << "step " << step;
    }
    // Upside down on its roof the wheels find no road, and the car goes nowhere.
    for (const VtrCar_Wheel* wheel : car.wheels) EXPECT_FALSE(wheel->onGround);
    EXPECT_LT(car.body->Velocity().Magnitude(), 0.5f);
    EXPECT_LT(car.Up().y, -0.9f);
}

TEST_F(SceneCarDriving, TheSameDriveTwiceEndsInTheSameState) {
    // Launch flare, rev flutter and backfires draw random numbers: the engine's seed fixes them.
    auto drive = [this] {
        TearDown();
        SetUp();
        Car car = SpawnCar();
        car.driver->throttle = 1.0f;
        Seconds(4.0f);
        car.driver->steer = 0.5f;
        car.driver->brake = 0.3f;
        Seconds(2.0f);
        const Vector3 position = car.root->GetNode().Position();
        return std::vector<float>{position.x,
                                  position.y,
                                  position.z,
                                  car.engine->RPM,
                                  car.wheels[2]->angularVelocity,
                                  static_cast<float>(car.engine->CurrentGear)};
    };
    const std::vector<float> first = drive();
    const std::vector<float> second = drive();
    EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace vtr
