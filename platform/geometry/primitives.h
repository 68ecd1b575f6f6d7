#pragma once
// Meshes for authoring scenes and tests: box, sphere, cylinder, capsule, plane and quad, centred on
// the origin, with outward normals and texture coordinates. Triangles are clockwise seen from
// outside (the front faces of our left-handed frame), so (b − a) × (c − a) points out of the shape.
// Sizes default to one-metre shapes (the capsule and cylinder stand 2 m tall along Y).

#include "platform/geometry/mesh.h"
#include "platform/math/vector3.h"

namespace vtr::Primitives {

Mesh Box(const Vector3& size = Vector3::one);
Mesh Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
Mesh Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
// HEIGHT includes both caps (at least 2 × RADIUS).
Mesh Capsule(float radius = 0.5f, float height = 2.0f, int segments = 24, int capRings = 8);
// Lies in the XZ plane facing +Y, split into CELLSX × CELLSZ squares.
Mesh Plane(float width = 10.0f, float depth = 10.0f, int cellsX = 10, int cellsZ = 10);
// Lies in the XY plane facing −Z (towards a camera looking along +Z).
Mesh Quad(float width = 1.0f, float height = 1.0f);

}  // namespace vtr::Primitives
