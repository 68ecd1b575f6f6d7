// Terrain is ground, solid below its surface: a fast body that gets more than halfway through the
// height field in one step is pushed back up, not on through, and a body sliding across the
// field's triangle edges is not thrown up by them.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/geometry/terrain_data.h"
#include "platform/math/quaternion.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/terrain_collider.h"
#include "tests/platform/physics/physics_test_support.h"

namespace vtr::test {
namespace {

using TerrainContactTest = PhysicsTest;

// A 200 m × 200 m terrain centred on the origin, in 10 m cells, its surface at y = SLOPE·x.
void Terrain(float slope) {
    constexpr int kResolution = 21;
    constexpr float kSize = 200.0f;
    const float rise = slope * kSize;
    auto data = std::make_shared<TerrainData>();
    data->SetSize({kSize, std::max(rise, 1.0f), kSize});
    std::vector<float> heights;
    for (int z = 0; z < kResolution; ++z) {
        for (int x = 0; x < kResolution; ++x)
            heights.push_back(slope > 0.0f ? static_cast<float>(x) / (kResolution - 1) : 0.0f);
    }
    data->SetHeights(kResolution, heights);
    Object& terrain = CreateObject("Terrain");
    terrain.GetNode().SetPosition({-kSize / 2.0f, -rise / 2.0f, -kSize / 2.0f});
    terrain.AddComponent<TerrainCollider>().SetTerrainData(data);
}

struct Drop {
    const char* name;
    float slope;        // of the terrain along x
    Vector3 tilt;       // Euler degrees of the box
    Vector3 spin;       // rad/s
    float centreAbove;  // m of the box's centre above the surface at the start
};

void PrintTo(const Drop& drop, std::ostream* out) {
    *out << drop.name;
}

class TerrainDropTest : public PhysicsTest, public ::testing::WithParamInterface<Drop> {};

// A car-sized box (0.9 m tall) at 45 m/s, a fall from 100 m: it moves 0.9 m a step, so in the
// step it reaches the surface its centre passes below it.
TEST_P(TerrainDropTest, ABoxFallingAtFortyFiveMetresPerSecondLandsOnTop) {
    const Drop& drop = GetParam();
    Terrain(drop.slope);
    const Vector3 start{3.0f, 3.0f * drop.slope + drop.centreAbove, 3.0f};
    Rigidbody& box = Block("Box", start, {1.9f, 0.9f, 4.7f}, 1680.0f);
    box.GetNode().SetRotation(Quaternion::Euler(drop.tilt));
    box.SetVelocity({0.0f, -45.0f, 0.0f});
    box.SetAngularVelocity(drop.spin);
    Steps(150);
    const Vector3 end = box.GetNode().Position();
    // At rest on the surface: its centre between a half height and a half length above it.
    const float above = end.y - drop.slope * end.x;
    EXPECT_GT(above, 0.3f);
    EXPECT_LT(above, 2.5f);
}

INSTANTIATE_TEST_SUITE_P(
    Drops, TerrainDropTest,
    ::testing::Values(Drop{"FlatLevel", 0.0f, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 0.5f},
                      Drop{"FlatTiltedSpinning", 0.0f, {20.0f, 0.0f, 35.0f}, {3.0f, 1.0f, 5.0f}, 0.9f},
                      Drop{"SlopeLevel", 0.1f, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 0.5f}),
    [](const ::testing::TestParamInfo<Drop>& info) { return std::string(info.param.name); });

// A box rolled onto its edge, skidding at 50 m/s across the cells of a flat terrain (over their
// diagonals and their sides), stays on the ground.
TEST_F(TerrainContactTest, ABoxSkiddingAcrossTriangleEdgesStaysDown) {
    Terrain(0.0f);
    Rigidbody& box = Block("Box", {-60.0f, 1.2f, 2.0f}, {1.9f, 0.9f, 4.7f}, 1680.0f);
    box.GetNode().SetRotation(Quaternion::Euler(0.0f, 60.0f, 75.0f));
    box.SetVelocity({50.0f, 0.0f, 8.0f});
    float highest = 0.0f;
    for (int step = 0; step < 100; ++step) {
        Steps(1);
        highest = std::max(highest, box.GetNode().Position().y);
    }
    // Its centre never rises above half its length (2.35 m), where it would be flung.
    EXPECT_LT(highest, 2.5f);
    EXPECT_GT(box.GetNode().Position().y, 0.3f);
}

}  // namespace
}  // namespace vtr::test
