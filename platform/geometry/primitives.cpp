/*
 * Generates the built-in shapes as finished meshes. Each shape function fills a Builder with
 * vertices, adds triangles by index and ends with Build, which copies the streams into a Mesh.
 * Round shapes stack rings of vertices and let Grid join neighbouring rows, while flat faces add
 * their corners directly. Callers need not work out the winding: Triangle compares the face with
 * an outward direction and swaps two corners when needed, so the vertices must be added before the
 * triangles that use them.
 */
#include "platform/geometry/primitives.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/math/mathf.h"
#include "platform/math/vector2.h"

namespace vtr::Primitives {
namespace {

// Collects vertices and triangles; triangles are turned to face OUTWARD, and degenerate ones
// (the collapsed quads at a sphere's poles) are left out.
struct Builder {
    // The first three arrays run in parallel, one entry per vertex, and grow together in Add.
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<int> triangles;

    // Returns the new vertex's index, which callers keep as the base for the ones that follow.
    int Add(const Vector3& position, const Vector3& normal, const Vector2& texture) {
        vertices.push_back(position);
        normals.push_back(normal);
        uv.push_back(texture);
        return static_cast<int>(vertices.size()) - 1;
    }

    void Triangle(int a, int b, int c, const Vector3& outward) {
        const Vector3& pa = vertices[static_cast<size_t>(a)];
        const Vector3 cross =
            Vector3::Cross(vertices[static_cast<size_t>(b)] - pa, vertices[static_cast<size_t>(c)] - pa);
        // The cross product is twice the triangle's area long, so this drops areas below about
        // 5e-8. The limit is absolute and does not scale with the shape.
        if (cross.SqrMagnitude() < 1e-14f) return;
        // The cross product points to the side from which the corners run clockwise. If that is
        // not the outward side, swapping b and c reverses it; a dot product of exactly zero keeps
        // the given order.
        if (Vector3::Dot(cross, outward) >= 0.0f) {
            triangles.insert(triangles.end(), {a, b, c});
        } else {
            triangles.insert(triangles.end(), {a, c, b});
        }
    }

    // A grid of (columns + 1) × (rows + 1) vertices from FIRST, row-major; OUTWARD gives each
    // cell's outside direction from its centre.
    template <class Outward>
    void Grid(int first, int columns, int rows, Outward outward) {
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                // a and b are neighbours in one row, d and e the vertices after them in the next.
                // With 24 columns from vertex 0, row 1 and column 2 give a = 27, b = 28, d = 52
                // and e = 53.
                const int a = first + r * (columns + 1) + c;
                const int b = a + 1;
                const int d = a + columns + 1;
                const int e = d + 1;
                // The middle of the diagonal a–e stands for the cell. It only has to lie on the
                // right side of the shape, so a slightly bent cell does no harm.
                const Vector3 center =
                    (vertices[static_cast<size_t>(a)] + vertices[static_cast<size_t>(e)]) * 0.5f;
                const Vector3 out = outward(center);
                Triangle(a, d, e, out);
                Triangle(a, e, b, out);
            }
        }
    }

    Mesh Build(const char* name) const {
        // Vertices go in before triangles because Mesh checks the indices against them.
        Mesh mesh(name);
        mesh.SetVertices(vertices);
        mesh.SetNormals(normals);
        mesh.SetUV(uv);
        mesh.SetTriangles(triangles);
        return mesh;
    }
};

// A ring of SEGMENTS + 1 vertices (the seam repeated for the texture) at height Y.
void Ring(Builder& b, float radius, float y, float v, int segments, const Vector3& normalScale,
          float normalY) {
    // The <= adds the repeated seam vertex: the last one lies where the first does but has u = 1
    // instead of 0. Without it the final column would run the texture backwards.
    for (int s = 0; s <= segments; ++s) {
        // Angle 0 lies on +Z and a quarter turn on +X.
        const float angle = static_cast<float>(s) / static_cast<float>(segments) * 2.0f * Mathf::Pi;
        const float x = std::sin(angle);
        const float z = std::cos(angle);
        // Scale one with normalY 0 gives a horizontal normal for a cylinder wall. Spheres pass the
        // cosine and sine of the latitude, which tilts it and leaves it vertical at the poles,
        // where the radius vanishes.
        const Vector3 normal = Vector3::Normalize({x * normalScale.x, normalY, z * normalScale.z});
        b.Add({x * radius, y, z * radius}, normal, {static_cast<float>(s) / static_cast<float>(segments), v});
    }
}

}  // namespace

