#pragma once
// What one camera (or the sun's shadow view) draws this frame: the visible mesh renderers, static
// batches and terrains after culling, sorted by material and roughly front to back (opaque: few
// state changes, and hidden pixels mostly fail the depth test before they are shaded) or back to
// front (transparent), with the triangle and vertex counts they add. Built the same way with and without
// a window, so culling and counts work headless. Lists keep their capacity: no allocation in steady
// state.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/geometry/mesh.h"
#include "platform/math/matrix4x4.h"
#include "platform/math/vector3.h"

namespace vtr {
class Material;
class Terrain;
}  // namespace vtr

namespace vtr::detail {

class StaticBatches;

struct DrawItem {
    const std::shared_ptr<Mesh>* mesh = nullptr;  // the owner's pointer, valid for this frame
    const Material* material = nullptr;
    Terrain* terrain = nullptr;  // set for terrain items (drawn with the layer shader)
    int terrainSoleLayer = -1;   // a terrain chunk painted with this layer alone
    bool terrainBaked = false;   // a terrain chunk beyond its lodDistance: drawn with the baked colours
    Matrix4x4 model;
    Bounds bounds;               // world space
    float distanceSq = 0.0f;     // from the viewer to the item's box centre
    float runDistanceSq = 0.0f;  // opaque: the nearest distanceSq of the items sharing its material
    bool receiveShadows = true;
};

struct DrawCounts {
    int64_t triangles = 0;
    int64_t vertices = 0;
    int64_t drawCalls = 0;
    void Add(const DrawCounts& o) {
        triangles += o.triangles;
        vertices += o.vertices;
        drawCalls += o.drawCalls;
    }
};

// What a view leaves out besides what lies outside it. The size limits apply to moving renderers;
// static batches and terrains span whole cells of ground.
struct ViewFilter {
    bool shadowCastersOnly = false;  // the opaque shadow casters (for the sun's view)
    // Renderers whose box radius (m) is below this fraction of their distance from the eye: about a
    // pixel on screen.
    float minRadiusPerDistance = 0.0f;
    // Renderers whose box radius (m) is below this (shadow casters too small to show in the map).
    float minRadius = 0.0f;
};

class DrawLists {
public:
    // Everything in view of WORLDTOCLIP seen from EYE that FILTER lets through.
    void Collect(const Matrix4x4& worldToClip, const Vector3& eye, const StaticBatches& batches,
                 const ViewFilter& filter);

    const std::vector<DrawItem>& Opaque() const { return opaque_; }
    const std::vector<DrawItem>& Transparent() const { return transparent_; }
    const DrawCounts& Counts() const { return counts_; }

    // Drawn in magenta for a renderer without a material.
    static const Material& MissingMaterial();

private:
    void Add(const DrawItem& item, const Mesh& mesh, bool transparent);

    std::vector<DrawItem> opaque_;
    std::vector<DrawItem> transparent_;
    DrawCounts counts_;
};

}  // namespace vtr::detail
