// Rigid-body motion: gravity, friction, drag, forces, centre of mass, inertia, velocities, sleep
// and teleports, each against the value the formulas give.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/node.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "tests/platform/physics/physics_test_support.h"

namespace vtr::test {
namespace {

constexpr float kG = 9.81f;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

using RigidbodyTest = PhysicsTest;

TEST_F(RigidbodyTest, DroppedBallFollowsFreeFallAndLandsAtTheAnalyticTime) {
    Ground();
    constexpr float kHeight = 5.0f;  // gap between the ball's bottom and the ground
    Rigidbody& ball = Ball("Ball", {0.0f, kHeight + 0.5f, 0.0f});
    ball.GetObject().AddComponent<ContactRecorder>();

    Steps(25);
    // Semi-implicit Euler falls 0.5·g·t·dt further than the exact parabola.
    const float t = 25 * kStep;
    EXPECT_NEAR(ball.GetNode().Position().y, kHeight + 0.5f - 0.5f * kG * t * t,
                0.5f * kG * t * kStep + 1e-3f);
    EXPECT_NEAR(ball.Velocity().y, -kG * t, 1e-3f);

    Steps(50);
    const auto landings = EventsOf("Ball", "CollisionEnter");
    ASSERT_EQ(landings.size(), 1u);
    EXPECT_NEAR(landings[0].time, std::sqrt(2.0f * kHeight / kG), 2.0f * kStep);
    EXPECT_EQ(landings[0].other, "Ground");
    EXPECT_NEAR(ball.GetNode().Position().y, 0.5f, 0.05f);  // it rests on the ground
}

TEST_F(RigidbodyTest, BoxOnSlopeSlidesOnlyWithoutFriction) {
    struct Case {
        float friction;
        float minTravel, maxTravel;  // metres along the slope after one second
    };
    // 30° slope: frictionless acceleration g·sin 30° = 4.905 m/s², 2.45 m in one second;
    // friction 1 exceeds tan 30° = 0.58, so the box holds.
    for (const Case& c : {Case{0.0f, 2.2f, 2.7f}, Case{1.0f, 0.0f, 0.05f}}) {
        SCOPED_TRACE(c.friction);
        TearDown();  // a fresh world per case
        SetUp();
        const Quaternion tilt = Quaternion::AngleAxis(30.0f, Vector3::forward);
        const Vector3 normal = tilt * Vector3::up;
        Object& slope = StaticBox("Slope", Vector3::zero, {20.0f, 1.0f, 4.0f}, tilt);
        slope.GetComponent<BoxCollider>()->SetMaterial({c.friction, 0.0f});
        Rigidbody& box = Block("Box", normal * 1.0f, Vector3::one);
        box.GetNode().SetRotation(tilt);
        box.GetObject().GetComponent<BoxCollider>()->SetMaterial({c.friction, 0.0f});
        const Vector3 start = box.GetNode().Position();

        Steps(50);
        const float travel = (box.GetNode().Position() - start).Magnitude();
        EXPECT_GE(travel, c.minTravel);
        EXPECT_LE(travel, c.maxTravel);
    }
}

TEST_F(RigidbodyTest, DragAndAngularDragDecayByTheStepRule) {
    struct Case {
        float drag;
        float angularDrag;
    };
    for (const Case& c : {Case{0.0f, 0.0f}, Case{1.0f, 2.0f}, Case{60.0f, 100.0f}}) {
        SCOPED_TRACE(c.drag);
        Rigidbody& body = Ball("Ball" + std::to_string(c.drag), {0.0f, 0.0f, 10.0f * c.drag});
        body.SetUseGravity(false);
        body.SetDrag(c.drag);
        body.SetAngularDrag(c.angularDrag);
        body.SetVelocity({10.0f, 0.0f, 0.0f});
        body.SetAngularVelocity({0.0f, 5.0f, 0.0f});
        Steps(50);
        // v ← v · max(0, 1 − drag·dt) per step.
        const float linear = 10.0f * std::pow(std::max(0.0f, 1.0f - c.drag * kStep), 50.0f);
        const float angular = 5.0f * std::pow(std::max(0.0f, 1.0f - c.angularDrag * kStep), 50.0f);
        EXPECT_NEAR(body.Velocity().x, linear, 1e-3f * 10.0f);
        EXPECT_NEAR(body.AngularVelocity().y, angular, 1e-3f * 5.0f);
    }
}

TEST_F(RigidbodyTest, OffCentreForceSpinsAndCentreOfMassOffsetRemovesTheSpin) {
    // A 2 × 1 × 1 box of 1 kg pushed along +z at its +x end for one step, from a physics step.
    auto pushOnce = [this](Rigidbody& body) {
        auto& hook = body.GetObject().AddComponent<StepHook>();
        int pushes = 0;
        hook.hook = [&body, &pushes] {
            if (pushes++ == 0)
                body.AddForceAtPosition({0.0f, 0.0f, 10.0f},
                                        body.GetNode().TransformPoint({1.0f, 0.0f, 0.0f}));
        };
        Steps(1);
        hook.hook = nullptr;
    };

    Rigidbody& plain = Block("Plain", {0.0f, 0.0f, 0.0f}, {2.0f, 1.0f, 1.0f});
    plain.SetUseGravity(false);
    pushOnce(plain);
    // τ = r × F = (1,0,0) × (0,0,10) = (0,−10,0); I_yy = (2² + 1²)/12; Δω = τ·dt / I.
    EXPECT_NEAR(plain.AngularVelocity().y, -10.0f * kStep / (5.0f / 12.0f), 1e-4f);
    EXPECT_NEAR(plain.Velocity().z, 10.0f * kStep, 1e-5f);

    Rigidbody& shifted = Block("Shifted", {0.0f, 0.0f, 5.0f}, {2.0f, 1.0f, 1.0f});
    shifted.SetUseGravity(false);
    shifted.SetCenterOfMass({1.0f, 0.0f, 0.0f});
    EXPECT_EQ(shifted.GetNode().Position(), Vector3(0.0f, 0.0f, 5.0f));  // the node stays put
    ExpectNear(shifted.WorldCenterOfMass(), {1.0f, 0.0f, 5.0f}, 1e-5f);
    pushOnce(shifted);
    EXPECT_NEAR(shifted.AngularVelocity().y, 0.0f, 1e-5f);
    EXPECT_NEAR(shifted.Velocity().z, 10.0f * kStep, 1e-5f);
}

TEST_F(RigidbodyTest, PointVelocityOfASpinningBodyAndYawSign) {
    Rigidbody& body = Ball("Spinner", Vector3::zero);
    body.SetUseGravity(false);
    body.SetAngularDrag(0.0f);
    body.SetVelocity({1.0f, 0.0f, 0.0f});
    body.SetAngularVelocity({0.0f, 2.0f, 0.0f});
    // v + ω × r: a point on the right side of a body yawing right moves backwards.
    ExpectNear(body.GetPointVelocity({1.0f, 0.0f, 0.0f}), {1.0f, 0.0f, -2.0f}, 1e-5f);
    ExpectNear(body.GetPointVelocity({0.0f, 0.0f, 1.0f}), {3.0f, 0.0f, 0.0f}, 1e-5f);

    Steps(25);  // 0.5 s at 2 rad/s: a yaw of one radian to the right
    EXPECT_NEAR(body.GetNode().EulerAngles().y, 57.29578f, 0.5f);
    ExpectNear(body.GetNode().Position(), {0.5f, 0.0f, 0.0f}, 1e-4f);
}

TEST_F(RigidbodyTest, DerivedInertiaComesFromCollidersAndScalingNeverCompounds) {
    // Root box 2 × 1 × 4 at the node and a 2 × 1 × 4 box on a child one metre up: equal volumes,
    // centroid half a metre up, each half of the mass half a metre from it.
    Rigidbody& body = Block("Car", Vector3::zero, {2.0f, 1.0f, 4.0f}, 10.0f);
    Object& child = CreateObject("Cabin");
    child.GetNode().SetParent(&body.GetNode());
    child.GetNode().SetLocalPosition({0.0f, 1.0f, 0.0f});
    child.AddComponent<BoxCollider>().SetSize({2.0f, 1.0f, 4.0f});

    const Vector3 box{17.0f / 12.0f, 20.0f / 12.0f, 5.0f / 12.0f};
    const Vector3 expected = (box + Vector3(0.25f, 0.0f, 0.25f)) * 10.0f;
    ExpectNear(body.DerivedInertiaTensor(), expected, 1e-3f);
    ExpectNear(body.CenterOfMass(), {0.0f, 0.5f, 0.0f}, 1e-5f);

    for (int i = 0; i < 3; ++i) body.SetInertiaTensor(body.DerivedInertiaTensor() * 1.5f);
    ExpectNear(body.InertiaTensor(), expected * 1.5f, 1e-3f);
    ExpectNear(body.DerivedInertiaTensor(), expected, 1e-3f);
}

TEST_F(RigidbodyTest, MovingTheNodeTeleportsTheBodyAndKeepsItsVelocity) {
    Rigidbody& body = Ball("Ball", Vector3::zero);
    body.SetUseGravity(false);
    body.SetVelocity({1.0f, 0.0f, 0.0f});
    Steps(5);
    body.GetNode().SetPosition({0.0f, 10.0f, 0.0f});
    ExpectNear(body.WorldCenterOfMass(), {0.0f, 10.0f, 0.0f}, 1e-5f);
    Steps(1);
    ExpectNear(body.GetNode().Position(), {kStep, 10.0f, 0.0f}, 1e-4f);
    EXPECT_NEAR(body.Velocity().x, 1.0f, 1e-5f);
}

TEST_F(RigidbodyTest, SleepingBodyStaysUntilAForceWakesIt) {
    Rigidbody& body = Ball("Ball", {0.0f, 3.0f, 0.0f});
    body.Sleep();
    Steps(10);
    EXPECT_TRUE(body.IsSleeping());
    EXPECT_EQ(body.GetNode().Position(), Vector3(0.0f, 3.0f, 0.0f));
    body.AddForce({0.0f, 0.0f, 1.0f}, ForceMode::VelocityChange);
    EXPECT_FALSE(body.IsSleeping());
    Steps(10);
    EXPECT_LT(body.GetNode().Position().y, 3.0f);
    EXPECT_NEAR(body.Velocity().z, 1.0f, 1e-3f);
}

TEST_F(RigidbodyTest, ForceModesScaleAsTheirUnitsSay) {
    struct Case {
        ForceMode mode;
        float expectedVelocity;  // after one step, for a push of 10 on a 2 kg body
    };
    const Case cases[] = {{ForceMode::Force, 10.0f / 2.0f * kStep},
                          {ForceMode::Acceleration, 10.0f * kStep},
                          {ForceMode::Impulse, 10.0f / 2.0f},
                          {ForceMode::VelocityChange, 10.0f}};
    int index = 0;
    for (const Case& c : cases) {
        Rigidbody& body =
            Ball("Ball" + std::to_string(index), {10.0f * static_cast<float>(index), 0.0f, 0.0f}, 0.5f, 2.0f);
        ++index;
        body.SetUseGravity(false);
        body.AddForce({0.0f, 0.0f, 10.0f}, c.mode);
    }
    Steps(1);
    for (int i = 0; i < 4; ++i) {
        auto* body = FindObject("Ball" + std::to_string(i))->GetComponent<Rigidbody>();
        EXPECT_NEAR(body->Velocity().z, cases[i].expectedVelocity, 1e-4f) << "mode " << i;
    }
}

}  // namespace
}  // namespace vtr::test

namespace vtr::test {
namespace {

// A car switched off after it ran: its collider leaves the body's parts but stayed in its
// compound shape. Unloading the scene destroys the body before the collider on its child; the
// collider must not reach back into the destroyed body (the sanitizer build catches it).
TEST_F(RigidbodyTest, ABodySwitchedOffWithItsColliderUnloadsCleanly) {
    ASSERT_TRUE(engine->LoadSceneFromText(R"({"objects": [
      {"name": "Car", "position": [0, 1, 0],
       "components": [{"type": "Rigidbody", "fields": {"mass": 1200, "useGravity": false}}],
       "children": [{"name": "Body", "components": [{"type": "BoxCollider", "fields": {"size": [2, 1, 4]}}]}]}
    ]})",
                                          "scenes/car.json"));
    Steps(2);
    Object& car = *FindObject("Car");
    car.SetActive(false);
    Steps(2);
    ASSERT_TRUE(engine->LoadSceneFromText(R"({"objects": [{"name": "Empty"}]})", "scenes/empty.json"));
    Steps(1);
    EXPECT_EQ(FindObject("Car"), nullptr);
}

}  // namespace
}  // namespace vtr::test