Mesh Box(const Vector3& size) {
    Builder b;
    const Vector3 h = size * 0.5f;
    struct Face {
        Vector3 normal;
        Vector3 up;
    };
    const Face faces[] = {{Vector3::back, Vector3::up},    {Vector3::forward, Vector3::up},
                          {Vector3::left, Vector3::up},    {Vector3::right, Vector3::up},
                          {Vector3::up, Vector3::forward}, {Vector3::down, Vector3::back}};
    // Every face gets its own four vertices, 24 in all, because the faces meeting at a corner need
    // different normals.
    for (const Face& face : faces) {
        // Seen from outside (looking along −normal) the face's right is up × forward.
        const Vector3 right = Vector3::Cross(face.normal, face.up);
        // Scaling by the half size moves each unit direction out to the surface. For size (2, 4,
        // 6), h is (1, 2, 3), so the top face is centred at (0, 2, 0) and its v is (0, 0, 3).
        const Vector3 center = Vector3::Scale(face.normal, h);
        const Vector3 u = Vector3::Scale(right, h);
        const Vector3 v = Vector3::Scale(face.up, h);
        const int first = b.Add(center - u - v, face.normal, {0, 0});
        b.Add(center - u + v, face.normal, {0, 1});
        b.Add(center + u + v, face.normal, {1, 1});
        b.Add(center + u - v, face.normal, {1, 0});
        b.Triangle(first, first + 1, first + 2, face.normal);
        b.Triangle(first, first + 2, first + 3, face.normal);
    }
    return b.Build("primitive:box");
}

Mesh Sphere(float radius, int segments, int rings) {
    // Fewer segments or rings enclose no volume, and zero would divide by zero below.
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    Builder b;
    for (int r = 0; r <= rings; ++r) {
        // Runs from −π/2 at the bottom pole to π/2 at the top; with 16 rings, r = 4 gives −π/4.
        const float latitude = (static_cast<float>(r) / static_cast<float>(rings) - 0.5f) * Mathf::Pi;
        Ring(b, radius * std::cos(latitude), radius * std::sin(latitude),
             static_cast<float>(r) / static_cast<float>(rings), segments, Vector3::one * std::cos(latitude),
             std::sin(latitude));
    }
    // The sphere is centred on the origin, so a cell's centre is itself the outward direction.
    b.Grid(0, segments, rings, [](const Vector3& center) { return center; });
    return b.Build("primitive:sphere");
}

Mesh Cylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    Builder b;
    const float h = height * 0.5f;
    Ring(b, radius, -h, 0.0f, segments, Vector3::one, 0.0f);
    Ring(b, radius, h, 1.0f, segments, Vector3::one, 0.0f);
    // Dropping y leaves the direction away from the axis, which is outward for the wall.
    b.Grid(0, segments, 1, [](const Vector3& center) { return Vector3{center.x, 0.0f, center.z}; });
    // Caps: a fan round a centre vertex each, with their own normals.
    for (const float side : {-1.0f, 1.0f}) {
        const Vector3 normal{0.0f, side, 0.0f};
        const int center = b.Add({0.0f, side * h, 0.0f}, normal, {0.5f, 0.5f});
        // The rim positions are added again because the wall's vertices there carry sideways
        // normals. Each cap takes segments + 2 vertices, and the last fan triangle ends on the
        // repeated seam vertex at center + segments + 1.
        for (int s = 0; s <= segments; ++s) {
            const float angle = static_cast<float>(s) / static_cast<float>(segments) * 2.0f * Mathf::Pi;
            b.Add({std::sin(angle) * radius, side * h, std::cos(angle) * radius}, normal,
                  {0.5f + std::sin(angle) * 0.5f, 0.5f + std::cos(angle) * 0.5f});
        }
        for (int s = 0; s < segments; ++s) b.Triangle(center, center + 1 + s, center + 2 + s, normal);
    }
    return b.Build("primitive:cylinder");
}

