/*
 * Builds a Bullet heightfield from a square grid of height samples, converting them to metres and
 * moving the field so that its corner, not its middle, lies at the node. Replacing the terrain
 * data marks the shape changed.
 */
#include "platform/physics/terrain_collider.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>

#include "platform/base/log.h"
#include "platform/core/object.h"
#include "platform/physics/detail/bullet_math.h"
#include "platform/physics/detail/physics_scene.h"

namespace vtr {

void TerrainCollider::Fields(FieldVisitor& f) {
    Collider::Fields(f);
    f("terrainData", terrainData_);
}

void TerrainCollider::SetTerrainData(std::shared_ptr<TerrainData> data) {
    terrainData_ = std::move(data);
    MarkShapeChanged();
}

void TerrainCollider::BuildShape(detail::ShapeBuild& build) const {
    build.movable = false;
    const int resolution = terrainData_ != nullptr ? terrainData_->HeightResolution() : 0;
    const size_t samples = static_cast<size_t>(resolution) * static_cast<size_t>(resolution);
    // Missing data gives resolution 0, so the first test also keeps the null pointer from being
    // followed. Returning here leaves build.shape unset.
    if (resolution < 2 || terrainData_->Heights().size() != samples) {
        Log::Warning("TerrainCollider on \"" + GetObject().Name() +
                     "\" has no height grid and takes no part");
        return;
    }
    const Vector3 scale{std::fabs(build.scale.x), std::fabs(build.scale.y), std::fabs(build.scale.z)};
    const Vector3 size = Vector3::Scale(terrainData_->Size(), scale);
    // Heights in metres, in the grid's own order (x fastest), which is also Bullet's.
    build.floats.reserve(samples);
    float low = 0.0f;
    float high = 0.0f;
    for (float sample : terrainData_->Heights()) {
        const float height = sample * size.y;
        build.floats.push_back(height);
        // The first sample seeds both bounds, so heights of 5 to 9 m give low 5, not 0. This
        // relies on build.floats starting empty.
        low = build.floats.size() == 1 ? height : std::min(low, height);
        high = build.floats.size() == 1 ? height : std::max(high, height);
    }
    // Bullet keeps the pointer and does not copy the heights, so build.floats must outlive the
    // shape without reallocating.
    auto shape = std::make_unique<btHeightfieldTerrainShape>(resolution, resolution, build.floats.data(), low,
                                                             high, 1, false);
    // Samples sit on cell corners: 5 across 100 m make 4 cells of 25 m. Heights are already
    // scaled, hence 1 for y.
    const float cells = static_cast<float>(resolution - 1);
    shape->setLocalScaling(btVector3(size.x / cells, 1.0f, size.z / cells));
    build.shape = std::move(shape);
    // Bullet centres the field on its bounding box; our grid starts at the node.
    build.offset = Vector3(size.x * 0.5f, (low + high) * 0.5f, size.z * 0.5f);
}

VTR_COMPONENT(TerrainCollider);

}  // namespace vtr
