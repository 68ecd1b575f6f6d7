// The painted layer under a world position, from a small terrain's alpha map: texels inside,
// the far edge, outside the terrain, ties, and terrains without size or layers.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/geometry/terrain_data.h"
#include "platform/render/terrain.h"
#include "tests/vehicle/car_test_support.h"
#include "vehicle/surface_texture_dedector.h"

namespace vtr {
namespace {

using SceneSurfaceTexture = test::CarScene;

// A 20 × 20 m terrain at (−10, 0, 100) with 2 × 2 texels of three layers: (0, 0) layer 0,
// (1, 0) layer 1, (0, 1) layer 2, (1, 1) an even mix of layers 1 and 2.
Terrain& SmallTerrain() {
    auto data = std::make_shared<TerrainData>();
    data->SetSize(Vector3(20.0f, 5.0f, 20.0f));
    data->SetAlphamap(2, 2, 3, {1, 0, 0, /**/ 0, 1, 0, /**/ 0, 0, 1, /**/ 0, 0.5f, 0.5f});
    Object& object = CreateObject("Terrain");
    object.GetNode().SetPosition(Vector3(-10.0f, 0.0f, 100.0f));
    Terrain& terrain = object.AddComponent<Terrain>();
    terrain.SetTerrainData(data);
    return terrain;
}

TEST_F(SceneSurfaceTexture, TheTexelUnderThePositionNamesTheLayer) {
    Terrain& terrain = SmallTerrain();
    SurfaceTextureDedector dedector;
    struct Case {
        float x, z;
        int layer;
    };
    const Case cases[] = {
        {-9.0f, 101.0f, 0},  {1.0f, 101.0f, 1},
        {-9.0f, 119.0f, 2},  {5.0f, 115.0f, 1},  // the tie goes to the lower layer
        {10.0f, 120.0f, 1},                      // the far corner reads the last texel
        {10.0f, 101.0f, 1},                      // the far edge in x
        {-10.0f, 100.0f, 0},                     // the terrain's own corner
        {10.5f, 105.0f, -1}, {-10.5f, 105.0f, -1},
        {0.0f, 99.0f, -1},   {0.0f, 121.0f, -1},  // outside
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dedector.GetMainTexture(terrain, Vector3(c.x, 3.0f, c.z)), c.layer) << c.x << ", " << c.z;
    }
    EXPECT_EQ(dedector.GetTextureMix(terrain, Vector3(5.0f, 0.0f, 115.0f)),
              (std::vector<float>{0, 0.5f, 0.5f}));
    EXPECT_TRUE(dedector.GetTextureMix(terrain, Vector3(50.0f, 0.0f, 115.0f)).empty());
}

TEST_F(SceneSurfaceTexture, ATerrainWithoutSizeOrLayersHasNoTexture) {
    Terrain& terrain = SmallTerrain();
    SurfaceTextureDedector dedector;
    auto flat = std::make_shared<TerrainData>();
    flat->SetSize(Vector3(0.0f, 5.0f, 0.0f));
    flat->SetAlphamap(2, 2, 1, {1, 1, 1, 1});
    terrain.SetTerrainData(flat);
    EXPECT_EQ(dedector.GetMainTexture(terrain, Vector3(-10.0f, 0.0f, 100.0f)), -1);
    auto bare = std::make_shared<TerrainData>();
    bare->SetSize(Vector3(20.0f, 5.0f, 20.0f));
    terrain.SetTerrainData(bare);
    EXPECT_EQ(dedector.GetMainTexture(terrain, Vector3(0.0f, 0.0f, 110.0f)), -1);
}

TEST_F(SceneSurfaceTexture, AllZeroWeightsGiveTheFirstLayer) {
    Terrain& terrain = SmallTerrain();
    auto blank = std::make_shared<TerrainData>();
    blank->SetSize(Vector3(20.0f, 5.0f, 20.0f));
    blank->SetAlphamap(1, 1, 2, {0, 0});
    terrain.SetTerrainData(blank);
    SurfaceTextureDedector dedector;
    EXPECT_EQ(dedector.GetMainTexture(terrain, Vector3(0.0f, 0.0f, 110.0f)), 0);
}

}  // namespace
}  // namespace vtr
