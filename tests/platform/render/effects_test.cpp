// Particle emitters, terrains and quality levels: the parts of the renderer with rules of their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/render/particle_emitter.h"
#include "platform/render/quality.h"
#include "platform/render/terrain.h"
#include "platform/render/texture.h"
#include "tests/platform/render/render_test_support.h"

namespace vtr {
namespace {

class EffectsTest : public test::RenderTest {};

TEST_F(EffectsTest, ParticlesLiveTheirLifeInAFixedPool) {
    ASSERT_TRUE(Load(R"({"objects": [{"name": "Smoke", "components": [{"type": "ParticleEmitter",
      "fields": {"maxParticles": 3, "minSize": 0.2, "maxSize": 0.5, "minEnergy": 1, "maxEnergy": 2}}]}]})"));
    auto* smoke = FindObject("Smoke")->GetComponent<ParticleEmitter>();
    EXPECT_FLOAT_EQ(smoke->MinSize(), 0.2f);
    EXPECT_FLOAT_EQ(smoke->MaxEnergy(), 2.0f);

    smoke->Emit({0, 0, 0}, {1, 0, 0}, 0.3f, 1.0f, Color::white);
    smoke->Emit({0, 0, 0}, {0, 1, 0}, 0.3f, 2.0f, Color::white);
    smoke->Emit({0, 0, 0}, {0, 0, 0}, 0.3f, 0.0f, Color::white);   // no life: ignored
    smoke->Emit({0, 0, 0}, {0, 0, 0}, -1.0f, 1.0f, Color::white);  // no size: ignored
    EXPECT_EQ(smoke->ParticleCount(), 2);
    smoke->Emit({5, 0, 0}, {}, 0.3f, 3.0f, Color::white);
    smoke->Emit({6, 0, 0}, {}, 0.3f, 3.0f, Color::white);  // full: replaces one
    EXPECT_EQ(smoke->ParticleCount(), 3);

    smoke->Simulate(0.5f);
    EXPECT_EQ(smoke->ParticleCount(), 3);
    // 2.1 s: the particle of 2 s is gone (the one of 1 s was replaced when the pool was full).
    smoke->Simulate(1.6f);
    EXPECT_EQ(smoke->ParticleCount(), 2);
    for (int i = 0; i < smoke->ParticleCount(); ++i) EXPECT_GT(smoke->Particles()[i].life, 0.0f);
    // The frame step moves them on game time.
    const int before = smoke->ParticleCount();
    for (int frame = 0; frame < 120; ++frame) engine->RunFrame();
    EXPECT_LT(smoke->ParticleCount(), before);
}

TEST_F(EffectsTest, TerrainAnswersWithItsAlphaMap) {
    ASSERT_TRUE(Load(R"({"objects": [{"name": "Ground", "position": [-50, 0, -50],
                                       "components": [{"type": "Terrain", "fields": {"meshResolution": 8}}]}]})"));
    Terrain* terrain = Terrain::Active();
    ASSERT_NE(terrain, nullptr);
    EXPECT_EQ(terrain->Name(), "Ground");
    EXPECT_EQ(terrain->Position(), Vector3(-50, 0, -50));

    auto data = std::make_shared<TerrainData>();
    data->SetSize({100, 10, 100});
    data->SetHeights(33, std::vector<float>(33 * 33, 0.5f));
    // 2 × 2 texels, 2 layers: the texel at x = 1, z = 0 is all layer 1.
    data->SetAlphamap(2, 2, 2, {1, 0, 0, 1, 1, 0, 1, 0});
    data->SetLayerTextures({"textures/asphalt", ""});
    terrain->SetTerrainData(data);

    EXPECT_EQ(terrain->AlphamapWidth(), 2);
    EXPECT_EQ(terrain->GetAlphamap(1, 0), (std::vector<float>{0, 1}));
    EXPECT_EQ(terrain->GetAlphamap(0, 1), (std::vector<float>{1, 0}));
    EXPECT_EQ(terrain->LayerTexture(0)->Name(), "textures/asphalt");
    EXPECT_EQ(terrain->LayerTexture(1), nullptr);
    EXPECT_EQ(terrain->LayerTexture(2), nullptr);

    // 32 cells drawn as 8 per side, in one chunk; heights are 0.5 of 10 m.
    ASSERT_EQ(terrain->RenderChunks().size(), 1u);
    const auto& mesh = terrain->RenderChunks().front().lods[0];
    EXPECT_EQ(mesh->VertexCount(), 9 * 9 + 4 * 8 * 2);
    EXPECT_EQ(mesh->IndexCount(), (8 * 8 + 4 * 8) * 6) << "the grid and the skirt round its edge";
    EXPECT_NEAR(mesh->GetBounds().max.y, 5.0f, 1e-5f);
    EXPECT_GT(mesh->Normals()[40].y, 0.99f) << "faces up";
    EXPECT_EQ(terrain->SplatTexture()->GetPixel(1, 0), Color(0, 1, 0, 0));

    terrain->SetEnabled(false);
    EXPECT_EQ(Terrain::Active(), nullptr);
}

