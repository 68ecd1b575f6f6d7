// The minimal wheel collider: a block on four of them settles on its springs, a wheel over nothing
// reports no ground, and a spring never pulls the body down.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "tests/platform/physics/physics_test_support.h"

namespace vtr::test {
namespace {

using WheelColliderTest = PhysicsTest;

constexpr float kMass = 400.0f;  // kg

// A 2 × 0.4 × 4 m block of kMass at POSITION on four wheel colliders 0.2 m below its centre.
Rigidbody& Cart(const Vector3& position, WheelCollider* wheels[4]) {
    Object& object = CreateObject("Cart");
    object.GetNode().SetPosition(position);
    object.AddComponent<BoxCollider>().SetSize(Vector3(2.0f, 0.4f, 4.0f));
    auto& body = object.AddComponent<Rigidbody>();
    body.SetMass(kMass);
    int i = 0;
    for (float x : {-0.9f, 0.9f}) {
        for (float z : {1.6f, -1.6f}) {
            Object& wheel = CreateObject("Wheel" + std::to_string(i));
            wheel.GetNode().SetParent(&object.GetNode());
            wheel.GetNode().SetLocalPosition(Vector3(x, -0.2f, z));
            wheels[i++] = &wheel.AddComponent<WheelCollider>();
        }
    }
    return body;
}

TEST_F(WheelColliderTest, ABlockSettlesOnItsSprings) {
    Ground();
    WheelCollider* wheels[4] = {};
    Rigidbody& cart = Cart(Vector3(0.0f, 0.8f, 0.0f), wheels);
    Steps(200);
    EXPECT_LT(cart.Velocity().Magnitude(), 0.01f);
    // The springs carry the weight between them, each about a quarter.
    float carried = 0.0f;
    for (WheelCollider* wheel : wheels) {
        WheelHit hit;
        ASSERT_TRUE(wheel->GetGroundHit(hit));
        EXPECT_NEAR(hit.point.y, 0.0f, 5e-3f);
        EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
        EXPECT_NEAR(wheel->Compression(), kMass * 9.81f / 4.0f / wheel->spring,
                    0.3f * kMass * 9.81f / 4.0f / wheel->spring);
        carried += hit.force;
    }
    EXPECT_NEAR(carried, kMass * 9.81f, 0.03f * kMass * 9.81f);
}

TEST_F(WheelColliderTest, AWheelOverNothingHasNoGroundAndASpringNeverPulls) {
    Ground();
    WheelCollider* wheels[4] = {};
    Rigidbody& cart = Cart(Vector3(0.0f, 3.0f, 0.0f), wheels);
    Steps(1);
    WheelHit hit;
    hit.force = -1.0f;
    EXPECT_FALSE(wheels[0]->GetGroundHit(hit));
    EXPECT_EQ(hit.force, -1.0f);
    EXPECT_EQ(wheels[0]->Compression(), 0.0f);
    // Dropped from 3 m, it lands; lifted off fast, the springs let it go.
    Steps(150);
    ASSERT_TRUE(wheels[0]->IsGrounded());
    cart.SetVelocity(Vector3(0.0f, 6.0f, 0.0f));
    Steps(1);
    EXPECT_GT(cart.Velocity().y, 5.0f);
}

}  // namespace
}  // namespace vtr::test
