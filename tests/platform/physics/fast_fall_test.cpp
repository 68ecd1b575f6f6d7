// A track's ground is a thin road sheet (a triangle mesh) lying just above a height field. A body
// that moves further in one step than its own thickness would pass through both: a car-sized box
// falling from 200 m moves 1.25 m a step and is 0.72 m tall. Such bodies stop where they meet the
// ground and land on top, on the sheet alone, the terrain alone, or the sheet over the terrain.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/geometry/mesh.h"
#include "platform/geometry/terrain_data.h"
#include "platform/math/quaternion.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/terrain_collider.h"
#include "tests/platform/physics/physics_test_support.h"

namespace vtr::test {
namespace {

using Profile = std::function<float(float x)>;  // ground height (m) along x; level across z

constexpr float kWest = -100.0f;        // m; the ground runs from here eastwards
constexpr float kLength = 1300.0f;      // m along x
constexpr float kWidth = 40.0f;         // m across z, centred on z = 0 (the terrain is square)
constexpr float kTerrainBelow = 0.15f;  // m from the sheet down to the terrain under it
const Vector3 kCarBox{1.9f, 0.72f, 4.3f};
constexpr float kCarMass = 1500.0f;

enum class Ground { Sheet, Terrain, SheetOverTerrain };

// The road sheet: strips 2 m long along x following PROFILE.
void Sheet(const Profile& profile) {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    for (float x = kWest; x <= kWest + kLength + 1e-3f; x += 2.0f) {
        const int first = static_cast<int>(vertices.size());
        vertices.push_back({x, profile(x), -kWidth / 2.0f});
        vertices.push_back({x, profile(x), kWidth / 2.0f});
        if (first == 0) continue;
        triangles.insert(triangles.end(), {first - 2, first - 1, first, first, first - 1, first + 1});
    }
    auto mesh = std::make_shared<Mesh>("Sheet");
    mesh->SetVertices(vertices);
    mesh->SetTriangles(triangles);
    CreateObject("Sheet").AddComponent<MeshCollider>().SetMesh(mesh);
}

// A square height field in 5 m cells following PROFILE, BELOW metres lower.
void Terrain(const Profile& profile, float below) {
    constexpr int kResolution = 261;  // 1300 m in 5 m cells
    const float cell = kLength / (kResolution - 1);
    float low = profile(kWest);
    float high = low;
    for (int i = 0; i < kResolution; ++i) {
        low = std::min(low, profile(kWest + i * cell));
        high = std::max(high, profile(kWest + i * cell));
    }
    const float rise = std::max(high - low, 1.0f);
    std::vector<float> heights;
    for (int z = 0; z < kResolution; ++z) {
        for (int x = 0; x < kResolution; ++x) heights.push_back((profile(kWest + x * cell) - low) / rise);
    }
    auto data = std::make_shared<TerrainData>();
    data->SetSize({kLength, rise, kLength});
    data->SetHeights(kResolution, heights);
    Object& terrain = CreateObject("Terrain");
    terrain.GetNode().SetPosition({kWest, low - below, -kLength / 2.0f});
    terrain.AddComponent<TerrainCollider>().SetTerrainData(data);
}

void Build(Ground ground, const Profile& profile) {
    if (ground != Ground::Terrain) Sheet(profile);
    if (ground != Ground::Sheet) Terrain(profile, ground == Ground::SheetOverTerrain ? kTerrainBelow : 0.0f);
}

const char* NameOf(Ground ground) {
    switch (ground) {
        case Ground::Sheet:
            return "Sheet";
        case Ground::Terrain:
            return "Terrain";
        case Ground::SheetOverTerrain:
            return "SheetOverTerrain";
    }
    return "";
}

struct Fall {
    Ground ground;
    float speed;        // m/s downwards when the box is CENTREABOVE over the ground
    float centreAbove;  // m; different phases of the last step before the ground
    Vector3 tilt;       // Euler degrees
};

void PrintTo(const Fall& fall, std::ostream* out) {
    *out << NameOf(fall.ground) << " at " << fall.speed << " m/s from " << fall.centreAbove << " m";
}

class FastFallTest : public PhysicsTest, public ::testing::WithParamInterface<Fall> {};

TEST_P(FastFallTest, ACarSizedBoxLandsOnTop) {
    const Fall& fall = GetParam();
    Build(fall.ground, [](float) { return 0.0f; });
    Rigidbody& box = Block("Box", {3.0f, fall.centreAbove, 1.0f}, kCarBox, kCarMass);
    box.GetNode().SetRotation(Quaternion::Euler(fall.tilt));
    box.SetVelocity({0.0f, -fall.speed, 0.0f});
    Steps(150);
    // At rest on the ground: its centre between a half height and a half length above it.
    const float above = box.GetNode().Position().y;
    EXPECT_GT(above, 0.25f);
    EXPECT_LT(above, 2.5f);
    EXPECT_LT(box.Velocity().Magnitude(), 1.0f);
}

// 62.6 m/s is the speed after a 200 m fall; 83.3 m/s is 300 km/h.
std::vector<Fall> Falls() {
    std::vector<Fall> falls;
    for (Ground ground : {Ground::Sheet, Ground::Terrain, Ground::SheetOverTerrain}) {
        for (float speed : {62.6f, 83.3f}) {
            for (float centreAbove : {0.5f, 1.0f, 1.6f}) falls.push_back({ground, speed, centreAbove, {}});
        }
        falls.push_back({ground, 83.3f, 2.6f, {25.0f, 10.0f, 40.0f}});
    }
    return falls;
}

INSTANTIATE_TEST_SUITE_P(Falls, FastFallTest, ::testing::ValuesIn(Falls()),
                         [](const ::testing::TestParamInfo<Fall>& info) {
                             const Fall& fall = info.param;
                             return std::string(NameOf(fall.ground)) + "_" +
                                    std::to_string(static_cast<int>(fall.speed)) + "ms_" +
                                    std::to_string(static_cast<int>(fall.centreAbove * 10.0f)) + "dm" +
                                    (fall.tilt == Vector3::zero ? "" : "_Tilted");
                         });

// A box at 300 km/h flies level over a crest (the road falls away at 10 %, then drops) and comes
// down, level, on a plain 200 m below at 83 m/s across and 63 m/s down. It may tumble on landing
// (a box has no wheels), but its centre never gets below the surface. The start heights differ by
// a quarter of a step's fall at the end, so that the box meets the plain at different points of
// its last step.
class CrestTest : public PhysicsTest, public ::testing::WithParamInterface<float> {};

TEST_P(CrestTest, ABoxAtThreeHundredKmhOverACrestStaysAboveTheGround) {
    const Profile crest = [](float x) {
        if (x < 40.0f) return -0.1f * std::max(x, 0.0f);
        return std::max(-4.0f - 4.0f * (x - 40.0f), -200.0f);
    };
    Build(Ground::SheetOverTerrain, crest);
    Rigidbody& box = Block("Box", {-5.0f, GetParam(), 1.0f}, kCarBox, kCarMass);
    box.GetNode().SetRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
    box.SetVelocity({300.0f / 3.6f, 0.0f, 0.0f});
    float lowest = 1e9f;
    float lowestOverPlain = 1e9f;
    for (int step = 0; step < 550; ++step) {
        Steps(1);
        const Vector3 at = box.GetNode().Position();
        ASSERT_LT(at.x, kWest + kLength) << "the box left the ground's far end";
        lowest = std::min(lowest, at.y - crest(at.x));
        if (crest(at.x) <= -200.0f) lowestOverPlain = std::min(lowestOverPlain, at.y - crest(at.x));
    }
    EXPECT_LT(lowestOverPlain, 2.5f) << "the box never came down on the plain";
    EXPECT_GT(lowest, 0.0f) << "the box's centre got below the surface";
}

INSTANTIATE_TEST_SUITE_P(Heights, CrestTest, ::testing::Values(0.5f, 0.8f, 1.1f, 1.4f, 1.7f));

}  // namespace
}  // namespace vtr::test
