/*
 * Copies vertex attributes and triangle indices into the mesh and derives bounds and normals from
 * them. Vertices have to be set before triangles, because indices are checked against the vertices
 * present at that moment, and RecalculateNormals needs both. Changes to the data raise version_,
 * so a different number shows that the mesh was edited.
 */
#include "platform/geometry/mesh.h"

#include <algorithm>

#include "platform/base/log.h"

namespace vtr {

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    tangents_.clear();
    colors_.clear();
    uv_.clear();
    triangles_.clear();
    bounds_ = {};
    ++version_;
}

void Mesh::SetVertices(const std::vector<Vector3>& vertices) {
    vertices_.assign(vertices.begin(), vertices.end());
    // Bounds follow the positions automatically, but normals do not: they stay as they were until
    // set or recalculated.
    RecalculateBounds();
    ++version_;
}

void Mesh::SetNormals(const std::vector<Vector3>& normals) {
    normals_.assign(normals.begin(), normals.end());
    ++version_;
}

void Mesh::SetTangents(const std::vector<Vector4>& tangents) {
    tangents_.assign(tangents.begin(), tangents.end());
    ++version_;
}

void Mesh::SetColors(const std::vector<Color>& colors) {
    colors_.assign(colors.begin(), colors.end());
    ++version_;
}

void Mesh::SetUV(const std::vector<Vector2>& uv) {
    uv_.assign(uv.begin(), uv.end());
    ++version_;
}

void Mesh::SetTriangles(const std::vector<int>& triangles) {
    const int vertexCount = VertexCount();
    const bool inRange = std::all_of(triangles.begin(), triangles.end(),
                                     [vertexCount](int index) { return index >= 0 && index < vertexCount; });
    // An empty list passes both checks and removes all triangles. A rejected list leaves the old
    // triangles and the version as they were.
    if (!inRange || triangles.size() % 3 != 0) {
        Log::Warning("Mesh \"" + name_ + "\": triangle indices must come in threes and name existing vertices; "
                     "the triangles were not changed");
        return;
    }
    triangles_.assign(triangles.begin(), triangles.end());
    ++version_;
}

void Mesh::RecalculateNormals() {
    normals_.assign(vertices_.size(), Vector3::zero);
    // Adding 2 to i, rather than subtracting from the unsigned size, keeps an empty list from
    // wrapping round.
    for (size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        const auto a = static_cast<size_t>(triangles_[i]);
        const auto b = static_cast<size_t>(triangles_[i + 1]);
        const auto c = static_cast<size_t>(triangles_[i + 2]);
        // Clockwise triangles face the viewer in a left-handed frame: (b−a)×(c−a) points out.
        const Vector3 faceNormal = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        // The cross product's length is twice the triangle's area, so summing before normalising
        // lets larger faces weigh more at a shared vertex.
        normals_[a] += faceNormal;
        normals_[b] += faceNormal;
        normals_[c] += faceNormal;
    }
    for (Vector3& normal : normals_) normal = Vector3::Normalize(normal);
    ++version_;
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = {};
        return;
    }
    // Starting from a real vertex rather than zero keeps the origin out: x values from 5 to 7 give
    // a minimum of 5, not 0.
    bounds_.min = bounds_.max = vertices_.front();
    for (const Vector3& v : vertices_) {
        bounds_.min = Vector3::Min(bounds_.min, v);
        bounds_.max = Vector3::Max(bounds_.max, v);
    }
}

}  // namespace vtr
