/*
 * Turns a box's centre and size into a Bullet box shape with its offset, volume and unit inertia.
 * The setters store values unchanged and mark the shape as changed; BuildShape applies the scale
 * and the limits.
 */
#include "platform/physics/box_collider.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/detail/bullet_math.h"
#include "platform/physics/detail/physics_scene.h"

namespace vtr {

// Bullet's default margin of 0.04 m lies inside the box; thin boxes get a smaller one.
constexpr float kBoxMargin = 0.04f;
// Keeps a flat or zero-sized box from having zero thickness and volume.
constexpr float kMinHalfExtent = 1e-4f;

void BoxCollider::Fields(FieldVisitor& f) {
    Collider::Fields(f);
    f("center", center_);
    f("size", size_);
}

void BoxCollider::SetCenter(const Vector3& center) {
    center_ = center;
    MarkShapeChanged();
}

void BoxCollider::SetSize(const Vector3& size) {
    size_ = size;
    MarkShapeChanged();
}

void BoxCollider::BuildShape(detail::ShapeBuild& build) const {
    const Vector3 size = Vector3::Scale(size_, build.scale);
    // fabs lets a negative size or a mirrored scale still give positive extents.
    const Vector3 half{std::max(std::fabs(size.x) * 0.5f, kMinHalfExtent),
                       std::max(std::fabs(size.y) * 0.5f, kMinHalfExtent),
                       std::max(std::fabs(size.z) * 0.5f, kMinHalfExtent)};
    auto shape = std::make_unique<btBoxShape>(detail::ToBt(half));
    // A half extent of 0.05 gives a margin of 0.01; from 0.2 upwards the 0.04 cap applies.
    shape->setMargin(std::min(kBoxMargin, 0.2f * std::min({half.x, half.y, half.z})));
    build.shape = std::move(shape);
    // Uses the signed scale, so mirroring the node moves the centre to the other side.
    build.offset = Vector3::Scale(center_, build.scale);
    const Vector3 full = half * 2.0f;
    build.volume = full.x * full.y * full.z;
    build.unitInertia = detail::BoxUnitInertia(full);
}

VTR_COMPONENT(BoxCollider);

}  // namespace vtr
