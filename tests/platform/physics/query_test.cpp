// Ray casts, sphere casts and overlap spheres: what they report and what they leave out.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/node.h"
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

using QueryTest = PhysicsTest;

// Both casts run without a physics step in between, so a newly built collider has to be visible to
// queries at once.
TEST_F(QueryTest, RayHitsTheTriggerFirstAndTheGroundWhenTriggersAreIgnored) {
    Ground();
    StaticBox("Checkpoint", {0.0f, 2.0f, 0.0f}, {4.0f, 2.0f, 4.0f}, Quaternion::Identity(), true);

    // The direction need not be unit length.
    const auto first = Physics::Raycast({0.0f, 10.0f, 0.0f}, {0.0f, -5.0f, 0.0f}, 100.0f);
    // ASSERT rather than EXPECT, because the lines below dereference the optional and must not run
    // when it is empty.
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->GetObject().Name(), "Checkpoint");
    EXPECT_TRUE(first->collider->IsTrigger());
    // The distance is in metres, not in multiples of the direction's length: the trigger's top is
    // at 2 + 2/2 = 3, so 10 - 3 = 7. Counted in units of the 5 m long direction it would be 1.4.
    EXPECT_NEAR(first->distance, 7.0f, 1e-3f);
    EXPECT_NEAR(first->point.y, 3.0f, 1e-3f);
    EXPECT_NEAR(first->normal.y, 1.0f, 1e-4f);

    const auto solid = Physics::Raycast({0.0f, 10.0f, 0.0f}, Vector3::down, 100.0f,
                                        Physics::DefaultRaycastLayers(), QueryTriggers::Ignore);
    ASSERT_TRUE(solid.has_value());
    EXPECT_EQ(solid->GetObject().Name(), "Ground");
    EXPECT_NEAR(solid->distance, 10.0f, 1e-3f);
    // Ground is a static box without a body, so the hit names a collider but no rigidbody.
    EXPECT_EQ(solid->rigidbody, nullptr);

    // A 5 m ray from y = 10 ends at y = 5, still 2 m above the trigger's top.
    EXPECT_FALSE(Physics::Raycast({0.0f, 10.0f, 0.0f}, Vector3::down, 5.0f).has_value());  // too short
    // A zero vector gives no direction to cast along; the query answers with no hit.
    EXPECT_FALSE(Physics::Raycast({0.0f, 10.0f, 0.0f}, Vector3::zero, 100.0f).has_value());
}

// Static colliders are looked at again only after their node's world pose changed; a change up the
// chain counts, also when the pose was read in between (reading works the pose out again).
TEST_F(QueryTest, AStaticColliderFollowsItsAncestorsMovedBetweenSteps) {
    Object& grandparent = CreateObject("Grandparent");
    Object& parent = CreateObject("Parent");
    parent.GetNode().SetParent(&grandparent.GetNode());
    Object& box = StaticBox("Box", Vector3::zero, Vector3::one);
    box.GetNode().SetParent(&parent.GetNode());
    Steps(1);
    // A miss gives -100, which no hit can produce since the ray only covers x from -20 to 80. A
    // lost collider therefore fails the comparison instead of passing for a position.
    auto hitX = []() -> float {
        const auto hit = Physics::Raycast({-20.0f, 0.0f, 0.0f}, Vector3::right, 100.0f);
        return hit ? hit->point.x : -100.0f;
    };
    EXPECT_NEAR(hitX(), -0.5f, 1e-3f);

    parent.GetNode().SetLocalPosition({5.0f, 0.0f, 0.0f});
    (void)box.GetNode().Position();
    Steps(1);
    // The box's centre is now at x = 5 and its near face half a metre before that.
    EXPECT_NEAR(hitX(), 4.5f, 1e-3f) << "the parent moved";

    // The scale stretches the parent's offset as well as the box: the centre goes to 5 · 4 = 20,
    // the half length to 0.5 · 4 = 2, and the near face to 20 - 2 = 18.
    grandparent.GetNode().SetLocalScale({4.0f, 1.0f, 1.0f});
    Steps(1);
    EXPECT_NEAR(hitX(), 18.0f, 1e-3f) << "the grandparent scaled: the box is 4 m long at x = 20";

    // The false argument keeps the local pose, which is still zero with unit scale, so the box
    // drops back to the origin. Had its world pose been kept, the ray would still hit at 18.
    box.GetNode().SetParent(nullptr, false);
    Steps(1);
    EXPECT_NEAR(hitX(), -0.5f, 1e-3f) << "taken off the chain";
}

