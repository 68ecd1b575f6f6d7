// The ray probe answers as a fresh ray cast over the same colliders would, however far its ray
// moves and whatever changes among the static colliders between casts.

#include "platform/physics/ray_probe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/node.h"
#include "platform/core/world.h"
#include "platform/geometry/mesh.h"
#include "platform/geometry/terrain_data.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/terrain_collider.h"
#include "tests/platform/physics/physics_test_support.h"

namespace vtr::test {
namespace {

// Supplies a large mesh to drive over and a plain reference answer, so that each probe result can
// be checked against a full query made at the same moment.
class RayProbeTest : public PhysicsTest {
protected:
    // A rolling ground of 2 m triangles, 80 m square, as a track mesh.
    Object& Terrain(const std::string& name, float height) {
        auto mesh = std::make_shared<Mesh>(name);
        std::vector<Vector3> vertices;
        // 40 cells of 2 m span 80 m, centred on the origin; the loops run to kCells inclusive
        // because 40 cells need 41 vertices per side.
        constexpr int kCells = 40;
        for (int z = 0; z <= kCells; ++z) {
            for (int x = 0; x <= kCells; ++x) {
                const float px = static_cast<float>(x) * 2.0f - 40.0f;
                const float pz = static_cast<float>(z) * 2.0f - 40.0f;
                vertices.push_back({px, height + 0.3f * std::sin(px * 0.4f) * std::cos(pz * 0.3f), pz});
            }
        }
        std::vector<int> triangles;
        for (int z = 0; z < kCells; ++z) {
            for (int x = 0; x < kCells; ++x) {
                // A row holds kCells + 1 = 41 vertices, so adding 41 steps one row along z. For x
                // = 2, z = 1, i is 43 and the cell's triangles are 43, 84, 44 and 44, 84, 85, both
                // wound to face up.
                const int i = z * (kCells + 1) + x;
                triangles.insert(triangles.end(),
                                 {i, i + kCells + 1, i + 1, i + 1, i + kCells + 1, i + kCells + 2});
            }
        }
        mesh->SetVertices(vertices);
        mesh->SetTriangles(triangles);
        Object& object = CreateObject(name);
        object.AddComponent<MeshCollider>().SetMesh(mesh);
        return object;
    }

    // The nearest hit that is no trigger and not on OWN, from every hit on the ray.
    static std::optional<RaycastHit> Reference(const Vector3& origin, const Vector3& direction, float length,
                                               const Rigidbody* own) {
        // A single nearest-hit query could stop at a trigger or at the car's own box and hide what
        // lies behind, so all hits are gathered and filtered here.
        std::vector<RaycastHit> hits;
        Physics::RaycastAll(origin, direction, length, hits);
        std::optional<RaycastHit> nearest;
        for (const RaycastHit& hit : hits) {
            // The null check matters: static colliders have a null rigidbody, so comparing against
            // a null OWN would discard every one of them.
            if (hit.collider->IsTrigger() || (own != nullptr && hit.rigidbody == own)) continue;
            if (!nearest || hit.distance < nearest->distance) nearest = hit;
        }
        return nearest;
    }

