// The chassis aids on the fixture car: the sway bar's forces, the traction aid while driving
// straight, counter-steering and at standstill, and the nitro's boost, gauge and refill.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/input/input_module.h"
#include "platform/input/input_state.h"
#include "platform/physics/rigidbody.h"
#include "tests/vehicle/car_test_support.h"
#include "touch/vtr_tapcraft_touch_items.h"
#include "vehicle/car_nitro.h"
#include "vehicle/car_setup.h"
#include "vehicle/car_sway_bar.h"
#include "vehicle/car_traction_helper.h"
#include "vehicle/car_wheel.h"

namespace vtr {
namespace {

using test::Car;
using SceneChassisAids = test::CarScene;

TEST_F(SceneChassisAids, TheSwayBarPushesTheMoreCompressedWheelHarder) {
    VtrCar_Wheel& left = CreateObject("L").AddComponent<VtrCar_Wheel>();
    VtrCar_Wheel& right = CreateObject("R").AddComponent<VtrCar_Wheel>();
    VtrCar_SwayBar& bar = CreateObject("Bar").AddComponent<VtrCar_SwayBar>();
    struct Case {
        float left, right, force;
    };
    const Case cases[] = {
        {1.0f, 0.0f, 5000.0f}, {0.0f, 1.0f, -5000.0f}, {0.75f, 0.25f, 2500.0f}, {0.5f, 0.5f, 0.0f}};
    bar.wheel1 = &left;
    bar.wheel2 = &right;
    for (const Case& c : cases) {
        left.compression = c.left;
        right.compression = c.right;
        bar.OnPhysicsStep();
        EXPECT_FLOAT_EQ(left.suspensionForceInput, c.force) << c.left << " against " << c.right;
        EXPECT_FLOAT_EQ(right.suspensionForceInput, -c.force) << c.left << " against " << c.right;
    }
    // With one wheel missing the bar leaves the other alone.
    bar.wheel2 = nullptr;
    left.suspensionForceInput = 0.0f;
    bar.OnPhysicsStep();
    EXPECT_EQ(left.suspensionForceInput, 0.0f);
}

TEST_F(SceneChassisAids, SwayBarsKeepACarPushedSidewaysFlatter) {
    // A steady push to the right high on the body rolls the car onto its right wheels.
    auto roll = [this](bool bars) {
        Car car = SpawnCar(Vector3(bars ? 20.0f : -20.0f, 0.0f, 0.0f));
        if (bars) {
            for (int axle = 0; axle < 2; ++axle) {
                auto& bar = car.root->AddComponent<VtrCar_SwayBar>();
                bar.wheel1 = car.wheels[2 * axle];
                bar.wheel2 = car.wheels[2 * axle + 1];
                // A third of the fixture wheels' spring rate (7.4 kN per unit of compression): a bar
                // acts on the compression of the step before, and at two thirds it rocks the car.
                bar.coefficient = 2500.0f;
            }
        }
        Seconds(0.5f);
        car.driver->hook = [&car] {
            const Node& node = car.root->GetNode();
            car.body->AddForceAtPosition(node.Right() * 3000.0f, node.Position() + node.Up() * 1.5f);
        };
        Seconds(2.0f);
        const float difference = car.wheels[1]->compression - car.wheels[0]->compression;
        Destroy(*car.root);
        Steps(1);
        return difference;
    };
    const float free = roll(false);
    EXPECT_GT(free, 0.05f);
    EXPECT_LT(roll(true), free * 0.8f);
}

class SceneTractionAid : public test::CarScene {
protected:
    void SetUp() override {
        CarScene::SetUp();
        car = SpawnCar();
        aid = &car.root->AddComponent<VtrCar_TractionHelper>();
        aid->front = {car.wheels[0], car.wheels[1]};
        Seconds(0.2f);
    }
    // One step of the aid with the body moving at VELOCITY (world), yawing at YAW rad/s, the front
    // wheels steered STEER, their grip 1 beforehand.
    float FrontGripAfter(const Vector3& velocity, float yaw, float steer) {
        car.body->SetVelocity(velocity);
        car.body->SetAngularVelocity(Vector3(0.0f, yaw, 0.0f));
        for (VtrCar_Wheel* wheel : {car.wheels[0], car.wheels[1]}) {
            wheel->wheelGrip = 1.0f;
            wheel->steering = steer;
        }
        aid->OnPhysicsStep();
        return car.wheels[0]->wheelGrip;
    }
    Car car;
    VtrCar_TractionHelper* aid = nullptr;
};

TEST_F(SceneTractionAid, StraightOrIntoTheSlideKeepsTheGripAgainstItLowersIt) {
    // Straight ahead: the grip stays.
    EXPECT_FLOAT_EQ(FrontGripAfter(Vector3(0.0f, 0.0f, 20.0f), 0.0f, 0.0f), 1.0f);
    EXPECT_NEAR(aid->angle, 0.0f, 1e-6f);
    // At standstill there is no drift angle at all, whatever the yaw and steering.
    EXPECT_FLOAT_EQ(FrontGripAfter(Vector3::zero, 2.0f, -0.5f), 1.0f);
    EXPECT_EQ(aid->angle, 0.0f);
    EXPECT_FLOAT_EQ(FrontGripAfter(Vector3(0.0f, 1e-6f, 0.0f), 2.0f, 0.5f), 1.0f);
    EXPECT_EQ(aid->angle, 0.0f);
    // Moving to the right of the nose: a negative drift angle of asin(8 / |(8, 20)|).
    const Vector3 slide(8.0f, 0.0f, 20.0f);
    EXPECT_FLOAT_EQ(FrontGripAfter(slide, 2.0f, -0.5f), 1.0f);  // steered the same way
    EXPECT_NEAR(aid->angle, -std::asin(8.0f / slide.Magnitude()), 1e-4f);
    EXPECT_NEAR(aid->angularVelo, 2.0f, 1e-4f);
    // Steered against it at 2 rad/s of yaw: 1 − 0.1 × 2; ten times the yaw leaves no grip.
    EXPECT_NEAR(FrontGripAfter(slide, 2.0f, 0.5f), 0.8f, 1e-5f);
    EXPECT_NEAR(FrontGripAfter(slide, -2.0f, 0.5f), 0.8f, 1e-5f);
    EXPECT_NEAR(FrontGripAfter(slide, 20.0f, 0.5f), 0.0f, 1e-6f);
}

TEST_F(SceneTractionAid, WithoutFrontWheelsTheAidDoesNothing) {
    aid->front.clear();
    EXPECT_FLOAT_EQ(FrontGripAfter(Vector3(8.0f, 0.0f, 20.0f), 2.0f, 0.5f), 1.0f);
    EXPECT_FLOAT_EQ(FrontGripAfter(Vector3(8.0f, 0.0f, 20.0f), 2.0f, -0.5f), 1.0f);
}

class SceneNitro : public test::CarScene {
protected:
    void SetUp() override {
        CarScene::SetUp();
        // The fixture project binds "Nitro" to N; the test holds the button through an override.
        engine->AddModule(std::make_unique<InputModule>(InputBackendKind::None));
        car = SpawnCar();
        nitro = &car.root->AddComponent<VtrCar_Nitro>();
        Seconds(0.5f);
    }
    void TearDown() override {
        Hold(false);
        CarScene::TearDown();
    }
    static void Hold(bool held) { InputState::Current().SetButtonOverride("Nitro", held); }
    Car car;
    VtrCar_Nitro* nitro = nullptr;
};

TEST_F(SceneNitro, AFullGaugeBoostsForTwoAndAHalfSecondsAndRefillsInTen) {
    EXPECT_FLOAT_EQ(nitro->NitroLeft, nitro->NitroLevel);
    Hold(true);
    Seconds(1.0f);
    EXPECT_TRUE(nitro->Boosting());
    // 25 m/s² for a second, with no throttle: up to 90 km/h, less what the engine, brakes and tyres
    // in gear take off.
    const float boosted = car.SpeedKmh();
    EXPECT_GT(boosted, 45.0f);
    EXPECT_LT(boosted, 90.0f);
    EXPECT_NEAR(nitro->NitroLeft, 3.0f, 0.05f);
    Seconds(1.5f);
    EXPECT_NEAR(nitro->NitroLeft, 0.0f, 0.05f);
    Seconds(0.1f);
    EXPECT_FALSE(nitro->Boosting());  // empty, still held: no push and no refill
    const float empty = nitro->NitroLeft;
    Seconds(1.0f);
    EXPECT_EQ(nitro->NitroLeft, empty);
    Hold(false);
    Seconds(5.0f);
    EXPECT_NEAR(nitro->Fill(), 0.5f, 0.02f);
    Seconds(5.5f);
    EXPECT_GE(nitro->NitroLeft, nitro->NitroLevel);
    EXPECT_LT(nitro->NitroLeft, nitro->NitroLevel + 0.02f);  // stops refilling once full
}

TEST_F(SceneNitro, TheBalanceScalesPushAndDrainWithinZeroToOne) {
    nitro->NitroBalance = 0.5f;
    Hold(true);
    Seconds(1.0f);
    EXPECT_NEAR(nitro->NitroLeft, 4.0f, 0.05f);
    const float halfSpeed = car.SpeedKmh();  // at full balance the same second gives over 45 km/h
    EXPECT_GT(halfSpeed, 10.0f);
    EXPECT_LT(halfSpeed, 35.0f);
    nitro->NitroBalance = -1.0f;  // counts as 0: neither push nor drain
    const float left = nitro->NitroLeft;
    Seconds(0.5f);
    EXPECT_EQ(nitro->NitroLeft, left);
    EXPECT_FALSE(nitro->Boosting());
}

TEST_F(SceneNitro, TheTouchItemNamedNitroBoostsToo) {
    Object& manager = CreateObject("_VtrTapcraftManager");
    Object& item = CreateObject("Nitro");
    item.GetNode().SetParent(&manager.GetNode());
    auto& button = item.AddComponent<VtrTapcraft::TouchButton>();
    auto& touchNitro = car.root->AddComponent<VtrCar_Nitro>();
    Steps(1);
    EXPECT_FALSE(touchNitro.Held());
    button.SetIsPressed(true);
    EXPECT_TRUE(touchNitro.Held());
    Seconds(0.5f);
    EXPECT_TRUE(touchNitro.Boosting());
    EXPECT_LT(touchNitro.NitroLeft, touchNitro.NitroLevel - 0.9f);
}

}  // namespace
}  // namespace vtr
