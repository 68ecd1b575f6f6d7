#pragma once
// Static batching: the triangles of the enabled static mesh renderers are merged, per material,
// shadow flags and 64 m square of ground (by each triangle's centre), into world-space meshes drawn
// with one call each. A mesh larger than a square (a whole track's barriers) is thus cut into
// pieces that views can cull one by one. The batches are rebuilt
// when a static renderer is added, removed, enabled, disabled or changes mesh or material; static
// renderers are expected not to move.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/geometry/mesh.h"

namespace vtr {
class Material;
class MeshRenderer;
}  // namespace vtr

namespace vtr::detail {

struct StaticBatch {
    std::shared_ptr<Mesh> mesh;  // world space
    std::shared_ptr<Material> material;
    bool castShadows = true;
    bool receiveShadows = true;
    Bounds bounds;
    int sourceCount = 0;  // renderers with triangles in it
};

class StaticBatches {
public:
    inline static constexpr float kCellSize = 64.0f;  // metres

    // Rebuilds the batches if any static renderer changed since the last call; true when it did.
    bool Refresh();
    const std::vector<StaticBatch>& Batches() const { return batches_; }
    void Clear();

private:
    uint64_t Signature() const;
    void Rebuild();

    std::vector<StaticBatch> batches_;
    uint64_t signature_ = 0;
    bool built_ = false;
};

}  // namespace vtr::detail