// The poll looks at the static colliders only after a change that can reach one, while the
// colliders riding on a falling body are looked at every step: each kind of change is noticed
// after many quiet steps, with the body moving all along.
TEST_F(QueryTest, CollidersNoticeEachChangeAfterQuietSteps) {
    Object& parent = CreateObject("Parent");
    Object& box = StaticBox("Box", Vector3::zero, Vector3::one);
    box.GetNode().SetParent(&parent.GetNode());
    Collider& boxCollider = *box.GetComponent<Collider>();
    Rigidbody& faller = Ball("Faller", {0.0f, 200.0f, 0.0f});
    // The fin sits 2 m along z from the ball, whose radius is 0.5 m, so a ray through the fin's
    // centre along x passes the ball by.
    Object& fin = StaticBox("Fin", {0.0f, 200.0f, 2.0f}, Vector3::one);
    fin.GetNode().SetParent(&faller.GetNode());
    Collider& finCollider = *fin.GetComponent<Collider>();

    auto boxX = []() -> float {
        const auto hit = Physics::Raycast({-20.0f, 0.0f, 0.0f}, Vector3::right, 100.0f);
        return hit ? hit->point.x : -100.0f;
    };
    // The ray starts from the fin's present node position and so falls along with it. Comparing
    // the object's address makes sure that the fin itself was hit; a collider left behind at an
    // older height would be missed.
    auto finHit = [&] {
        const Vector3 at = fin.GetNode().Position();
        const auto hit = Physics::Raycast(at + Vector3(-20.0f, 0.0f, 0.0f), Vector3::right, 100.0f);
        return hit.has_value() && &hit->GetObject() == &fin;
    };
    Steps(20);
    ASSERT_NEAR(boxX(), -0.5f, 1e-3f);
    ASSERT_TRUE(finHit());
    ASSERT_EQ(fin.GetComponent<Collider>()->AttachedRigidbody(), &faller);

    // The cases build on each other: each starts from the state the one before it left, so their
    // order matters and a row also repeats the expected value of whatever it does not touch.
    // Destroying the box's collider has to come last among the box's cases, because the earlier
    // ones use the boxCollider reference.
    const struct {
        const char* change;
        std::function<void()> apply;
        float boxX;
        bool finHit;
    } cases[] = {
        {"the box is disabled", [&] { boxCollider.SetEnabled(false); }, -100.0f, true},
        {"the box is enabled", [&] { boxCollider.SetEnabled(true); }, -0.5f, true},
        {"the box's object is switched off", [&] { box.SetActive(false); }, -100.0f, true},
        {"the parent moves while the box is off",
         [&] {
             // Nothing can be hit while the box is off. The move shows up only in the next case,
             // where the box must return at 3 - 0.5 = 2.5 and not at its old -0.5.
             parent.GetNode().SetPosition({3.0f, 0.0f, 0.0f});
         },
         -100.0f, true},
        {"the box's object is switched on", [&] { box.SetActive(true); }, 2.5f, true},
        {"the parent moves",
         [&] {
             parent.GetNode().SetPosition({6.0f, 0.0f, 0.0f});
         },
         5.5f, true},
        {"the fin is disabled", [&] { finCollider.SetEnabled(false); }, 5.5f, false},
        {"the fin is enabled", [&] { finCollider.SetEnabled(true); }, 5.5f, true},
        {"the box is destroyed", [&] { Destroy(boxCollider); }, -100.0f, true},
    };
    for (const auto& c : cases) {
        c.apply();
        Steps(20);
        EXPECT_NEAR(boxX(), c.boxX, 1e-3f) << c.change;
        EXPECT_EQ(finHit(), c.finHit) << c.change;
    }
    // The first 20 steps and nine cases of 20 make 200 steps, or 4 s. Free fall covers about 78 m
    // in that time, so the limit of 10 m leaves ample room while still proving that the body never
    // stood still for long.
    EXPECT_LT(faller.GetNode().Position().y, 190.0f) << "the body fell all along";
}

