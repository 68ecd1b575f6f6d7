// The finite-state validator names the first bad value of a car, by its part, component and
// field, and passes a car at rest.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>
#include <string>

#include "platform/physics/rigidbody.h"
#include "tests/reliability/finite_state.h"
#include "tests/vehicle/car_test_support.h"
#include "vehicle/car_engine.h"
#include "vehicle/car_wheel.h"

namespace vtr {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

class SceneFiniteState : public test::CarScene {};

TEST_F(SceneFiniteState, NamesTheFirstBadValue) {
    struct Case {
        const char* expected;
        std::function<void(test::Car&)> spoil;
    };
    const Case cases[] = {
        {"Car/Wheels/FL VtrCar_Wheel.slipRatio = nan",
         [](test::Car& car) { car.wheels[0]->slipRatio = kNaN; }},
        {"Car/Wheels/RR VtrCar_Wheel.roadForce = (0, inf, 0)",
         [](test::Car& car) { car.wheels[3]->roadForce = Vector3(0.0f, kInf, 0.0f); }},
        {"Car VtrCar_Engine.RPM = -inf", [](test::Car& car) { car.engine->RPM = -kInf; }},
        {"Car VtrCar_Engine.CurrentGear = 99 (not one of the 8 gears)",
         [](test::Car& car) { car.engine->CurrentGear = 99; }},
        // The wheels come before the engine, and the front left before the rear right.
        {"Car/Wheels/FL VtrCar_Wheel.brake = nan",
         [](test::Car& car) {
             car.engine->RPM = kNaN;
             car.wheels[3]->angularVelocity = kNaN;
             car.wheels[0]->brake = kNaN;
         }},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        test::Car car = SpawnCar();
        Seconds(0.5f);
        EXPECT_EQ(test::FirstNonFiniteValue(*car.root), std::nullopt);
        c.spoil(car);
        EXPECT_EQ(test::FirstNonFiniteValue(*car.root), std::optional<std::string>(c.expected));
    }
}

}  // namespace
}  // namespace vtr