    static void ExpectSame(const std::optional<RaycastHit>& probed,
                           const std::optional<RaycastHit>& reference, int cast) {
        // A failed ASSERT returns from this helper only, before the dereferences below; the
        // calling test goes on to its next cast.
        ASSERT_EQ(probed.has_value(), reference.has_value()) << "cast " << cast;
        if (!probed) return;
        EXPECT_EQ(probed->collider, reference->collider) << "cast " << cast;
        // Distance, point and normal are compared for exact equality, without a tolerance: the
        // probe has to arrive at the same floats as the full query.
        EXPECT_EQ(probed->distance, reference->distance) << "cast " << cast;
        EXPECT_EQ(probed->point, reference->point) << "cast " << cast;
        EXPECT_EQ(probed->normal, reference->normal) << "cast " << cast;
    }
};

TEST_F(RayProbeTest, DrivingOverMeshesBoxesTriggersAndCarsMatchesAFreshCast) {
    Terrain("Ground", 0.0f);
    Terrain("Raised", 0.25f);  // crosses the ground: the nearest of the two changes along the way
    StaticBox("Checkpoint", {0.0f, 1.0f, 0.0f}, {6.0f, 4.0f, 6.0f}, Quaternion::Identity(), true);
    StaticBox("Kerb", {12.0f, 0.4f, 3.0f}, {2.0f, 0.4f, 8.0f}, Quaternion::AngleAxis(20.0f, Vector3::up));
    Rigidbody& own = Block("Own", {-20.0f, 1.0f, 0.0f}, {1.8f, 0.9f, 4.0f});
    Rigidbody& other = Block("Other", {16.0f, 0.8f, -6.0f}, {1.8f, 0.9f, 4.0f});
    // Kinematic bodies do not fall under gravity, so both cars keep their places through the step.
    own.SetKinematic(true);
    other.SetKinematic(true);
    Steps(1);

    RayProbe probe;
    int cast = 0;
    // A wheel driving a wavy line across the ground at 0.7 m a cast, its ray tilting as it goes;
    // then a jump back to the start (a reset car).
    for (int lap = 0; lap < 2; ++lap) {
        // The cast counter runs on through both laps to 160 while i restarts, so the second lap
        // jumps from x = 27.3 back to -28 with whatever the probe has kept.
        for (int i = 0; i < 80; ++i, ++cast) {
            const float t = static_cast<float>(i);
            const Vector3 origin(-28.0f + 0.7f * t, 1.2f, 6.0f * std::sin(t * 0.08f));
            const Vector3 down(0.05f * std::sin(t * 0.3f), -1.0f, 0.0f);
            const float length = 1.4f;
            // The ignored body alternates from cast to cast, so an answer that depended on the
            // previous cast's choice would differ from the reference.
            const Rigidbody* ignored = (i % 2 == 0) ? &own : nullptr;
            ExpectSame(probe.Cast(origin, down, length, Physics::DefaultRaycastLayers(), ignored),
                       Reference(origin, down, length, ignored), cast);
        }
    }
    // 160 / 3 rounds down to 53, so at most 52 gathers may serve 160 casts, or more than three
    // casts per gather on average.
    EXPECT_LT(probe.GatherCount(), static_cast<size_t>(cast) / 3) << "the kept triangles are reused";

    // Under the car itself: its own box is left out, another's is hit.
    const Vector3 overOwn(-20.0f, 1.2f, 0.0f);
    // The ray starts at y = 1.2, inside the car's box, which spans 0.55 to 1.45, and has to go on
    // to something else below.
    const auto past = probe.Cast(overOwn, Vector3::down, 2.0f, Physics::DefaultRaycastLayers(), &own);
    ASSERT_TRUE(past.has_value());
    EXPECT_NE(past->rigidbody, &own);
    const auto onOther =
        probe.Cast({16.0f, 2.0f, -6.0f}, Vector3::down, 2.0f, Physics::DefaultRaycastLayers(), &own);
    // Ignoring one body must not hide another: the second car's top is at 1.25, within reach of
    // the ray from y = 2.
    ASSERT_TRUE(onOther.has_value());
    EXPECT_EQ(onOther->rigidbody, &other);
}

// A height field 80 m square in 2 m cells, waving 0.4 m above and below y = 0 through a flat
// road sheet at 0: the probe passes the field by where the sheet is nearer, and must not where
// the field rises through it.
TEST_F(RayProbeTest, AHeightFieldUnderAndThroughARoadSheetMatchesAFreshCast) {
    constexpr int kSamples = 41;
    std::vector<float> heights;
    for (int z = 0; z < kSamples; ++z) {
        for (int x = 0; x < kSamples; ++x)
            heights.push_back(0.5f + 0.5f * std::sin(static_cast<float>(x) * 0.5f) *
                                         std::cos(static_cast<float>(z) * 0.4f));
    }
    auto data = std::make_shared<TerrainData>();
    data->SetSize({80.0f, 0.8f, 80.0f});
    data->SetHeights(kSamples, heights);
    Object& field = CreateObject("Field");
    field.GetNode().SetPosition({-40.0f, -0.4f, -40.0f});
    field.AddComponent<TerrainCollider>().SetTerrainData(data);
    StaticBox("Sheet", {0.0f, -0.01f, 0.0f}, {80.0f, 0.02f, 80.0f});
    Steps(1);

    RayProbe probe;
    int cast = 0;
    int fieldHits = 0;
    for (int i = 0; i < 160; ++i, ++cast) {
        const float t = static_cast<float>(i);
        const Vector3 origin(-30.0f + 0.37f * t, 1.0f, 8.0f * std::sin(t * 0.05f));
        const Vector3 down(0.1f * std::sin(t * 0.2f), -1.0f, 0.0f);
        const auto probed = probe.Cast(origin, down, 2.0f, Physics::DefaultRaycastLayers(), nullptr);
        ExpectSame(probed, Reference(origin, down, 2.0f, nullptr), cast);
        if (probed && probed->collider->GetObject().Name() == "Field") ++fieldHits;
    }
    // Both are met along the way.
    EXPECT_GT(fieldHits, 20);
    EXPECT_LT(fieldHits, cast - 20);
}

TEST_F(RayProbeTest, SeesStaticCollidersThatCameMovedOrWentSinceTheLastCast) {
    Terrain("Ground", 0.0f);
    Steps(1);
    RayProbe probe;
    const Vector3 origin(3.0f, 2.0f, 3.0f);
    const LayerMask layers = Physics::DefaultRaycastLayers();
    auto ground = probe.Cast(origin, Vector3::down, 3.0f, layers, nullptr);
    ASSERT_TRUE(ground.has_value());
    EXPECT_EQ(ground->GetObject().Name(), "Ground");

    Object& crate = StaticBox("Crate", {3.0f, 0.5f, 3.0f}, Vector3::one);
    // No step runs after the crate is added, so the probe has to notice the new collider on its
    // own. The crate's top is at y = 1, one metre below the origin.
    auto hit = probe.Cast(origin, Vector3::down, 3.0f, layers, nullptr);
    ASSERT_TRUE(hit.has_value()) << "a collider added since the last cast";
    EXPECT_EQ(hit->GetObject().Name(), "Crate");
    EXPECT_NEAR(hit->distance, 1.0f, 1e-4f);

    crate.GetNode().SetPosition({3.0f, 0.2f, 3.0f});
    Steps(1);
    hit = probe.Cast(origin, Vector3::down, 3.0f, layers, nullptr);
    ASSERT_TRUE(hit.has_value());
    // The centre drops to 0.2, so the top is at 0.7 and the distance becomes 2 - 0.7 = 1.3.
    EXPECT_NEAR(hit->distance, 1.3f, 1e-4f) << "a collider moved since the last cast";

    crate.GetComponent<BoxCollider>()->SetTrigger(true);
    Steps(1);
    hit = probe.Cast(origin, Vector3::down, 3.0f, layers, nullptr);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->GetObject().Name(), "Ground") << "a collider made a trigger is passed through";

    // The crate is made solid again first, so that only the mask, which holds every layer but 5,
    // can explain why the ray passes it.
    crate.GetComponent<BoxCollider>()->SetTrigger(false);
    crate.SetLayer(5);
    Steps(1);
    hit = probe.Cast(origin, Vector3::down, 3.0f, LayerMask{~(1u << 5)}, nullptr);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->GetObject().Name(), "Ground") << "layers are read at cast time";

    // The object is deactivated, not destroyed: it still exists, but its collider must no longer
    // answer.
    crate.SetActive(false);
    Steps(1);
    hit = probe.Cast(origin, Vector3::down, 3.0f, layers, nullptr);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->GetObject().Name(), "Ground") << "a collider gone since the last cast";

    // The ray ends at y = 1.5, well above the ground, whose ripple stays within 0.3 m of zero. A
    // zero direction, next, also gives no hit.
    EXPECT_FALSE(probe.Cast(origin, Vector3::down, 0.5f, layers, nullptr).has_value()) << "too short";
    EXPECT_FALSE(probe.Cast(origin, Vector3::zero, 3.0f, layers, nullptr).has_value());
}

}  // namespace
}  // namespace vtr::test
