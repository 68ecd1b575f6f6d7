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

uint64_t Mix(uint64_t hash, uint64_t value) {
    // FNV-1a over the value's bytes: cheap, and any change of a member's state changes it.
    for (int i = 0; i < 8; ++i) {
        hash ^= (value >> (i * 8)) & 0xFFu;
        hash *= 1099511628211ull;
    }
    return hash;
}

bool Batchable(const MeshRenderer& renderer) {
    if (!renderer.isStatic || !renderer.IsActiveAndEnabled()) return false;
    const MeshFilter* filter = renderer.Filter();
    return filter != nullptr && filter->HasMesh() && filter->GetMesh()->IndexCount() > 0;
}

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

struct Group {
    std::shared_ptr<Material> material;
    std::vector<const MeshRenderer*> members;
};

}  // namespace

uint64_t StaticBatches::Signature() const {
    uint64_t hash = 1469598103934665603ull;
    for (const MeshRenderer* renderer : MeshRenderer::All()) {
        if (!Batchable(*renderer)) continue;
        const auto& mesh = renderer->Filter()->GetMesh();
        hash = Mix(hash, reinterpret_cast<uintptr_t>(renderer));
        hash = Mix(hash, reinterpret_cast<uintptr_t>(mesh.get()));
        hash = Mix(hash, mesh->Version());
        hash = Mix(hash, (renderer->castShadows ? 1u : 0u) | (renderer->receiveShadows ? 2u : 0u));
        for (const auto& material : renderer->DrawnMaterials())
            hash = Mix(hash, reinterpret_cast<uintptr_t>(material.get()));
    }
    return hash;
}

bool StaticBatches::Refresh() {
    const uint64_t signature = Signature();
    if (built_ && signature == signature_) return false;
    signature_ = signature;
    built_ = true;
    Rebuild();
    return true;
}

void StaticBatches::Clear() {
    batches_.clear();
    built_ = false;
}

void StaticBatches::Rebuild() {
    batches_.clear();
    std::map<GroupKey, Group> groups;
    for (const MeshRenderer* renderer : MeshRenderer::All()) {
        if (!Batchable(*renderer)) continue;
        const Mesh& mesh = *renderer->Filter()->GetMesh();
        const Bounds world = TransformBounds(mesh.GetBounds(), renderer->GetNode().LocalToWorld());
        const int cellX = static_cast<int>(std::floor(world.Center().x / kCellSize));
        const int cellZ = static_cast<int>(std::floor(world.Center().z / kCellSize));
        auto addTo = [&](const std::shared_ptr<Material>& material) {
            Group& group =
                groups[{material.get(), renderer->castShadows, renderer->receiveShadows, cellX, cellZ}];
            group.material = material;
            group.members.push_back(renderer);
        };
        // Without materials the renderer is still drawn (in the missing-material colour).
        if (renderer->DrawnMaterials().empty()) addTo(nullptr);
        for (const auto& material : renderer->DrawnMaterials()) addTo(material);
    }

    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Color> colors;
    std::vector<Vector2> uv;
    std::vector<int> triangles;
    for (auto& [key, group] : groups) {
        vertices.clear();
        normals.clear();
        colors.clear();
        uv.clear();
        triangles.clear();
        bool anyColors = false;
        for (const MeshRenderer* member : group.members)
            anyColors |= !member->Filter()->GetMesh()->Colors().empty();
        for (const MeshRenderer* member : group.members) {
            const Mesh& mesh = *member->Filter()->GetMesh();
            const Matrix4x4& model = member->GetNode().LocalToWorld();
            // Normals go through the inverse transpose, so non-uniform scale keeps them perpendicular.
            const Matrix4x4 normalMatrix = Matrix4x4::Transpose(Matrix4x4::Inverse(model));
            const int base = static_cast<int>(vertices.size());
            const auto count = static_cast<size_t>(mesh.VertexCount());
            for (size_t i = 0; i < count; ++i) {
                vertices.push_back(model.MultiplyPoint3x4(mesh.Vertices()[i]));
                normals.push_back(i < mesh.Normals().size()
                                      ? Vector3::Normalize(normalMatrix.MultiplyVector(mesh.Normals()[i]))
                                      : Vector3::up);
                if (anyColors) colors.push_back(i < mesh.Colors().size() ? mesh.Colors()[i] : Color::white);
                uv.push_back(i < mesh.UV().size() ? mesh.UV()[i] : Vector2::zero);
            }
            // A mirroring scale turns the winding over; swap two corners to keep faces outward.
            const bool mirrored = model.Determinant() < 0.0f;
            const auto& source = mesh.Triangles();
            for (size_t t = 0; t + 2 < source.size(); t += 3) {
                triangles.push_back(base + source[t]);
                triangles.push_back(base + source[mirrored ? t + 2 : t + 1]);
                triangles.push_back(base + source[mirrored ? t + 1 : t + 2]);
            }
        }
        StaticBatch batch;
        batch.mesh = std::make_shared<Mesh>("static batch");
        batch.mesh->SetVertices(vertices);
        batch.mesh->SetNormals(normals);
        if (anyColors) batch.mesh->SetColors(colors);
        batch.mesh->SetUV(uv);
        batch.mesh->SetTriangles(triangles);
        batch.material = group.material;
        batch.castShadows = key.castShadows;
        batch.receiveShadows = key.receiveShadows;
        batch.bounds = batch.mesh->GetBounds();
        batch.sourceCount = static_cast<int>(group.members.size());
        batches_.push_back(std::move(batch));
    }
}

}  // namespace vtr::detail
