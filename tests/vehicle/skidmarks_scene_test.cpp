// The ring of skid-mark sections and the mesh built from it: strips joined section to section,
// their faded ends, the ring wrapping at maxMarks, and the rebuild after a frame with new marks.

#include <gtest/gtest.h>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/geometry/mesh.h"
#include "platform/render/renderer.h"
#include "tests/vehicle/car_test_support.h"
#include "vehicle/skidmarks.h"

namespace vtr {
namespace {

using SceneSkidmarks = test::CarScene;

// A mark builder of RING sections with its mesh filter, as a track carries it.
VtrCar_Skidmarks& Builder(int ring) {
    Object& object = CreateObject("Marks");
    object.AddComponent<MeshFilter>();
    object.SetActive(false);  // created on activation, after the ring size is set
    auto& marks = object.AddComponent<VtrCar_Skidmarks>();
    marks.maxMarks = ring;
    object.SetActive(true);
    return marks;
}

// Lays a straight strip of COUNT sections 1 m apart along +z from Z0 at x = X; returns the last number.
int Strip(VtrCar_Skidmarks& marks, float x, float z0, int count, float intensity = 0.5f) {
    int last = -1;
    for (int i = 0; i < count; ++i) {
        last = marks.AddSkidMark(Vector3(x, 0.0f, z0 + static_cast<float>(i)), Vector3::up, intensity, last);
    }
    return last;
}

TEST_F(SceneSkidmarks, TwoSectionsMakeOneQuadSpanningTheWayBetweenThem) {
    VtrCar_Skidmarks& marks = Builder(1024);
    const int first = marks.AddSkidMark(Vector3(0.0f, 0.0f, 0.0f), Vector3::up, 0.7f, -1);
    const int second = marks.AddSkidMark(Vector3(0.0f, 0.0f, 2.0f), Vector3::up, 0.7f, first);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    marks.Rebuild();
    const Mesh& mesh = *marks.MarkMesh();
    ASSERT_EQ(mesh.VertexCount(), 4);
    ASSERT_EQ(mesh.IndexCount(), 6);
    // Lifted by groundOffset, as wide as the mark, and as long as the way between the sections.
    const float half = marks.markWidth * 0.5f;
    EXPECT_NEAR(mesh.Vertices()[0].y, marks.groundOffset, 1e-6f);
    EXPECT_NEAR(std::fabs(mesh.Vertices()[0].x - mesh.Vertices()[1].x), 2.0f * half, 1e-5f);
    EXPECT_NEAR(mesh.Vertices()[2].z - mesh.Vertices()[0].z, 2.0f, 1e-5f);
    EXPECT_NEAR(mesh.Vertices()[3].z - mesh.Vertices()[1].z, 2.0f, 1e-5f);
    // The triangles face up (left-handed, clockwise seen from above) over the ground.
    const auto& v = mesh.Vertices();
    const auto& t = mesh.Triangles();
    const Vector3 n = Vector3::Cross(v[static_cast<size_t>(t[1])] - v[static_cast<size_t>(t[0])],
                                     v[static_cast<size_t>(t[2])] - v[static_cast<size_t>(t[0])]);
    EXPECT_GT(n.y, 0.0f);
}

TEST_F(SceneSkidmarks, StripsFadeInAndOutAndJoinThroughTheirMiddle) {
    VtrCar_Skidmarks& marks = Builder(1024);
    Strip(marks, 0.0f, 0.0f, 4, 0.6f);
    marks.Rebuild();
    const Mesh& mesh = *marks.MarkMesh();
    ASSERT_EQ(mesh.VertexCount(), 3 * 4);  // 4 sections, 3 quads
    const auto& colors = mesh.Colors();
    EXPECT_EQ(colors[0].a, 0.0f);  // the strip's first section
    EXPECT_EQ(colors[2].a, 0.6f);  // its second, where the second quad starts with the same opacity
    EXPECT_EQ(colors[4].a, 0.6f);
    EXPECT_EQ(colors[11].a, 0.0f);  // its last section
    // Quads meet edge to edge: a continuous strip.
    EXPECT_EQ(mesh.Vertices()[2], mesh.Vertices()[4]);
    EXPECT_EQ(mesh.Vertices()[3], mesh.Vertices()[5]);
}

TEST_F(SceneSkidmarks, NegativeIntensityAddsNothingAndOpacityStopsAtOne) {
    VtrCar_Skidmarks& marks = Builder(1024);
    EXPECT_EQ(marks.AddSkidMark(Vector3::zero, Vector3::up, -0.1f, -1), -1);
    EXPECT_EQ(marks.numMarks, 0);
    EXPECT_FALSE(marks.updated);
    EXPECT_EQ(marks.AddSkidMark(Vector3::zero, Vector3::up, 3.0f, -1), 0);
    EXPECT_EQ(marks.skidmarks[0].intensity, 1.0f);
    EXPECT_TRUE(marks.updated);
}

TEST_F(SceneSkidmarks, TheRingWrapsAndDropsQuadsWhosePredecessorIsOverwritten) {
    VtrCar_Skidmarks& marks = Builder(4);
    const int last = Strip(marks, 0.0f, 0.0f, 6);
    EXPECT_EQ(last, 5);
    EXPECT_EQ(marks.numMarks, 6);
    // Sections 2..5 are left (5 sits in slot 1). Sections 4 and 5 join theirs; section 3's
    // predecessor, 2, is maxMarks below numMarks and counts as overwritten already.
    EXPECT_EQ(marks.skidmarks[1].lastIndex, 4);
    marks.Rebuild();
    EXPECT_EQ(marks.MarkMesh()->VertexCount(), 2 * 4);
}

TEST_F(SceneSkidmarks, ARingOfNoSectionsHoldsOne) {
    VtrCar_Skidmarks& marks = Builder(0);
    EXPECT_EQ(marks.maxMarks, 1);
    EXPECT_EQ(marks.AddSkidMark(Vector3::zero, Vector3::up, 0.5f, -1), 0);
    EXPECT_EQ(marks.AddSkidMark(Vector3::forward, Vector3::up, 0.5f, 0), 1);
    marks.Rebuild();
    EXPECT_EQ(marks.MarkMesh()->VertexCount(), 0);  // the predecessor was overwritten at once
}

TEST_F(SceneSkidmarks, TheMeshIsRebuiltAfterAFrameWithNewMarksOnly) {
    VtrCar_Skidmarks& marks = Builder(1024);
    Mesh& mesh = *marks.MarkMesh();
    Strip(marks, 0.0f, 0.0f, 3);
    Steps(1);
    EXPECT_FALSE(marks.updated);
    EXPECT_EQ(mesh.VertexCount(), 2 * 4);
    const auto version = mesh.Version();
    Steps(3);
    EXPECT_EQ(mesh.Version(), version);  // no new marks: the mesh is left alone
    // A full ring rebuilds within the room made on creation.
    const auto* storage = mesh.Vertices().data();
    for (int i = 0; i < 10; ++i) Strip(marks, static_cast<float>(i), 0.0f, 100);
    Steps(1);
    EXPECT_EQ(mesh.Vertices().data(), storage);
    EXPECT_GT(mesh.VertexCount(), 900 * 4);
}

}  // namespace
}  // namespace vtr
