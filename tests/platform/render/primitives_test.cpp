/*
 * Checks the built-in shapes and the mesh loaders against one convention: triangles wind so that
 * the cross product of their edges points out of the surface, and normals agree with it. The
 * shapes are tested by geometry, the OBJ parser by a small square and by broken texts. Loader
 * failures come back as null with a reason, through an error string or AssetLoaders::LastError(),
 * and are not logged.
 */
#include "platform/geometry/primitives.h"

#include <gtest/gtest.h>

#include "platform/base/log.h"
#include "platform/geometry/mesh_loaders.h"
#include "platform/io/resources.h"
#include "tests/platform/render/render_test_support.h"

namespace vtr {
namespace {

struct Shape {
    const char* name;
    Mesh mesh;
    int triangles;
};

// Out of a flat shape is its facing side; out of a solid, away from its centre.
Vector3 Outward(std::string_view shape, const Vector3& at) {
    if (shape == "plane") return Vector3::up;
    if (shape == "quad") return Vector3::back;
    // The solids are centred on the origin, so a point on the surface, read as a vector, already
    // points away from the centre.
    return at;
}

// Every triangle faces out of the shape (the centre is inside all of them) and every normal points
// outwards; vertex normals are unit length and uvs lie in 0..1.
void ExpectClosedOutward(const Shape& shape) {
    const Mesh& mesh = shape.mesh;
    // A failed ASSERT leaves only this function, so the caller's loop still goes on to the next
    // shape. The size checks come first because the loops below index normals and uvs by vertex.
    ASSERT_EQ(mesh.IndexCount(), shape.triangles * 3) << shape.name;
    ASSERT_EQ(mesh.Normals().size(), mesh.Vertices().size()) << shape.name;
    ASSERT_EQ(mesh.UV().size(), mesh.Vertices().size()) << shape.name;
    const auto& v = mesh.Vertices();
    const auto& t = mesh.Triangles();
    for (size_t i = 0; i < t.size(); i += 3) {
        const Vector3 a = v[static_cast<size_t>(t[i])];
        const Vector3 b = v[static_cast<size_t>(t[i + 1])];
        const Vector3 c = v[static_cast<size_t>(t[i + 2])];
        const Vector3 face = Vector3::Cross(b - a, c - a);
        const Vector3 centroid = (a + b + c) / 3.0f;
        const Vector3 out = Outward(shape.name, centroid);
        // Strictly greater than zero, so a collapsed triangle, whose cross product is zero, fails
        // as well as one wound the wrong way.
        ASSERT_GT(Vector3::Dot(face, out), 0.0f) << shape.name << " triangle " << i / 3;
    }
    for (size_t i = 0; i < v.size(); ++i) {
        const Vector3 n = mesh.Normals()[i];
        EXPECT_NEAR(n.Magnitude(), 1.0f, 1e-4f) << shape.name;
        EXPECT_GE(Vector3::Dot(n, Outward(shape.name, v[i])), 0.0f) << shape.name << " vertex " << i;
        EXPECT_GE(mesh.UV()[i].x, 0.0f);
        EXPECT_LE(mesh.UV()[i].x, 1.0f);
    }
}

TEST(Primitives, FacesAndNormalsPointOutward) {
    // The counts leave out collapsed triangles: the sphere has 24 × 16 × 2 − 48 = 720, and the
    // capsule, with 8 + 8 + 1 = 17 bands, has 768.
    const Shape shapes[] = {
        {"box", Primitives::Box(), 12},
        // 24 segments × 16 rings, less the 2 × 24 collapsed triangles at the poles.
        {"sphere", Primitives::Sphere(), 24 * 16 * 2 - 48},
        // Sides plus two fans.
        {"cylinder", Primitives::Cylinder(), 24 * 2 + 24 * 2},
        // Two caps of 8 rings and the straight part, less the collapsed pole triangles.
        {"capsule", Primitives::Capsule(), 24 * 17 * 2 - 48},
        {"plane", Primitives::Plane(), 200},
        {"quad", Primitives::Quad(), 2},
    };
    for (const Shape& shape : shapes) ExpectClosedOutward(shape);
}

TEST(Primitives, SizesAreAsAsked) {
    const Mesh box = Primitives::Box({2, 4, 6});
    EXPECT_EQ(box.GetBounds().Size(), Vector3(2, 4, 6));
    // The height includes the round caps: 3 m in all puts the top at 1.5 m, not at 1.5 m plus the
    // radius.
    const Mesh capsule = Primitives::Capsule(0.5f, 3.0f);
    EXPECT_NEAR(capsule.GetBounds().max.y, 1.5f, 1e-5f);
    EXPECT_NEAR(capsule.GetBounds().max.x, 0.5f, 1e-5f);
    const Mesh quad = Primitives::Quad();
    EXPECT_EQ(quad.Normals()[0], Vector3::back) << "faces a camera looking along +Z";
}

TEST(MeshLoaders, PrimitiveNamesAreShared) {
    const auto box = MeshLoaders::Load("primitive:box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->IndexCount(), 36);
    // Compares pointers: a second load by the same name returns the same mesh, not an equal one.
    EXPECT_EQ(MeshLoaders::Load("primitive:box"), box);
    Log::Capture log;
    EXPECT_EQ(MeshLoaders::Load("primitive:torus"), nullptr);
    EXPECT_NE(AssetLoaders::LastError().find("\"primitive:torus\" is no primitive"), std::string::npos)
        << AssetLoaders::LastError();
    EXPECT_TRUE(log.Entries().empty()) << "the scene loader reports the failure";
}

TEST(MeshLoaders, ObjFilesAreMirroredIntoOurFrame) {
    // A right-handed square facing +Z (towards a viewer at +Z), split by the loader into a fan.
    std::string error;
    // The last face corner uses a negative index, which in OBJ counts back from the newest vertex,
    // so -1 is the fourth one here.
    const auto mesh = MeshLoaders::ParseObj(R"(# square
v -1 -1 0
v 1 -1 0
v 1 1 0
v -1 1 0
vt 0 0
vt 1 0
vt 1 1
vt 0 1
vn 0 0 1
f 1/1/1 2/2/1 3/3/1 -1/4/1
)",
                                            "models/square", error);
    ASSERT_NE(mesh, nullptr) << error;
    EXPECT_EQ(mesh->VertexCount(), 4);
    // A fan over four corners gives two triangles, 6 indices, while the corners they share stay
    // single vertices.
    EXPECT_EQ(mesh->IndexCount(), 6);
    // Mirrored, it faces −Z; its clockwise winding makes the face normal agree.
    EXPECT_EQ(mesh->Normals()[0], Vector3(0, 0, -1));
    const auto& v = mesh->Vertices();
    const auto& t = mesh->Triangles();
    // All four points lie at z = 0, so mirroring leaves them in place; only the reversed winding
    // can turn this cross product towards −Z.
    const Vector3 face = Vector3::Cross(v[static_cast<size_t>(t[1])] - v[static_cast<size_t>(t[0])],
                                        v[static_cast<size_t>(t[2])] - v[static_cast<size_t>(t[0])]);
    EXPECT_LT(face.z, 0.0f);
    // The third corner keeps its (1, 1), so the texture coordinates are not flipped along with the
    // geometry.
    EXPECT_EQ(mesh->UV()[2], Vector2(1, 1));

    struct Bad {
        const char* text;
        const char* message;
    };
    const Bad bad[] = {{"v 1 2\n", "line 1: a vertex needs three numbers"},
                       {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 4\n", "line 4: face corner \"4\" names no vertex"},
                       {"v 0 0 0\n", "no faces"}};
    for (const Bad& b : bad) {
        // The error string is reused from case to case, so the exact comparison also demands that
        // a failure replaces the old message instead of adding to it.
        EXPECT_EQ(MeshLoaders::ParseObj(b.text, "models/bad", error), nullptr) << b.text;
        EXPECT_EQ(error, b.message) << b.text;
    }
}

TEST(MeshLoaders, FilesThatFailSayWhyOnceThroughTheAssetLoaders) {
    test::ScratchFolder resources;
    resources.Write("models/broken.obj", "v 0 0 0\nv 1 0\n");
    resources.Write("models/flat.obj", "v 0 0 0\n");
    // The resource root is global state: it points at the scratch folder for this test and is
    // reset at the end, before the folder object goes out of scope.
    Resources::SetRoot(resources.Path());
    const struct {
        const char* name;
        const char* why;
    } cases[] = {
        {"models/none", "no file models/none.obj in the resources"},
        {"models/broken", "models/broken.obj: line 2: a vertex needs three numbers"},
        {"models/flat", "models/flat.obj: no faces"},
        {"models/../broken", "\"models/../broken\" is not a valid resource name"},
    };
    for (const auto& c : cases) {
        Log::Capture log;
        EXPECT_EQ(AssetLoaders::Load<Mesh>(c.name), nullptr) << c.name;
        EXPECT_EQ(AssetLoaders::LastError(), c.why);
        // The streamed text is evaluated only when the check fails, and then there is an entry, so
        // front() is never called on an empty list.
        EXPECT_TRUE(log.Entries().empty()) << c.name << ": " << log.Entries().front().text;
    }
    Resources::SetRoot({});
}

}  // namespace
}  // namespace vtr