TEST_F(QueryTest, RayStartingInsideAColliderReportsWhatLiesBeyond) {
    Ground();
    StaticBox("Crate", {0.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
    // The ray starts at the crate's centre. The crate's bottom face and the ground's top both lie
    // at y = 0, so the two compete at the same distance, and the face through which the ray leaves
    // the crate must not count.
    const auto hit = Physics::Raycast({0.0f, 1.0f, 0.0f}, Vector3::down);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->GetObject().Name(), "Ground");
}

TEST_F(QueryTest, RaycastAllFindsEveryColliderOnTheRayOnce) {
    StaticBox("A", {2.0f, 0.0f, 0.0f}, Vector3::one);
    StaticBox("B", {5.0f, 0.0f, 0.0f}, Vector3::one, Quaternion::Identity(), true);
    Rigidbody& ball = Ball("C", {8.0f, 0.0f, 0.0f});
    ball.SetUseGravity(false);
    // A double-sided wall of two triangles: the ray crosses it once but Bullet reports each face.
    auto wall = std::make_shared<Mesh>("wall");
    wall->SetVertices({{0.0f, -2.0f, -2.0f}, {0.0f, 2.0f, -2.0f}, {0.0f, 2.0f, 2.0f}, {0.0f, -2.0f, 2.0f}});
    // The last two triangles repeat the first two with reversed winding, which gives the wall its
    // second side.
    wall->SetTriangles({0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2});
    Object& wallObject = CreateObject("D");
    wallObject.GetNode().SetPosition({12.0f, 0.0f, 0.0f});
    wallObject.AddComponent<MeshCollider>().SetMesh(wall);
    StaticBox("Off the ray", {5.0f, 5.0f, 0.0f}, Vector3::one);

    std::vector<RaycastHit> hits;
    Physics::RaycastAll({-1.0f, 0.0f, 0.0f}, Vector3::right, 30.0f, hits);
    std::vector<std::pair<std::string, float>> found;
    for (const RaycastHit& hit : hits) found.emplace_back(hit.GetObject().Name(), hit.distance);
    // The hits are sorted by name first, so the test doesn't depend on the order in which
    // RaycastAll reports them.
    std::sort(found.begin(), found.end());
    ASSERT_EQ(found.size(), 4u);
    // Distances count from the origin at x = -1: A's near face at 1.5 gives 2.5, B's at 4.5 gives
    // 5.5, the ball's surface at 7.5 gives 8.5 and the wall's plane at 12 gives 13.
    const std::pair<std::string, float> expected[] = {{"A", 2.5f}, {"B", 5.5f}, {"C", 8.5f}, {"D", 13.0f}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(found[i].first, expected[i].first);
        EXPECT_NEAR(found[i].second, expected[i].second, 1e-3f);
    }
    EXPECT_EQ(
        std::count_if(hits.begin(), hits.end(), [](const RaycastHit& h) { return h.rigidbody != nullptr; }),
        1);

    // The vector still holds the four earlier hits. A count of 3 afterwards shows both that the
    // trigger B is left out and that the call replaces the contents instead of appending.
    Physics::RaycastAll({-1.0f, 0.0f, 0.0f}, Vector3::right, 30.0f, hits, Physics::DefaultRaycastLayers(),
                        QueryTriggers::Ignore);
    EXPECT_EQ(hits.size(), 3u);
}

TEST_F(QueryTest, LayerMaskUsesTheObjectsCurrentLayer) {
    Object& ground = Ground();
    ASSERT_TRUE(Physics::Raycast({0.0f, 5.0f, 0.0f}, Vector3::down).has_value());
    // No step follows the layer change, so the mask has to be tested against the layer the object
    // has at the time of the cast.
    ground.SetLayer(8);
    EXPECT_FALSE(
        Physics::Raycast({0.0f, 5.0f, 0.0f}, Vector3::down, Physics::kInfinity, LayerMask{1u}).has_value());
    EXPECT_TRUE(Physics::Raycast({0.0f, 5.0f, 0.0f}, Vector3::down, Physics::kInfinity, LayerMask{1u << 8})
                    .has_value());
    // The project's "Ignore Raycast" layer is left out by default.
    ground.SetLayer(2);
    EXPECT_FALSE(Physics::Raycast({0.0f, 5.0f, 0.0f}, Vector3::down).has_value());
}

TEST_F(QueryTest, SphereCastReportsTheContactOnTheSurface) {
    Ground();
    const auto hit = Physics::SphereCast({1.0f, 5.0f, 2.0f}, 0.5f, Vector3::down);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->GetObject().Name(), "Ground");
    EXPECT_NEAR(hit->point.x, 1.0f, 1e-2f);
    EXPECT_NEAR(hit->point.y, 0.0f, 2e-2f);
    EXPECT_NEAR(hit->point.z, 2.0f, 1e-2f);
    // The distance is how far the centre travels, not how far away the contact point is: the
    // sphere touches when its centre is at y = 0.5, so 5 - 0.5 = 4.5.
    EXPECT_NEAR(hit->distance, 4.5f, 2e-2f);
    EXPECT_NEAR(hit->normal.y, 1.0f, 1e-3f);
    // A sphere that starts in the ground reports it at distance 0 when it moves further in, and
    // nothing when it moves away.
    const auto inside = Physics::SphereCast({0.0f, 0.2f, 0.0f}, 0.5f, Vector3::down);
    // With its centre at 0.2 and a radius of 0.5, the sphere reaches down to y = -0.3, through the
    // ground's top face.
    ASSERT_TRUE(inside.has_value());
    EXPECT_EQ(inside->distance, 0.0f);
    EXPECT_NEAR(inside->point.y, 0.0f, 2e-2f);
    EXPECT_FALSE(Physics::SphereCast({0.0f, 0.2f, 0.0f}, 0.5f, Vector3::up).has_value());
}