Mesh Capsule(float radius, float height, int segments, int capRings) {
    segments = std::max(segments, 3);
    capRings = std::max(capRings, 1);
    Builder b;
    // A height below twice the radius gives 0 here, and the result is a sphere of the given
    // radius.
    const float reach = std::max(height * 0.5f - radius, 0.0f);  // from the centre to each cap's centre
    // The real overall height, which can exceed the requested one, so that v still runs from 0 to
    // 1.
    const float total = 2.0f * (reach + radius);
    int rows = 0;
    // Bottom cap from the pole to the equator, then the top cap from the equator to the pole; the
    // two equator rings are joined by the straight part.
    for (int half = 0; half < 2; ++half) {
        const float offset = half == 0 ? -reach : reach;
        for (int r = 0; r <= capRings; ++r) {
            const float t = static_cast<float>(r) / static_cast<float>(capRings);
            // The first half runs from −90° to 0°, the second from 0° to 90°.
            const float latitude = (half == 0 ? t - 1.0f : t) * Mathf::Pi * 0.5f;
            const float y = offset + radius * std::sin(latitude);
            // With radius 0.5 and height 2, the lower equator at y = −0.5 gets v = 0.25 and the
            // upper one 0.75.
            Ring(b, radius * std::cos(latitude), y, (y + total * 0.5f) / total, segments,
                 Vector3::one * std::cos(latitude), std::sin(latitude));
            ++rows;
        }
    }
    // Subtracting the nearest point of the axis between the cap centres gives the outward
    // direction: sideways along the straight part, radial from the cap's centre on the caps. The
    // rings counted in rows bound one cell row fewer.
    b.Grid(0, segments, rows - 1, [reach](const Vector3& center) {
        return center - Vector3{0.0f, std::clamp(center.y, -reach, reach), 0.0f};
    });
    return b.Build("primitive:capsule");
}

Mesh Plane(float width, float depth, int cellsX, int cellsZ) {
    cellsX = std::max(cellsX, 1);
    cellsZ = std::max(cellsZ, 1);
    Builder b;
    for (int z = 0; z <= cellsZ; ++z) {
        for (int x = 0; x <= cellsX; ++x) {
            // The texture spans the plane once, whatever the number of cells.
            const float u = static_cast<float>(x) / static_cast<float>(cellsX);
            const float v = static_cast<float>(z) / static_cast<float>(cellsZ);
            b.Add({(u - 0.5f) * width, 0.0f, (v - 0.5f) * depth}, Vector3::up, {u, v});
        }
    }
    b.Grid(0, cellsX, cellsZ, [](const Vector3&) { return Vector3::up; });
    return b.Build("primitive:plane");
}

Mesh Quad(float width, float height) {
    Builder b;
    const float w = width * 0.5f;
    const float h = height * 0.5f;
    // The corners go lower left, upper left, upper right, lower right as seen looking along +Z,
    // the same order as a face of Box.
    const int first = b.Add({-w, -h, 0.0f}, Vector3::back, {0, 0});
    b.Add({-w, h, 0.0f}, Vector3::back, {0, 1});
    b.Add({w, h, 0.0f}, Vector3::back, {1, 1});
    b.Add({w, -h, 0.0f}, Vector3::back, {1, 0});
    b.Triangle(first, first + 1, first + 2, Vector3::back);
    b.Triangle(first, first + 2, first + 3, Vector3::back);
    return b.Build("primitive:quad");
}

}  // namespace vtr::Primitives
