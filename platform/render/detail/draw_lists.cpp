#include "platform/render/detail/draw_lists.h"

#include <algorithm>
#include <functional>

#include "platform/core/node.h"
#include "platform/render/detail/frustum.h"
#include "platform/render/detail/static_batches.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/render/terrain.h"

namespace vtr::detail {

const Material& DrawLists::MissingMaterial() {
    static const Material material = [] {
        Material m(&Shader::Of(ShaderKind::Unlit));
        m.SetName("missing material");
        m.SetColor(Color::magenta);
        return m;
    }();
    return material;
}

void DrawLists::Add(const DrawItem& item, const Mesh& mesh, bool transparent) {
    (transparent ? transparent_ : opaque_).push_back(item);
    counts_.triangles += mesh.IndexCount() / 3;
    counts_.vertices += mesh.VertexCount();
    counts_.drawCalls += 1;
}

void DrawLists::Collect(const Matrix4x4& worldToClip, const Vector3& eye, const StaticBatches& batches,
                        bool shadowCastersOnly) {
    opaque_.clear();
    transparent_.clear();
    counts_ = {};
    const Frustum frustum(worldToClip);
    auto distanceSq = [&eye](const Bounds& box) { return (box.Center() - eye).SqrMagnitude(); };

    for (const MeshRenderer* renderer : MeshRenderer::All()) {
        if (renderer->isStatic || !renderer->IsActiveAndEnabled()) continue;
        if (shadowCastersOnly && !renderer->castShadows) continue;
        const MeshFilter* filter = renderer->Filter();
        if (filter == nullptr || !filter->HasMesh()) continue;
        const Mesh& mesh = *filter->GetMesh();
        if (mesh.IndexCount() == 0) continue;
        const Matrix4x4& model = renderer->GetNode().LocalToWorld();
        const Bounds world = TransformBounds(mesh.GetBounds(), model);
        if (!frustum.Intersects(world)) continue;

        DrawItem item;
        item.mesh = &filter->GetMesh();
        item.model = model;
        item.distanceSq = distanceSq(world);
        item.receiveShadows = renderer->receiveShadows;
        const auto& materials = renderer->DrawnMaterials();
        if (materials.empty()) {
            item.material = &MissingMaterial();
            Add(item, mesh, false);
            continue;
        }
        for (const auto& material : materials) {
            item.material = material != nullptr ? material.get() : &MissingMaterial();
            const bool transparent = item.material->GetShader().IsTransparent();
            if (shadowCastersOnly && transparent) continue;
            Add(item, mesh, transparent);
        }
    }

    for (const StaticBatch& batch : batches.Batches()) {
        if (shadowCastersOnly && !batch.castShadows) continue;
        if (!frustum.Intersects(batch.bounds)) continue;
        DrawItem item;
        item.mesh = &batch.mesh;
        item.material = batch.material != nullptr ? batch.material.get() : &MissingMaterial();
        item.distanceSq = distanceSq(batch.bounds);
        item.receiveShadows = batch.receiveShadows;
        const bool transparent = item.material->GetShader().IsTransparent();
        if (shadowCastersOnly && transparent) continue;
        Add(item, *batch.mesh, transparent);
    }

    for (Terrain* terrain : Terrain::All()) {
        if (!terrain->IsActiveAndEnabled() || terrain->Data() == nullptr) continue;
        if (shadowCastersOnly && !terrain->castShadows) continue;
        const Matrix4x4 model = Matrix4x4::Translate(terrain->Position());
        for (const TerrainChunk& chunk : terrain->RenderChunks()) {
            const Bounds world = TransformBounds(chunk.bounds, model);
            if (!frustum.Intersects(world)) continue;
            const Vector3 nearest = Vector3::Max(world.min, Vector3::Min(eye, world.max));
            const auto& mesh = chunk.lods[static_cast<size_t>(terrain->LodFor((nearest - eye).Magnitude()))];
            if (mesh->IndexCount() == 0) continue;
            DrawItem item;
            item.mesh = &mesh;
            item.terrain = terrain;
            item.model = model;
            item.distanceSq = distanceSq(world);
            item.material = &MissingMaterial();  // unused: terrains draw with their layers
            Add(item, *mesh, false);
        }
    }

    // Opaque: by shader, then material, then mesh, so that state changes are few. Terrains come
    // last: they lie under the road and most of what stands on them, whose pixels the depth test
    // then spares their costlier layer shading.
    std::sort(opaque_.begin(), opaque_.end(), [](const DrawItem& a, const DrawItem& b) {
        constexpr int kTerrainKind = 1 << 20;
        const auto kindA =
            a.terrain != nullptr ? kTerrainKind : static_cast<int>(a.material->GetShader().Kind());
        const auto kindB =
            b.terrain != nullptr ? kTerrainKind : static_cast<int>(b.material->GetShader().Kind());
        if (kindA != kindB) return kindA < kindB;
        if (a.material != b.material) return std::less<const Material*>()(a.material, b.material);
        return std::less<const Mesh*>()(a.mesh->get(), b.mesh->get());
    });
    // Transparent: farthest first, so nearer surfaces blend over farther ones.
    std::sort(transparent_.begin(), transparent_.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.distanceSq > b.distanceSq; });
}

}  // namespace vtr::detail
