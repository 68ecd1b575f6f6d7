#pragma once
// Triangle mesh data on the CPU: what the renderer draws and what a static triangle-mesh collider
// is built from. Meshes may be rebuilt every frame (skid marks, the racing line); Version() grows on
// every change so consumers re-upload only what changed. Vertices are set before triangles.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/fields.h"
#include "platform/math/color.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
#include "platform/math/vector4.h"

namespace vtr {

struct Bounds {
    Vector3 min = Vector3::zero;
    Vector3 max = Vector3::zero;
    Vector3 Center() const { return (min + max) * 0.5f; }
    Vector3 Size() const { return max - min; }
};

class Mesh {
public:
    Mesh() = default;
    explicit Mesh(std::string name) : name_(std::move(name)) {}

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    void Clear();
    // Each setter replaces one stream; the arrays keep their capacity, so rebuilding a mesh of the
    // same size every frame allocates nothing.
    void SetVertices(const std::vector<Vector3>& vertices);
    void SetNormals(const std::vector<Vector3>& normals);
    void SetTangents(const std::vector<Vector4>& tangents);
    void SetColors(const std::vector<Color>& colors);
    void SetUV(const std::vector<Vector2>& uv);
    // Indices into the vertices, three per triangle; indices out of range are rejected with a warning.
    void SetTriangles(const std::vector<int>& triangles);
    // Normals from the triangles (area-weighted), for generated meshes.
    void RecalculateNormals();
    void RecalculateBounds();

    const std::vector<Vector3>& Vertices() const { return vertices_; }
    const std::vector<Vector3>& Normals() const { return normals_; }
    const std::vector<Vector4>& Tangents() const { return tangents_; }
    const std::vector<Color>& Colors() const { return colors_; }
    const std::vector<Vector2>& UV() const { return uv_; }
    const std::vector<int>& Triangles() const { return triangles_; }
    int VertexCount() const { return static_cast<int>(vertices_.size()); }
    int IndexCount() const { return static_cast<int>(triangles_.size()); }
    const Bounds& GetBounds() const { return bounds_; }
    uint64_t Version() const { return version_; }

private:
    std::string name_;
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector4> tangents_;
    std::vector<Color> colors_;
    std::vector<Vector2> uv_;
    std::vector<int> triangles_;
    Bounds bounds_;
    uint64_t version_ = 0;
};

template <>
struct AssetTraits<Mesh> {
    static constexpr std::string_view kind = "Mesh";
};

// Something on an object that holds its mesh (the renderer's mesh filter); a triangle-mesh collider
// without a mesh of its own takes this one.
class IMeshSource {
public:
    virtual ~IMeshSource() = default;
    virtual std::shared_ptr<Mesh> SourceMesh() const = 0;
};

}  // namespace vtr
