// Trigger and collision callbacks, and the layer collision switches.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/node.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/geometry/mesh.h"
#include "platform/geometry/terrain_data.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/physics/terrain_collider.h"
#include "tests/platform/physics/physics_test_support.h"

namespace vtr::test {
namespace {

using ContactTest = PhysicsTest;

// A car-like body: the rigid body and the recorders on the root, the body collider(s) on child
// nodes, a wheel node without a collider; and a finish trigger across its path.
constexpr const char* kCarScene = R"({"objects": [
  {"name": "Finish", "position": [0, 1, 0],
   "components": [{"type": "BoxCollider", "fields": {"isTrigger": true, "size": [1, 4, 10]}},
                  {"type": "ContactRecorder"}]},
  {"name": "Car", "position": [-6, 1, 0],
   "components": [{"type": "Rigidbody", "fields": {"mass": 1200, "useGravity": false}},
                  {"type": "ContactRecorder"},
                  {"type": "ContactRecorder", "enabled": false}],
   "children": [
     {"name": "Body", "components": [{"type": "BoxCollider", "fields": {"size": [2, 1, 4]}},
                                      {"type": "ContactRecorder"}]},
     {"name": "Cabin", "position": [0, 0.8, 0], "active": false,
      "components": [{"type": "BoxCollider", "fields": {"size": [1.5, 0.6, 2]}}]},
     {"name": "Wheel", "position": [1, -0.5, 1.5]}
   ]}
]})";

TEST_F(ContactTest, CompoundCarCrossingATriggerReportsOneEnterAndOneExit) {
    ASSERT_TRUE(engine->LoadSceneFromText(kCarScene, "scenes/car.json"));
    Rigidbody& car = *FindObject("Car")->GetComponent<Rigidbody>();
    car.SetVelocity({10.0f, 0.0f, 0.0f});
    Steps(60);  // 12 m: through the trigger and well past it

    ASSERT_GT(car.GetNode().Position().x, 4.0f);
    // The root gets the entries of its child collider, once; so does the collider's own object.
    // The disabled recorder on the root would double the count if it were called.
    for (const char* receiver : {"Car", "Body"}) {
        SCOPED_TRACE(receiver);
        const auto enters = EventsOf(receiver, "TriggerEnter");
        ASSERT_EQ(enters.size(), 1u);
        EXPECT_EQ(enters[0].other, "Finish");
        EXPECT_EQ(EventsOf(receiver, "TriggerExit").size(), 1u);
    }
    const auto finish = EventsOf("Finish", "TriggerEnter");
    ASSERT_EQ(finish.size(), 1u);
    EXPECT_EQ(finish[0].other, "Body");
    EXPECT_TRUE(EventsOf("Car", "CollisionEnter").empty());  // triggers never collide
    // The entry comes about when the front (x + 1) reaches the trigger's face at x = −0.5.
    const auto enters = EventsOf("Car", "TriggerEnter");
    EXPECT_NEAR(enters[0].time, 0.45f, 3.0f * kStep);
}

TEST_F(ContactTest, EachColliderOfACarEntersSeparately) {
    ASSERT_TRUE(engine->LoadSceneFromText(kCarScene, "scenes/car.json"));
    Node* cabin = FindObject("Car")->GetNode().Find("Cabin");  // inactive in the scene file
    ASSERT_NE(cabin, nullptr);
    cabin->GetObject().SetActive(true);
    FindObject("Car")->GetComponent<Rigidbody>()->SetVelocity({10.0f, 0.0f, 0.0f});
    Steps(60);
    EXPECT_EQ(EventsOf("Car", "TriggerEnter").size(), 2u);
    EXPECT_EQ(EventsOf("Car", "TriggerExit").size(), 2u);
}

