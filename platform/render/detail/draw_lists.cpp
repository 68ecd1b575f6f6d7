/*
 * Rebuilds one view's draw lists from three sources: moving mesh renderers, static batches and
 * terrain chunks. Each source is culled against the same frustum, and what survives goes through
 * Add, which chooses the list and raises the counts together. The opaque list is then sorted
 * twice, first to bring the items of a material together and find the nearest of them, then into
 * the final drawing order.
 */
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

// Built on the first call and kept, so its address is stable and the items that lack a material
// sort into one run.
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
    // The whole mesh is counted per call: a renderer with two materials on a 300-index mesh adds
    // 200 triangles and two draw calls.
    counts_.triangles += mesh.IndexCount() / 3;
    counts_.vertices += mesh.VertexCount();
    counts_.drawCalls += 1;
}

void DrawLists::Collect(const Matrix4x4& worldToClip, const Vector3& eye, const StaticBatches& batches,
                        const ViewFilter& filter) {
    opaque_.clear();
    transparent_.clear();
    counts_ = {};
    const bool shadowCastersOnly = filter.shadowCastersOnly;
    const Frustum frustum(worldToClip);
    auto distanceSq = [&eye](const Bounds& box) { return (box.Center() - eye).SqrMagnitude(); };

    for (const MeshRenderer* renderer : MeshRenderer::All()) {
        // Static renderers are left to the batches further down; taking them here too would draw
        // them twice.
        if (renderer->isStatic || !renderer->IsActiveAndEnabled()) continue;
        if (shadowCastersOnly && !renderer->castShadows) continue;
        const MeshFilter* meshFilter = renderer->Filter();
        if (meshFilter == nullptr || !meshFilter->HasMesh()) continue;
        const Mesh& mesh = *meshFilter->GetMesh();
        if (mesh.IndexCount() == 0) continue;
        const Matrix4x4& model = renderer->GetNode().LocalToWorld();
        const Bounds world = TransformBounds(mesh.GetBounds(), model);
        // Squares are compared to spare the roots. A 2 × 2 × 1 box has radius 1.5, squared 2.25;
        // with minRadiusPerDistance 0.01 at 200 m the limit is 2 m, squared 4, so it is left out.
        const float radiusSq = (world.Size() * 0.5f).SqrMagnitude();
        if (radiusSq < filter.minRadius * filter.minRadius) continue;
        const float distSq = distanceSq(world);
        if (radiusSq < filter.minRadiusPerDistance * filter.minRadiusPerDistance * distSq) continue;
        if (!frustum.Intersects(world)) continue;

        DrawItem item;
        // The address of the filter's own pointer, not a copy: the filter must keep its mesh until
        // the list has been drawn.
        item.mesh = &meshFilter->GetMesh();
        item.model = model;
        item.bounds = world;
        item.distanceSq = distSq;
        item.receiveShadows = renderer->receiveShadows;
        const auto& materials = renderer->DrawnMaterials();
        if (materials.empty()) {
            item.material = &MissingMaterial();
            Add(item, mesh, false);
            continue;
        }
        for (const auto& material : materials) {
            item.material = material != nullptr ? material.get() : &MissingMaterial();
            const bool transparent = item.material->IsBlended();
            if (shadowCastersOnly && transparent) continue;
            Add(item, mesh, transparent);
        }
    }

    for (const StaticBatch& batch : batches.Batches()) {
        if (shadowCastersOnly && !batch.castShadows) continue;
        if (!frustum.Intersects(batch.bounds)) continue;
        DrawItem item;
        // Batch bounds are tested untransformed, so they are in world space already, and
        // item.model keeps its default.
        item.mesh = &batch.mesh;
        item.material = batch.material != nullptr ? batch.material.get() : &MissingMaterial();
        item.bounds = batch.bounds;
        item.distanceSq = distanceSq(batch.bounds);
        item.receiveShadows = batch.receiveShadows;
        const bool transparent = item.material->IsBlended();
        if (shadowCastersOnly && transparent) continue;
        Add(item, *batch.mesh, transparent);
    }

    for (Terrain* terrain : Terrain::All()) {
        if (!terrain->IsActiveAndEnabled() || terrain->Data() == nullptr) continue;
        if (shadowCastersOnly && !terrain->castShadows) continue;
        // Only the position is applied: a rotation or scale of the terrain's node does not reach
        // the drawn chunks.
        const Matrix4x4 model = Matrix4x4::Translate(terrain->Position());
        for (const TerrainChunk& chunk : terrain->RenderChunks()) {
            const Bounds world = TransformBounds(chunk.bounds, model);
            if (!frustum.Intersects(world)) continue;
            // The eye clamped into the box is the box's nearest point: eye (0, 5, 0) and a box
            // from (10, 0, −5) to (20, 2, 5) give (10, 2, 0), about 10.4 m away. An eye inside the
            // box gives 0.
            const Vector3 nearest = Vector3::Max(world.min, Vector3::Min(eye, world.max));
            const float distance = (nearest - eye).Magnitude();
            const auto& mesh = chunk.lods[static_cast<size_t>(terrain->LodFor(chunk, distance))];
            if (mesh->IndexCount() == 0) continue;
            DrawItem item;
            item.mesh = &mesh;
            item.terrain = terrain;
            // Decided by distance alone, through the other LodFor overload, and not by the chunk's
            // mesh level chosen above.
            item.terrainBaked = terrain->LodFor(distance) > 0;
            item.terrainSoleLayer = chunk.soleLayer;
            item.model = model;
            item.bounds = world;
            item.distanceSq = distanceSq(world);
            item.material = &MissingMaterial();  // unused: terrains draw with their layers
            Add(item, *mesh, false);
        }
    }

    // Opaque: one run per material, since a change of material or shader costs a software
    // rasteriser more than the hidden pixels it would save. The runs go nearest first (by their
    // nearest item) and so does each run, so that most hidden pixels still fail the depth test
    // before they are shaded. Terrains come last: they lie under the road and most of what stands
    // on them, whose pixels the depth test then spares their costlier layer shading.
    std::sort(opaque_.begin(), opaque_.end(), [](const DrawItem& a, const DrawItem& b) {
        // std::less orders unrelated pointers consistently, which a plain < on them does not
        // promise.
        if (a.material != b.material) return std::less<const Material*>()(a.material, b.material);
        if (a.distanceSq != b.distanceSq) return a.distanceSq < b.distanceSq;
        return std::less<const Mesh*>()(a.mesh->get(), b.mesh->get());
    });
    // Writes the nearest distance of a material's run into its items; the first item has it, as
    // the run is sorted. If A has 4 and 50 and B has 9, the runs get 4 and 9, and the final order
    // is A4, A50, B9.
    for (size_t begin = 0; begin < opaque_.size();) {
        size_t end = begin;
        while (end < opaque_.size() && opaque_[end].material == opaque_[begin].material) {
            opaque_[end].runDistanceSq = opaque_[begin].distanceSq;
            ++end;
        }
        begin = end;
    }
    std::sort(opaque_.begin(), opaque_.end(), [](const DrawItem& a, const DrawItem& b) {
        // The two keys after this one act among terrain chunks alone, since other items hold false
        // and −1 there. Chunks share one material pointer and so one run distance, which leaves
        // their own distance to order them.
        if ((a.terrain != nullptr) != (b.terrain != nullptr)) return b.terrain != nullptr;
        // Terrain chunks in runs of one shader and set of layers, the near, detailed ones first.
        if (a.terrainBaked != b.terrainBaked) return b.terrainBaked;
        if (a.terrainSoleLayer != b.terrainSoleLayer) return a.terrainSoleLayer < b.terrainSoleLayer;
        if (a.runDistanceSq != b.runDistanceSq) return a.runDistanceSq < b.runDistanceSq;
        if (a.material != b.material) return std::less<const Material*>()(a.material, b.material);
        if (a.distanceSq != b.distanceSq) return a.distanceSq < b.distanceSq;
        return std::less<const Mesh*>()(a.mesh->get(), b.mesh->get());
    });
    // Transparent: farthest first, so nearer surfaces blend over farther ones.
    std::sort(transparent_.begin(), transparent_.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.distanceSq > b.distanceSq; });
}

}  // namespace vtr::detail
