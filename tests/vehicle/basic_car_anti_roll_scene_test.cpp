// The anti-roll bar of a car on wheel colliders: the travel it reads from a wheel's ground hit,
// and a pushed car rolling less with it.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "tests/vehicle/car_test_support.h"
#include "vehicle/basic_car_anti_roll.h"

namespace vtr {
namespace {

using SceneBasicAntiRoll = test::CarScene;

TEST_F(SceneBasicAntiRoll, TravelRunsFromCompressedToExtendedAndIsFullInTheAir) {
    // A wheel collider on its own (no body) at a height above the flat fixture ground.
    WheelCollider& wheel = CreateObject("Wheel").AddComponent<WheelCollider>();
    wheel.radius = 0.35f;
    wheel.suspensionDistance = 0.3f;
    struct Case {
        float height, travel;
    };
    for (const Case c : {Case{0.5f, 0.5f}, Case{0.36f, 1.0f / 30.0f}, Case{0.62f, 0.9f}, Case{0.9f, 1.0f}}) {
        wheel.GetNode().SetPosition(Vector3(0.0f, c.height, 0.0f));
        Steps(1);
        EXPECT_NEAR(Vtr_BasicCar_AntiRoll::Travel(wheel), c.travel, 1e-3f) << "at " << c.height << " m";
    }
}

class SceneBasicAntiRollCart : public test::CarScene {
protected:
    // A 1.6 × 0.4 × 3.6 m block of 600 kg on four wheel colliders, pushed to the right high up; with
    // BARS an anti-roll bar on each axle. Returns how much further the right wheels are compressed.
    float Roll(bool bars, float x) {
        Object& cart = CreateObject("Cart");
        cart.GetNode().SetPosition(Vector3(x, 0.7f, 0.0f));
        cart.AddComponent<BoxCollider>().SetSize(Vector3(1.6f, 0.4f, 3.6f));
        auto& body = cart.AddComponent<Rigidbody>();
        body.SetMass(600.0f);
        WheelCollider* wheels[4] = {};  // front left, front right, rear left, rear right
        int i = 0;
        for (float z : {1.4f, -1.4f}) {
            for (float side : {-0.75f, 0.75f}) {
                Object& wheel = CreateObject("Wheel" + std::to_string(i));
                wheel.GetNode().SetParent(&cart.GetNode());
                wheel.GetNode().SetLocalPosition(Vector3(side, -0.2f, z));
                wheels[i] = &wheel.AddComponent<WheelCollider>();
                wheels[i]->spring = 20000.0f;
                wheels[i]->damper = 2000.0f;
                ++i;
            }
        }
        if (bars) {
            for (int axle = 0; axle < 2; ++axle) {
                auto& bar = cart.AddComponent<Vtr_BasicCar_AntiRoll>();
                bar.WheelLeft = wheels[2 * axle];
                bar.WheelRight = wheels[2 * axle + 1];
            }
        }
        auto& push = cart.AddComponent<test::ScriptedDriver>();
        push.hook = [&cart, &body] {
            const Node& node = cart.GetNode();
            body.AddForceAtPosition(node.Right() * 1500.0f, node.Position() + node.Up() * 1.0f);
        };
        Steps(150);
        const float difference = wheels[1]->Compression() - wheels[0]->Compression();
        Destroy(cart);
        Steps(1);
        return difference;
    }
};

TEST_F(SceneBasicAntiRollCart, APushedCarRollsLessWithTheBars) {
    const float free = Roll(false, -20.0f);
    EXPECT_GT(free, 0.02f);
    EXPECT_LT(Roll(true, 20.0f), free * 0.8f);
}

}  // namespace
}  // namespace vtr