TEST_F(EffectsTest, TerrainDrawsInChunksThatMeetWithoutSeams) {
    ASSERT_TRUE(Load(R"({"objects": [{"name": "Ground", "components": [{"type": "Terrain",
        "fields": {"meshResolution": 8, "chunkCells": 3, "lodDistance": 10, "lodSkirt": 1.5}}]}]})"));
    Terrain* terrain = Terrain::Active();
    ASSERT_NE(terrain, nullptr);
    // 9 × 9 samples over 16 m × 16 m, rolling, so that the normals differ from place to place.
    auto data = std::make_shared<TerrainData>();
    data->SetSize({16, 4, 16});
    std::vector<float> heights;
    for (int z = 0; z < 9; ++z) {
        for (int x = 0; x < 9; ++x) heights.push_back(0.5f + 0.4f * std::sin(0.7f * x) * std::cos(0.5f * z));
    }
    data->SetHeights(9, heights);
    terrain->SetTerrainData(data);

    // 8 cells in chunks of 3: 3, 3 and 2 a side.
    const auto& chunks = terrain->RenderChunks();
    ASSERT_EQ(chunks.size(), 9u);
    auto cells = [](int i) { return i < 2 ? 3 : 2; };
    for (int i = 0; i < 9; ++i) {
        const Mesh& mesh = *chunks[static_cast<size_t>(i)].lods[0];
        const int wide = cells(i % 3);
        const int deep = cells(i / 3);
        EXPECT_EQ(mesh.IndexCount(), (wide * deep + 2 * (wide + deep)) * 6) << "chunk " << i;
    }
    // Chunks 0 and 1 share the column x = 6 m (samples x = 3): the same points with the same normals.
    const Mesh& left = *chunks[0].lods[0];
    const Mesh& right = *chunks[1].lods[0];
    auto find = [](const Mesh& mesh, const Vector3& point) {
        const auto& v = mesh.Vertices();
        return static_cast<int>(std::find(v.begin(), v.end(), point) - v.begin());
    };
    for (int z = 0; z <= 3; ++z) {
        const Vector3 point(6.0f, 4.0f * data->HeightSample(3, z), 2.0f * static_cast<float>(z));
        const int a = find(left, point);
        const int b = find(right, point);
        ASSERT_LT(a, left.VertexCount()) << "z " << z;
        ASSERT_LT(b, right.VertexCount()) << "z " << z;
        EXPECT_EQ(left.Normals()[static_cast<size_t>(a)], right.Normals()[static_cast<size_t>(b)])
            << "z " << z;
    }
    // Every skirt triangle of the first chunk faces out of it, and hangs 1.5 m.
    const Vector3 centre = left.GetBounds().Center();
    for (size_t t = 0; t < left.Triangles().size(); t += 3) {
        const Vector3 a = left.Vertices()[left.Triangles()[t]];
        const Vector3 b = left.Vertices()[left.Triangles()[t + 1]];
        const Vector3 c = left.Vertices()[left.Triangles()[t + 2]];
        const Vector3 facing = Vector3::Cross(b - a, c - a);
        if (std::fabs(facing.y) > 1e-4f) {
            EXPECT_GT(facing.y, 0.0f) << "the grid faces up";
            continue;
        }
        const Vector3 middle = (a + b + c) / 3.0f;
        EXPECT_GT(Vector3::Dot(facing, Vector3(middle.x - centre.x, 0.0f, middle.z - centre.z)), 0.0f);
    }
    float lowestEdge = 4.0f;
    for (int i = 0; i <= 3; ++i) {
        for (const auto& [x, z] : {std::pair{i, 0}, std::pair{i, 3}, std::pair{0, i}, std::pair{3, i}}) {
            lowestEdge = std::min(lowestEdge, 4.0f * data->HeightSample(x, z));
        }
    }
    EXPECT_FLOAT_EQ(left.GetBounds().min.y, lowestEdge - 1.5f);

    // Far away a chunk draws every second drawn vertex (3 cells: columns 0, 2 and 3), then every fourth.
    EXPECT_EQ(chunks[0].lods[1]->IndexCount(), (2 * 2 + 2 * 4) * 6);
    EXPECT_EQ(chunks[0].lods[2]->IndexCount(), (1 * 1 + 2 * 2) * 6);
    EXPECT_EQ(terrain->LodFor(9.0f), 0);
    EXPECT_EQ(terrain->LodFor(15.0f), 1);
    EXPECT_EQ(terrain->LodFor(25.0f), 2);
    EXPECT_EQ(terrain->LodFor(1000.0f), 2);
    terrain->lodDistance = 0.0f;
    EXPECT_EQ(terrain->LodFor(1000.0f), 0) << "no levels of detail";
}

