// The racing line's mesh: its counts with the default resolution and after a too-small one, the
// ribbon's height, width and edges along a straight, texture coordinates along the quads (and a
// texture tile or softness below 1), sections refused for a negative intensity, and the nodes
// copied from a waypoint container.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/gizmos.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/geometry/mesh.h"
#include "tests/track/track_test_scene.h"
#include "track/racing_line_item.h"
#include "track/racing_line_manager.h"

namespace vtr {
namespace {

// A racing line object with FIELDS and its own nodes at the x positions XS (z = 0, y = 1), and a
// waypoint container with three nodes.
std::string Scene(const std::string& fields, const std::vector<int>& xs) {
    std::string children;
    for (size_t i = 0; i < xs.size(); ++i) {
        if (!children.empty()) children += ",";
        children += R"({"name": ")" + std::to_string(i + 1) + R"(", "position": [)" + std::to_string(xs[i]) +
                    R"(, 1, 0], "components": [{"type": "RacingLineItem"}]})";
    }
    return R"({"objects": [
  {"name": "RacingLine", "components": [{"type": "RacingLineManager", "fields": )" +
           fields + R"(}, {"type": "SplineInterpolator"}, {"type": "MeshFilter"}, {"type": "MeshRenderer"}],
   "children": [)" +
           children + R"(]},
  {"name": "Waypoints", "children": [
     {"name": "2", "position": [0, 0, 40]}, {"name": "1", "position": [0, 0, 20]}, {"name": "3", "position": [0, 0, 60]}]}
]})";
}

struct Loaded {
    std::unique_ptr<Engine> engine;
    RacingLineManager* line = nullptr;
};

Loaded Load(const std::string& fields, const std::vector<int>& xs) {
    Loaded loaded;
    loaded.engine = test::MakeTrackEngine(Scene(fields, xs));
    if (!loaded.engine) return loaded;
    loaded.engine->RunFrames(1);
    loaded.line = FindObjectOfType<RacingLineManager>();
    return loaded;
}

TEST(RacingLine, DefaultResolutionGives1022QuadsOnStart) {
    Loaded l = Load("{}", {0, 30, 60, 90, 120});
    ASSERT_NE(l.line, nullptr);
    const Mesh& mesh = *l.line->LineMesh();
    EXPECT_EQ(l.line->LineSoftnessFactor, 1022) << "1023 samples";
    EXPECT_EQ(mesh.Vertices().size(), 4088u);
    EXPECT_EQ(mesh.Triangles().size(), 6132u);
    EXPECT_EQ(mesh.Normals().size(), 4088u);
    EXPECT_EQ(mesh.Tangents().size(), 4088u);
    EXPECT_EQ(mesh.Colors().size(), 4088u);
    EXPECT_EQ(mesh.UV().size(), 4088u);
    EXPECT_EQ(l.line->numMarks, 0);
    EXPECT_EQ(l.line->textureOffset, 0.0f);
}

TEST(RacingLine, ATooSmallResolutionIsRaisedAndTheNextCommandBuilds) {
    Loaded l = Load(R"({"MeshResolution": 10})", {0, 30, 60});
    ASSERT_NE(l.line, nullptr);
    EXPECT_EQ(l.line->MeshResolution, 16);
    EXPECT_EQ(l.line->LineSoftnessFactor, 14);
    EXPECT_TRUE(l.line->LineMesh()->Vertices().empty());
    l.line->UpdateRacingLine();
    EXPECT_EQ(l.line->LineMesh()->Vertices().size(), 14u * 4u) << "15 samples, 14 quads";
    EXPECT_EQ(l.line->LineMesh()->Triangles().size(), 14u * 6u);
}

TEST(RacingLine, ARibbonAlongAStraightLiesAboveItWithItsEdgesAside) {
    Loaded l = Load(R"({"MeshResolution": 64})", {0, 10, 20});
    ASSERT_NE(l.line, nullptr);
    const Mesh& mesh = *l.line->LineMesh();
    ASSERT_FALSE(mesh.Vertices().empty());
    for (const Vector3& v : mesh.Vertices()) {
        EXPECT_NEAR(v.y, 1.02f, 1e-4f);
        EXPECT_NEAR(std::fabs(v.z), 0.8f, 1e-4f);
    }
    // Left edge at +z, right at −z; the strip runs along +x.
    EXPECT_GT(mesh.Vertices()[0].z, 0.0f);
    EXPECT_LT(mesh.Vertices()[1].z, 0.0f);
    // The first sample's edges are its successor's, so the strip starts one sample in.
    EXPECT_GT(mesh.Vertices().front().x, 0.0f);
    EXPECT_LT(mesh.Vertices().front().x, 0.5f);
    EXPECT_NEAR(mesh.Vertices().back().x, 20.0f, 1e-3f);
    for (const Vector3& n : mesh.Normals()) EXPECT_EQ(n, Vector3::up);
}

TEST(RacingLine, TextureCoordinatesRunAlongTheQuads) {
    struct Case {
        int tile;
        float firstEnd;   // v at the end of the first 5 m quad
        float secondEnd;  // v at the end of the second, which starts at the first's fraction
    };
    // A tile below 1 counts as 1: no infinite coordinates.
    const Case cases[] = {{10, 0.5f, 1.0f}, {4, 1.25f, 1.5f}, {0, 5.0f, 5.0f}, {-3, 5.0f, 5.0f}};
    for (const Case& c : cases) {
        // No nodes: the start only prepares the ring and the mesh.
        Loaded l = Load(R"({"TextureTile": )" + std::to_string(c.tile) + "}", {});
        ASSERT_NE(l.line, nullptr);
        RacingLineManager& line = *l.line;
        // The first sample takes its successor's edges: its quad has no length.
        int last = line.AddLineNode({-1, 0, 0}, Vector3::up, 1.0f, -1);
        last = line.AddLineNode({0, 0, 0}, Vector3::up, 1.0f, last);
        last = line.AddLineNode({5, 0, 0}, Vector3::up, 1.0f, last);
        line.AddLineNode({10, 0, 0}, Vector3::up, 1.0f, last);
        line.UpdateMeshFilter();
        const std::vector<Vector2>& uv = line.LineMesh()->UV();
        ASSERT_EQ(uv.size(), 12u) << c.tile;
        EXPECT_FLOAT_EQ(uv[2].y, 0.0f) << c.tile;
        EXPECT_FLOAT_EQ(uv[4].y, 0.0f) << c.tile;
        EXPECT_FLOAT_EQ(uv[4].x, 0.0f);
        EXPECT_FLOAT_EQ(uv[5].x, 1.0f);
        EXPECT_FLOAT_EQ(uv[6].y, c.firstEnd) << c.tile;
        EXPECT_FLOAT_EQ(uv[8].y, c.firstEnd - std::floor(c.firstEnd)) << c.tile;
        EXPECT_FLOAT_EQ(uv[10].y, c.secondEnd) << c.tile;
        EXPECT_EQ(line.textureOffset, 0.0f);
    }
}

TEST(RacingLine, ANegativeIntensityAddsNoSectionAndALargeOneIsCapped) {
    Loaded l = Load("{}", {});
    ASSERT_NE(l.line, nullptr);
    EXPECT_EQ(l.line->AddLineNode({0, 0, 0}, Vector3::up, -0.5f, -1), -1);
    EXPECT_EQ(l.line->numMarks, 0);
    EXPECT_EQ(l.line->AddLineNode({0, 0, 0}, Vector3::up, 3.0f, -1), 0);
    EXPECT_EQ(l.line->RacingLineParts[0].intensity, 1.0f);
    EXPECT_EQ(l.line->numMarks, 1);
}

class LineGizmos : public Gizmos {
public:
    std::vector<Vector3> points;
    void SetColor(const Color&) override {}
    void DrawLine(const Vector3& from, const Vector3& to) override {
        points.push_back(from);
        points.push_back(to);
    }
    void DrawWireSphere(const Vector3&, float) override {}
    void DrawSphere(const Vector3&, float) override {}
    void DrawWireCube(const Vector3&, const Vector3&) override {}
    void DrawIcon(const Vector3&, std::string_view) override {}
};

TEST(RacingLine, APreviewWithASoftnessBelowOneDrawsOneFiniteSegment) {
    Loaded l = Load("{}", {0, 10, 20});
    ASSERT_NE(l.line, nullptr);
    l.line->LineSoftnessFactor = 0;
    LineGizmos gizmos;
    l.line->OnGizmos(gizmos);
    ASSERT_EQ(gizmos.points.size(), 2u);
    for (const Vector3& p : gizmos.points)
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_NEAR(gizmos.points[1].x, 20.0f, 1e-3f);
    EXPECT_EQ(l.line->GetNode().Position(), Vector3::zero) << "the preview leaves the object where it is";
}

TEST(RacingLine, CopiedWaypointsBecomeItsOwnNodesInOrder) {
    Loaded l = Load("{}", {});
    ASSERT_NE(l.line, nullptr);
    l.line->WaypointContainer = FindObject("Waypoints");
    l.line->CopyWaypointItemsAsNode();
    EXPECT_EQ(l.line->WaypointContainer.Get(), nullptr);
    l.engine->RunFrames(1);
    const std::vector<Node*> nodes = l.line->GetTransforms();
    ASSERT_EQ(nodes.size(), 3u);
    for (size_t i = 0; i < nodes.size(); ++i) {
        EXPECT_EQ(nodes[i]->GetObject().Name(), std::to_string(i + 1));
        EXPECT_EQ(nodes[i]->Position(), Vector3(0.0f, 0.0f, 20.0f * static_cast<float>(i + 1)));
        EXPECT_NE(nodes[i]->GetObject().GetComponent<RacingLineItem>(), nullptr);
    }
    l.line->CreateRacingLine();
    EXPECT_EQ(l.line->LineMesh()->Vertices().size(), 4088u);
}

}  // namespace
}  // namespace vtr
