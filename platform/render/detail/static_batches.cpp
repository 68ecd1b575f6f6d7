/*
 * Merges batchable static renderers into one world-space mesh per group. Refresh hashes the state
 * of those renderers and compares the result with the stored hash; on a difference, Rebuild drops
 * every batch and starts again from nothing. Rebuild transforms each mesh, sorts its triangles by
 * ground cell, appends each run of equal cells to a group in an ordered map, and finally turns the
 * groups into batches. Signature and Rebuild filter with the same Batchable test, so the hash
 * covers exactly the renderers that are merged.
 */
#include "platform/render/detail/static_batches.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "platform/core/node.h"
#include "platform/render/detail/frustum.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"

namespace vtr::detail {
namespace {

// Bytes go in from the lowest up, and zero bytes still multiply. For 0x0102 the loop takes 0x02,
// then 0x01, then six zeros, so the result depends on the order of the values mixed in as well as
// on the values.
uint64_t Mix(uint64_t hash, uint64_t value) {
    // FNV-1a over the value's bytes: cheap, and any change of a member's state changes it.
    for (int i = 0; i < 8; ++i) {
        hash ^= (value >> (i * 8)) & 0xFFu;
        hash *= 1099511628211ull;
    }
    return hash;
}

// Callers dereference Filter() and GetMesh() without checks once this returns true. Meshes without
// indices are refused, so they open no empty group.
bool Batchable(const MeshRenderer& renderer) {
    if (!renderer.isStatic || !renderer.IsActiveAndEnabled()) return false;
    const MeshFilter* filter = renderer.Filter();
    return filter != nullptr && filter->HasMesh() && filter->GetMesh()->IndexCount() > 0;
}

// Triangles with equal keys end up in one batch. The material may be null, which stands for a
// renderer without materials. Materials compare by address, so the order of the batches can differ
// from run to run.
struct GroupKey {
    const Material* material;
    bool castShadows;
    bool receiveShadows;
    int cellX;
    int cellZ;
    bool operator<(const GroupKey& o) const {
        return std::tie(material, castShadows, receiveShadows, cellX, cellZ) <
               std::tie(o.material, o.castShadows, o.receiveShadows, o.cellX, o.cellZ);
    }
};

}  // namespace

// Depends on the order of the renderers as well as on their state. Transforms are not mixed in, so
// moving a node alone causes no rebuild. Materials count by address only: a batch shares the
// material object, so a new colour in it needs no new mesh.
uint64_t StaticBatches::Signature() const {
    uint64_t hash = 1469598103934665603ull;
    for (const MeshRenderer* renderer : MeshRenderer::All()) {
        if (!Batchable(*renderer)) continue;
        const auto& mesh = renderer->Filter()->GetMesh();
        hash = Mix(hash, reinterpret_cast<uintptr_t>(renderer));
        hash = Mix(hash, reinterpret_cast<uintptr_t>(mesh.get()));
        // Catches a mesh edited in place, whose address stays the same.
        hash = Mix(hash, mesh->Version());
        // Packs both flags into one value: neither gives 0, cast only 1, receive only 2, both 3.
        hash = Mix(hash, (renderer->castShadows ? 1u : 0u) | (renderer->receiveShadows ? 2u : 0u));
        for (const auto& material : renderer->DrawnMaterials())
            hash = Mix(hash, reinterpret_cast<uintptr_t>(material.get()));
    }
    return hash;
}

bool StaticBatches::Refresh() {
    const uint64_t signature = Signature();
    // built_ is tested as well because the hash alone cannot tell that nothing has been built yet
    // or that Clear() emptied the list.
    if (built_ && signature == signature_) return false;
    signature_ = signature;
    built_ = true;
    Rebuild();
    return true;
}

// Leaves signature_ as it is; resetting built_ is enough to make the next Refresh() rebuild even
// when no renderer has changed.
void StaticBatches::Clear() {
    batches_.clear();
    built_ = false;
}

namespace {

// One batch under construction: world-space vertices of its triangles.
struct BatchBuild {
    std::shared_ptr<Material> material;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Color> colors;
    std::vector<Vector2> uv;
    std::vector<int> triangles;
    bool anyColors = false;
    int sourceCount = 0;
    // Keeps sourceCount from counting a renderer twice when it lists the same material more than
    // once. Renderers are handled one after another, so remembering the last one is enough.
    const MeshRenderer* lastSource = nullptr;
};

// Sorting by cell first makes the triangles of a cell adjacent; firstIndex breaks ties, so they
// keep the mesh's order within the cell.
struct TriangleCell {
    int x;
    int z;
    size_t firstIndex;  // of the triangle's first corner
    bool operator<(const TriangleCell& o) const {
        return std::tie(x, z, firstIndex) < std::tie(o.x, o.z, o.firstIndex);
    }
};

// Rounds down rather than towards zero: -1 m gives cell -1 and +1 m gives cell 0. A plain cast
// would put both in cell 0 and make that cell twice as wide.
int CellOf(float coordinate) {
    return static_cast<int>(std::floor(coordinate / StaticBatches::kCellSize));
}

}  // namespace

void StaticBatches::Rebuild() {
    batches_.clear();
    std::map<GroupKey, BatchBuild> groups;
    std::vector<Vector3> world;
    std::vector<Vector3> worldNormals;
    std::vector<TriangleCell> byCell;
    std::vector<int> remap;
    for (const MeshRenderer* renderer : MeshRenderer::All()) {
        if (!Batchable(*renderer)) continue;
        const Mesh& mesh = *renderer->Filter()->GetMesh();
        const Matrix4x4& model = renderer->GetNode().LocalToWorld();
        // Normals go through the inverse transpose, so non-uniform scale keeps them perpendicular.
        const Matrix4x4 normalMatrix = Matrix4x4::Transpose(Matrix4x4::Inverse(model));
        const auto count = static_cast<size_t>(mesh.VertexCount());
        world.resize(count);
        worldNormals.resize(count);
        for (size_t i = 0; i < count; ++i) {
            world[i] = model.MultiplyPoint3x4(mesh.Vertices()[i]);
            // Vertices beyond the end of the normal list get an upward normal, so the batch has
            // one normal for each vertex.
            worldNormals[i] = i < mesh.Normals().size()
                                  ? Vector3::Normalize(normalMatrix.MultiplyVector(mesh.Normals()[i]))
                                  : Vector3::up;
        }
        // A large mesh (a whole track's barriers) is cut along the cells by each triangle's centre,
        // so that views cull the parts they do not see: triangles sorted by cell, then one run per cell.
        const auto& source = mesh.Triangles();
        byCell.clear();
        // One or two leftover indices are ignored: with 7 indices, t takes 0 and 3 and stops at 6.
        // Adding to t instead of subtracting from the size avoids unsigned wrap-around on a short
        // list.
        for (size_t t = 0; t + 2 < source.size(); t += 3) {
            const Vector3 centre =
                (world[static_cast<size_t>(source[t])] + world[static_cast<size_t>(source[t + 1])] +
                 world[static_cast<size_t>(source[t + 2])]) /
                3.0f;
            byCell.push_back({CellOf(centre.x), CellOf(centre.z), t});
        }
        std::sort(byCell.begin(), byCell.end());
        // A mirroring scale turns the winding over; swap two corners to keep faces outward.
        const bool mirrored = model.Determinant() < 0.0f;
        const bool hasColors = !mesh.Colors().empty();

        // Appends the triangles byCell[begin..end) to the group of MATERIAL. The range must not be
        // empty and must lie in a single cell, as the key is taken from its first entry.
        auto addRun = [&](const std::shared_ptr<Material>& material, size_t begin, size_t end) {
            const TriangleCell& cell = byCell[begin];
            BatchBuild& build =
                groups[{material.get(), renderer->castShadows, renderer->receiveShadows, cell.x, cell.z}];
            build.material = material;
            if (build.lastSource != renderer) {
                build.lastSource = renderer;
                ++build.sourceCount;
            }
            // Colours are kept (white where a mesh has none) and dropped at the end if no source had any.
            build.anyColors |= hasColors;
            // Maps the mesh's vertex numbers to the group's, with -1 for not copied yet. It starts
            // afresh for each run because the numbers are valid in one group only. A quad of 4
            // vertices and 6 indices adds 4 vertices if both triangles share a cell, and 6 if they
            // do not.
            remap.assign(count, -1);
            for (size_t i = begin; i < end; ++i) {
                const size_t t = byCell[i].firstIndex;
                const size_t corners[3] = {t, mirrored ? t + 2 : t + 1, mirrored ? t + 1 : t + 2};
                for (const size_t corner : corners) {
                    const auto v = static_cast<size_t>(source[corner]);
                    if (remap[v] < 0) {
                        remap[v] = static_cast<int>(build.vertices.size());
                        build.vertices.push_back(world[v]);
                        build.normals.push_back(worldNormals[v]);
                        build.colors.push_back(v < mesh.Colors().size() ? mesh.Colors()[v] : Color::white);
                        build.uv.push_back(v < mesh.UV().size() ? mesh.UV()[v] : Vector2::zero);
                    }
                    build.triangles.push_back(remap[v]);
                }
            }
        };
        for (size_t begin = 0; begin < byCell.size();) {
            size_t end = begin + 1;
            while (end < byCell.size() && byCell[end].x == byCell[begin].x &&
                   byCell[end].z == byCell[begin].z)
                ++end;
            // Without materials the renderer is still drawn (in the missing-material colour).
            if (renderer->DrawnMaterials().empty()) addRun(nullptr, begin, end);
            // Each material receives the whole run, so a renderer with two different materials
            // puts its triangles into two groups.
            for (const auto& material : renderer->DrawnMaterials()) addRun(material, begin, end);
            begin = end;
        }
    }

    for (auto& [key, build] : groups) {
        StaticBatch batch;
        batch.mesh = std::make_shared<Mesh>("static batch");
        batch.mesh->SetVertices(build.vertices);
        batch.mesh->SetNormals(build.normals);
        if (build.anyColors) batch.mesh->SetColors(build.colors);
        batch.mesh->SetUV(build.uv);
        batch.mesh->SetTriangles(build.triangles);
        batch.material = build.material;
        batch.castShadows = key.castShadows;
        batch.receiveShadows = key.receiveShadows;
        // The vertices are already in world space, so these bounds need no node transform.
        batch.bounds = batch.mesh->GetBounds();
        batch.sourceCount = build.sourceCount;
        batches_.push_back(std::move(batch));
    }
}

}  // namespace vtr::detail
