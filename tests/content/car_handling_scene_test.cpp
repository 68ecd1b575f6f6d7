// The shipped cars at speed on the shipped circuit's start straight: a quick swerve at 110 km/h,
// as a driver dodges round a slower car, leaves every car straight and settled on its new line,
// neither swinging on nor spinning (the front-driven cars once kept rotating after it).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/template.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/math/mathf.h"
#include "platform/physics/rigidbody.h"
#include "tests/content/emptied_circuit_scene.h"
#include "tests/race/race_test_support.h"
#include "tests/vehicle/car_test_support.h"
#include "vehicle/car_engine.h"
#include "vehicle/car_setup.h"

namespace vtr {
namespace {

constexpr float kSpeed = 110.0f / 3.6f;     // m/s
constexpr float kSwerveSteer = 0.2f;        // of full lock, each way
constexpr float kSwerveSeconds = 0.6f;      // each way
constexpr float kSettleSeconds = 2.5f;      // straight ahead afterwards
constexpr float kSettledFor = 1.0f;         // s at the end of it that the car must be settled
constexpr float kSettledYawRate = 0.05f;    // rad/s, the most then
constexpr float kMaxHeadingChange = 25.0f;  // degrees at any time

using CarHandling = test::EmptiedCircuitScene;

TEST_F(CarHandling, ALaneChangeAt110KmhSettles) {
    for (const std::shared_ptr<Template>& source : RaceCarTemplates()) {
        ASSERT_NE(source, nullptr);
        // On the start straight, which runs along +z at x = 0 for 300 m.
        test::Car car = PartsOf(Instantiate(*source, {0.0f, 0.5f, 10.0f}, Quaternion::Identity()));
        test::KeepOnlyThePhysicalCar(*car.root);
        // The swerve carries some cars over the road's edge: the handling is measured on one grip
        // throughout, without the verge's grip loss (surface effects are looked up on start).
        car.setup->UseEarthFX = false;
        const std::string name = car.root->Name();
        Steps(5);
        car.body->SetVelocity(Vector3::forward * (kSpeed * 0.8f));
        // Holds 110 km/h with a throttle that grows with the shortfall, as a driver does.
        car.driver->hook = [&car] {
            car.driver->throttle = Mathf::Clamp(0.3f + (kSpeed * 3.6f - car.SpeedKmh()) * 0.1f, 0.0f, 1.0f);
        };
        for (int i = 0; i < 300 && car.SpeedKmh() < kSpeed * 3.6f - 1.0f; ++i) Steps(1);
        ASSERT_GT(car.SpeedKmh(), kSpeed * 3.6f - 2.0f) << name << " does not reach the speed";

        float maxHeading = 0.0f;
        float lateYawRate = 0.0f;  // rad/s, the most over the settle phase's last kSettledFor
        auto run = [&](float steer, float seconds) {
            car.driver->steer = steer;
            for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5f); ++i) {
                Steps(1);
                const Vector3 forward = car.Forward();
                maxHeading =
                    std::max(maxHeading, std::fabs(std::atan2(forward.x, forward.z)) * Mathf::Rad2Deg);
                if (steer == 0.0f && static_cast<float>(i) * kStep > kSettleSeconds - kSettledFor) {
                    lateYawRate = std::max(lateYawRate, std::fabs(car.body->AngularVelocity().y));
                }
            }
        };
        run(kSwerveSteer, kSwerveSeconds);
        run(-kSwerveSteer, kSwerveSeconds);
        run(0.0f, kSettleSeconds);
        EXPECT_LT(maxHeading, kMaxHeadingChange) << name << " spun";
        EXPECT_LT(lateYawRate, kSettledYawRate)
            << name << " still yaws " << kSettledFor << " s before the end";
        EXPECT_GT(car.SpeedKmh(), 80.0f) << name;
        Destroy(*car.root);
        Steps(1);
    }
}

}  // namespace
}  // namespace vtr
