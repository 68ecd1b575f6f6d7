#pragma once
// The benchmarks' test track: a square grid of 100 × 100 quads (20,000 triangles) centred on the
// origin, its height rolling gently as AMPLITUDE × sin(0.05 x) × cos(0.05 z) metres, so that wheel
// rays and contacts meet slopes and the broadphase has many triangles to sort out.

#include <cmath>
#include <memory>
#include <vector>

#include "platform/geometry/mesh.h"
#include "platform/math/vector3.h"

namespace vtr::bench {

inline constexpr int kRollingTrackQuads = 100;  // per side

// CELL is a quad's side in metres; the normals and bounds are filled in.
inline std::shared_ptr<Mesh> MakeRollingTrack(float cell, float amplitude) {
    constexpr int kGrid = kRollingTrackQuads;
    auto mesh = std::make_shared<Mesh>("track");
    std::vector<Vector3> vertices;
    for (int z = 0; z <= kGrid; ++z) {
        for (int x = 0; x <= kGrid; ++x) {
            const float px = (static_cast<float>(x) - kGrid / 2.0f) * cell;
            const float pz = (static_cast<float>(z) - kGrid / 2.0f) * cell;
            vertices.push_back({px, amplitude * std::sin(px * 0.05f) * std::cos(pz * 0.05f), pz});
        }
    }
    std::vector<int> triangles;
    for (int z = 0; z < kGrid; ++z) {
        for (int x = 0; x < kGrid; ++x) {
            const int a = z * (kGrid + 1) + x;
            const int b = a + 1;
            const int c = a + kGrid + 1;
            const int d = c + 1;
            triangles.insert(triangles.end(), {a, c, b, b, c, d});
        }
    }
    mesh->SetVertices(vertices);
    mesh->SetTriangles(triangles);
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

}  // namespace vtr::bench
