// A real car on the flat fixture ground, under the loop and the physics: it stands, drives, shifts,
// brakes and turns.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/base/log.h"
#include "platform/core/node.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "tests/vehicle/car_test_support.h"
#include "vehicle/car_engine.h"
#include "vehicle/car_setup.h"
#include "vehicle/car_wheel.h"

namespace vtr {
namespace {

using test::Car;
using SceneCarDriving = test::CarScene;

TEST_F(SceneCarDriving, AStandingCarSettlesNearHalfCompression) {
    Log::Capture log;
    Car car = SpawnCar();
    car.driver->hook = [&] {
        VtrCar_Wheel* w = car.wheels[0];
        Vector3 p = w->GetNode().Position();
        auto hit = Physics::Raycast(p, -w->GetNode().Up(), 0.45f);
        std::printf("wheel y %f up %f %f %f hit %d d %f onGround %d comp %f h %f r %f\n", p.y, w->GetNode().Up().x, w->GetNode().Up().y, w->GetNode().Up().z, hit.has_value(), hit ? hit->distance : -1.0f, w->onGround, w->compression, w->suspensionHeight, w->radius);
    };
    Seconds(3.0f);
    for (auto& e : log.Entries()) std::printf("LOG %s\n", e.text.c_str());
    std::printf("pos %f %f %f sleeping %d\n", car.root->GetNode().Position().x, car.root->GetNode().Position().y, car.root->GetNode().Position().z, car.body->IsSleeping());
    for (const VtrCar_Wheel* wheel : car.wheels) {
        EXPECT_TRUE(wheel->onGround);
        EXPECT_NEAR(wheel->compression, 0.5f, 0.05f) << wheel->GetObject().Name();
        EXPECT_EQ(wheel->slipRes, 10);
    }
    EXPECT_LT(car.body->Velocity().Magnitude(), 0.05f);
    EXPECT_GT(car.Up().y, 0.999f);
}

TEST_F(SceneCarDriving, FullThrottleAcceleratesShiftsAndReachesAFiniteTopSpeed) {
    Car car = SpawnCar();
    Seconds(1.0f);
    car.driver->throttle = 1.0f;
    int highestGear = 0;
    float speedAt10 = 0.0f;
    for (int second = 1; second <= 60; ++second) {
        Seconds(1.0f);
        highestGear = std::max(highestGear, car.engine->CurrentGear);
        if (second == 10) speedAt10 = car.SpeedKmh();
        std::printf("t=%d speed %.1f gear %d rpm %.0f x %.2f\n", second, car.SpeedKmh(), car.engine->CurrentGear, car.engine->RPM, car.root->GetNode().Position().x);
    }
    EXPECT_GT(speedAt10, 60.0f);
    EXPECT_GE(highestGear, 5);
    EXPECT_TRUE(test::CarStateFinite(car));
}

}  // namespace
}  // namespace vtr