// Cheap drawing where it looks the same: a flat chunk takes the coarsest level even close by, a
// chunk painted with one layer draws that layer alone, and far chunks read one baked colour.
TEST_F(EffectsTest, TerrainDrawsFlatAndOneLayerGroundCheaply) {
    ASSERT_TRUE(Load(R"({"objects": [{"name": "Ground", "components": [{"type": "Terrain",
        "fields": {"meshResolution": 8, "chunkCells": 2, "lodDistance": 100}}]}]})"));
    Terrain* terrain = Terrain::Active();
    ASSERT_NE(terrain, nullptr);
    // 16 m × 16 m; the left half (x < 8 m) slopes evenly, the right half rolls.
    auto data = std::make_shared<TerrainData>();
    data->SetSize({16, 4, 16});
    std::vector<float> heights;
    for (int z = 0; z < 9; ++z) {
        for (int x = 0; x < 9; ++x) heights.push_back(x <= 4 ? 0.05f * x : 0.2f + 0.3f * ((x + z) % 2));
    }
    data->SetHeights(9, heights);
    // 8 × 8 texels: the left half all layer 0 (asphalt), the right half all layer 1 (no texture: white).
    std::vector<float> weights;
    for (int z = 0; z < 8; ++z) {
        for (int x = 0; x < 8; ++x) weights.insert(weights.end(), {x < 4 ? 1.0f : 0.0f, x < 4 ? 0.0f : 1.0f});
    }
    data->SetAlphamap(8, 8, 2, weights);
    data->SetLayerTextures({"textures/asphalt", ""});
    terrain->SetTerrainData(data);

    // 4 × 4 chunks of 2 cells (4 m); each reads the texels under it and one beyond.
    const auto& chunks = terrain->RenderChunks();
    ASSERT_EQ(chunks.size(), 16u);
    const TerrainChunk& sloped = chunks[0];   // x 0..4 m
    const TerrainChunk& rolling = chunks[3];  // x 12..16 m
    EXPECT_FLOAT_EQ(sloped.lodError[1], 0.0f);
    EXPECT_FLOAT_EQ(sloped.lodError[2], 0.0f);
    EXPECT_GT(rolling.lodError[1], 0.5f);
    EXPECT_EQ(terrain->LodFor(sloped, 2.0f), 2) << "an even slope looks the same in any level";
    EXPECT_EQ(terrain->LodFor(rolling, 2.0f), 0);
    EXPECT_EQ(terrain->LodFor(rolling, 150.0f), 1) << "the distance still coarsens";

    EXPECT_EQ(chunks[0].soleLayer, 0);
    EXPECT_EQ(chunks[1].soleLayer, -1) << "reads the first texels of the right half";
    EXPECT_EQ(chunks[2].soleLayer, -1);
    EXPECT_EQ(chunks[3].soleLayer, 1);

    // The baked colours: the asphalt's mean colour on the left, white on the right.
    const auto& pixels = terrain->LayerTexture(0)->Pixels();
    double red = 0.0;
    for (size_t i = 0; i < pixels.size(); i += 4) red += pixels[i];
    red /= static_cast<double>(pixels.size() / 4);
    const auto& baked = terrain->BakedColorTexture()->Pixels();
    EXPECT_NEAR(baked[0], red, 0.5);
    EXPECT_EQ(baked[7 * 4], 255);
    EXPECT_EQ(baked[7 * 4 + 1], 255);
}

TEST(Quality, LevelsByName) {
    Quality::SetLevelNames({"Good", "Beautiful"});
    Quality::SetLevel(0);
    EXPECT_EQ(Quality::LevelName(Quality::Level()), "Good");
    EXPECT_FALSE(Quality::ShadowsEnabled());
    Quality::Increase();
    EXPECT_EQ(Quality::LevelName(Quality::Level()), "Beautiful");
    EXPECT_TRUE(Quality::ShadowsEnabled());
    Quality::Increase();
    EXPECT_EQ(Quality::Level(), 1) << "clamped to the last level";
    Quality::SetLevel(-3);
    EXPECT_EQ(Quality::Level(), 0);
    Quality::Decrease();
    EXPECT_EQ(Quality::Level(), 0);

    Quality::SetLevelNames({"Fast", "Good", "Beautiful", "Fantastic"});
    Quality::SetLevel(3);
    EXPECT_EQ(Quality::LevelName(3), "Fantastic");
    EXPECT_EQ(Quality::LevelName(4), "");
    Quality::SetLevelNames({});
    EXPECT_EQ(Quality::LevelCount(), 2);
    EXPECT_EQ(Quality::Level(), 1) << "clamped into the new list";
}

}  // namespace
}  // namespace vtr