TEST_F(ContactTest, TriggerRidingOnABodyReportsWhatItSweepsInto) {
    // A sensor sphere three metres ahead of a moving body reaches a wall before the body does.
    Rigidbody& car = Block("Car", {-10.0f, 0.0f, 0.0f}, Vector3::one);
    car.SetUseGravity(false);
    car.GetObject().AddComponent<ContactRecorder>();
    Object& sensor = CreateObject("Sensor");
    sensor.GetNode().SetParent(&car.GetNode());
    sensor.GetNode().SetLocalPosition({3.0f, 0.0f, 0.0f});
    auto& sphere = sensor.AddComponent<SphereCollider>();
    sphere.SetRadius(0.5f);
    sphere.SetTrigger(true);
    StaticBox("Wall", {0.0f, 0.0f, 0.0f}, {1.0f, 4.0f, 4.0f}).AddComponent<ContactRecorder>();
    car.SetVelocity({10.0f, 0.0f, 0.0f});
    Steps(60);  // the sensor reaches the wall after 0.6 s, the body after 0.9 s

    const auto sensed = EventsOf("Car", "TriggerEnter");
    ASSERT_EQ(sensed.size(), 1u);
    EXPECT_EQ(sensed[0].other, "Wall");
    EXPECT_NEAR(sensed[0].time, 0.6f, 3.0f * kStep);
    ASSERT_EQ(EventsOf("Wall", "TriggerEnter").size(), 1u);
    EXPECT_EQ(EventsOf("Wall", "TriggerEnter")[0].other, "Sensor");
    const auto hits = EventsOf("Car", "CollisionEnter");
    ASSERT_EQ(hits.size(), 1u);  // the body itself still collides
    EXPECT_NEAR(hits[0].time, 0.9f, 3.0f * kStep);
}