TEST_F(QueryTest, OverlapSphereListsEachTouchingColliderOnce) {
    Ground();
    StaticBox("Trigger", {0.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, Quaternion::Identity(), true);
    StaticBox("Near miss", {2.06f + 0.5f, 1.0f, 0.0f}, Vector3::one);  // 0.06 m beyond the sphere
    // A body with two colliders (root and child), both inside the sphere.
    Rigidbody& car = Block("Car", {-1.0f, 1.5f, 0.0f}, {0.5f, 0.5f, 0.5f});
    car.SetUseGravity(false);
    Object& child = CreateObject("CarChild");
    child.GetNode().SetParent(&car.GetNode());
    // Set after parenting, so the offset counts from the car: the child's box is centred at (-1,
    // 1.5, 0.6), with a gap of 0.1 m to the car's own box.
    child.GetNode().SetLocalPosition({0.0f, 0.0f, 0.6f});
    child.AddComponent<BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});

    std::vector<Collider*> found;
    Physics::OverlapSphere({0.0f, 1.0f, 0.0f}, 2.0f, found);
    std::vector<std::string> names;
    for (Collider* collider : found) names.push_back(collider->GetObject().Name());
    std::sort(names.begin(), names.end());
    // Comparing whole sorted lists also catches a collider that is listed twice. The car appears
    // once for each of its colliders, not once for the body.
    EXPECT_EQ(names, (std::vector<std::string>{"Car", "CarChild", "Ground", "Trigger"}));

    Physics::OverlapSphere({0.0f, 1.0f, 0.0f}, 2.0f, found, LayerMask::All(), QueryTriggers::Ignore);
    EXPECT_EQ(found.size(), 3u);
}

TEST_F(QueryTest, TriangleMeshAndTerrainSitWhereTheirNodesPutThem) {
    // A 10 m × 10 m terrain at (100, 0, 0) rising along x from 0 to 4 m.
    auto data = std::make_shared<TerrainData>();
    data->SetSize({10.0f, 4.0f, 10.0f});
    std::vector<float> heights;
    for (int z = 0; z < 5; ++z) {
        // Samples are fractions of the terrain's height of 4 m, with x varying fastest. Five
        // samples over 10 m lie 2.5 m apart, so the surface rises 0.4 m per metre: 2 m high at x =
        // 5, for instance.
        for (int x = 0; x < 5; ++x) heights.push_back(static_cast<float>(x) / 4.0f);
    }
    data->SetHeights(5, heights);
    Object& terrain = CreateObject("Terrain");
    terrain.GetNode().SetPosition({100.0f, 0.0f, 0.0f});
    terrain.AddComponent<TerrainCollider>().SetTerrainData(data);
    for (float x : {1.0f, 5.0f, 8.5f}) {
        const auto hit = Physics::Raycast({100.0f + x, 20.0f, 3.0f}, Vector3::down);
        ASSERT_TRUE(hit.has_value()) << x;
        EXPECT_NEAR(hit->point.y, data->HeightAt(x, 3.0f), 1e-3f) << x;
    }
    // The node marks the terrain's corner, not its centre: it covers x from 100 to 110. A terrain
    // centred on the node would reach from 95 to 105 and be hit here.
    EXPECT_FALSE(Physics::Raycast({99.0f, 20.0f, 3.0f}, Vector3::down).has_value());

    // A scaled quad of a track under a moved node.
    auto quad = std::make_shared<Mesh>("quad");
    quad->SetVertices({{-1.0f, 0.0f, -1.0f}, {-1.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 1.0f}, {1.0f, 0.0f, -1.0f}});
    quad->SetTriangles({0, 1, 2, 0, 2, 3});
    Object& track = CreateObject("Track");
    track.GetNode().SetPosition({-50.0f, 2.0f, 0.0f});
    track.GetNode().SetLocalScale({3.0f, 1.0f, 3.0f});
    track.AddComponent<MeshCollider>().SetMesh(quad);
    // Scaled by 3, the quad covers x from -53 to -47 and z from -3 to 3, so this ray hits, while
    // unscaled it would end at x = -51. The next ray passes half a metre outside the scaled edge.
    EXPECT_TRUE(Physics::Raycast({-52.5f, 10.0f, 2.5f}, Vector3::down).has_value());
    EXPECT_FALSE(Physics::Raycast({-53.5f, 10.0f, 0.0f}, Vector3::down).has_value());
    // This ray meets the quad at its centre, on the diagonal its two triangles share, so it also
    // checks that no gap opens along a common edge.
    const auto onTrack = Physics::Raycast({-50.0f, 10.0f, 0.0f}, Vector3::down);
    ASSERT_TRUE(onTrack.has_value());
    EXPECT_NEAR(onTrack->point.y, 2.0f, 1e-4f);
}

}  // namespace
}  // namespace vtr::test