// A body gliding three tenths of a metre over the ground is not searched against it while it stays
// inside the box it was last found clear in; the ground meets it all the same when the ground
// moves up into it, or when a wall of the same mesh lies ahead.
TEST_F(ContactTest, GroundABodyRidesClearOfMeetsItWhenItRisesOrStandsAhead) {
    auto sheet = [this](bool withWall) -> Object& {
        auto mesh = std::make_shared<Mesh>("sheet");
        // A flap standing on the far edge makes the sheet's box tall, as a track's hills make a
        // road's, so that the body's box overlaps it all along.
        std::vector<Vector3> vertices = {{-50, 0, -50}, {-50, 0, 50}, {50, 0, 50}, {50, 0, -50}, {-50, 5, 0}};
        std::vector<int> triangles = {0, 1, 2, 0, 2, 3, 0, 4, 1};
        if (withWall) {  // across the path at x = 10, facing both ways
            vertices.insert(vertices.end(), {{10, 0, -5}, {10, 2, -5}, {10, 2, 5}, {10, 0, 5}});
            triangles.insert(triangles.end(), {5, 6, 7, 5, 7, 8, 5, 7, 6, 5, 8, 7});
        }
        mesh->SetVertices(vertices);
        mesh->SetTriangles(triangles);
        Object& ground = CreateObject("Ground");
        ground.AddComponent<MeshCollider>().SetMesh(mesh);
        return ground;
    };
    auto terrain = [this]() -> Object& {
        auto data = std::make_shared<TerrainData>();
        // Flat at y = 0 but for a hill 5 m high in a far corner, which makes the field's box tall.
        data->SetSize({100.0f, 5.0f, 100.0f});
        std::vector<float> heights(11 * 11, 0.0f);
        heights[0] = 1.0f;
        data->SetHeights(11, heights);
        Object& ground = CreateObject("Ground");
        ground.GetNode().SetPosition({-50.0f, 0.0f, -50.0f});
        ground.AddComponent<TerrainCollider>().SetTerrainData(data);
        return ground;
    };
    const struct {
        const char* name;
        std::function<Object&()> ground;
        float riseAfter;  // s, then the ground moves up 0.5 m (0: it stays)
        float hitAt;      // s of the expected first contact
    } cases[] = {
        {"a mesh rises", [&]() -> Object& { return sheet(false); }, 1.0f, 1.0f},
        {"a terrain rises", terrain, 1.0f, 1.0f},
        {"a wall of the mesh ahead", [&]() -> Object& { return sheet(true); }, 0.0f, 1.9f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Events().clear();
        const float start = Time::GameTime();
        Object& ground = c.ground();
        Rigidbody& car = Block("Car", {0.0f, 0.8f, 0.0f}, Vector3::one);
        car.SetUseGravity(false);
        car.GetObject().AddComponent<ContactRecorder>();
        car.SetVelocity({5.0f, 0.0f, 0.0f});
        if (c.riseAfter > 0.0f) {
            Steps(static_cast<int>(c.riseAfter / kStep));
            EXPECT_TRUE(EventsOf("Car", "CollisionEnter").empty()) << "it glides clear";
            ground.GetNode().SetPosition(ground.GetNode().Position() + Vector3(0.0f, 0.5f, 0.0f));
        }
        Steps(static_cast<int>((c.hitAt + 0.2f - c.riseAfter) / kStep));
        const auto hits = EventsOf("Car", "CollisionEnter");
        ASSERT_FALSE(hits.empty());
        EXPECT_EQ(hits[0].other, "Ground");
        EXPECT_NEAR(hits[0].time - start, c.hitAt, 2.0f * kStep);
        Destroy(ground);
        Destroy(car.GetObject());
        Steps(1);
    }
}

TEST_F(ContactTest, CollisionEnterReportsTheRelativeVelocityToBothSides) {
    Rigidbody& a = Block("A", {-2.0f, 0.0f, 0.0f}, Vector3::one);
    Rigidbody& b = Block("B", {2.0f, 0.0f, 0.0f}, Vector3::one);
    for (Rigidbody* body : {&a, &b}) {
        body->SetUseGravity(false);
        body->GetObject().AddComponent<ContactRecorder>();
    }
    a.SetVelocity({5.0f, 0.0f, 0.0f});
    b.SetVelocity({-3.0f, 0.0f, 0.0f});
    Steps(40);

    const auto seenByA = EventsOf("A", "CollisionEnter");
    const auto seenByB = EventsOf("B", "CollisionEnter");
    ASSERT_EQ(seenByA.size(), 1u);
    ASSERT_EQ(seenByB.size(), 1u);
    EXPECT_EQ(seenByA[0].other, "B");
    // The other side's velocity minus one's own, at impact.
    EXPECT_NEAR(seenByA[0].relativeVelocity.x, -8.0f, 1e-3f);
    EXPECT_NEAR(seenByB[0].relativeVelocity.x, 8.0f, 1e-3f);
    EXPECT_GE(seenByA[0].contactCount, 1);
    EXPECT_NEAR(seenByA[0].firstNormal.x, -1.0f, 1e-3f);  // from B towards A
    EXPECT_NEAR(seenByB[0].firstNormal.x, 1.0f, 1e-3f);
    // Impact time: the 3 m gap closes at 8 m/s.
    EXPECT_NEAR(seenByA[0].time, 3.0f / 8.0f, 2.0f * kStep);
}

TEST_F(ContactTest, LayerSwitchAppliesToTouchingPairsAndToLayerChanges) {
    Ground(0.0f, 8);
    Rigidbody& ball = Ball("Ball", {0.0f, 0.5f, 0.0f});
    ball.GetObject().SetLayer(9);
    Steps(25);
    ASSERT_NEAR(ball.GetNode().Position().y, 0.5f, 0.02f);  // resting on the ground

    Physics::IgnoreLayerCollision(8, 9);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    Steps(25);
    EXPECT_LT(ball.GetNode().Position().y, -0.5f);  // fell through while it was touching

    Physics::IgnoreLayerCollision(8, 9, false);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 9));
    Rigidbody& second = Ball("Second", {0.0f, 2.0f, 5.0f});
    second.GetObject().SetLayer(9);
    Steps(50);
    EXPECT_NEAR(second.GetNode().Position().y, 0.5f, 0.02f);  // back on: it lands

    // Moving the resting ball to a layer that ignores the ground drops it at once.
    Physics::IgnoreLayerCollision(8, 10);
    second.GetObject().SetLayer(10);
    Steps(25);
    EXPECT_LT(second.GetNode().Position().y, -0.5f);
}

TEST_F(ContactTest, LayerSwitchesLastAcrossSceneLoads) {
    Physics::IgnoreLayerCollision(3, 4);
    ASSERT_TRUE(engine->LoadSceneFromText(R"({"objects": []})", "scenes/empty.json"));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(3, 4));
    Ground(0.0f, 3);
    Rigidbody& ball = Ball("Ball", {0.0f, 0.6f, 0.0f});
    ball.GetObject().SetLayer(4);
    Steps(50);
    EXPECT_LT(ball.GetNode().Position().y, -0.5f);
}

}  // namespace
}  // namespace vtr::test
