/*
 * Turns a capsule's centre, radius, height and axis into one of Bullet's three capsule shapes,
 * plus offset, volume and unit inertia. Setters keep the raw values and mark the shape as changed;
 * signs and limits are dealt with in BuildShape.
 */
#include "platform/physics/capsule_collider.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/detail/physics_scene.h"

namespace vtr {

constexpr float kMinRadius = 1e-4f;

void CapsuleCollider::Fields(FieldVisitor& f) {
    Collider::Fields(f);
    f("center", center_);
    f("radius", radius_);
    f("height", height_);
    f("direction", direction_);
}

void CapsuleCollider::SetCenter(const Vector3& center) {
    center_ = center;
    MarkShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    MarkShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    MarkShapeChanged();
}

void CapsuleCollider::SetDirection(CapsuleDirection direction) {
    direction_ = direction;
    MarkShapeChanged();
}

void CapsuleCollider::BuildShape(detail::ShapeBuild& build) const {
    const Vector3 scale{std::fabs(build.scale.x), std::fabs(build.scale.y), std::fabs(build.scale.z)};
    // Relies on the enumerators being declared in the order X, Y, Z, numbered from 0.
    const int axis = static_cast<int>(direction_);
    // The radius follows the larger of the two scales across the axis, the height the one along it.
    const float along = axis == 0 ? scale.x : (axis == 1 ? scale.y : scale.z);
    const float across = axis == 0 ? std::max(scale.y, scale.z)
                                   : (axis == 1 ? std::max(scale.x, scale.z) : std::max(scale.x, scale.y));
    const float radius = std::max(std::fabs(radius_) * across, kMinRadius);
    // Needs the final radius, since the caps alone take up 2 × radius. For radius 0.5, height 2,
    // the Y axis and scale (1, 2, 3): radius 1.5, height 4, cylinder 1.
    const float height = std::max(std::fabs(height_) * along, 2.0f * radius);
    // Bullet wants the length between the cap centres, not the full height; 0 here makes a sphere.
    const float cylinder = height - 2.0f * radius;
    if (axis == 0) {
        build.shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
    } else if (axis == 1) {
        build.shape = std::make_unique<btCapsuleShape>(radius, cylinder);
    } else {
        build.shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
    }
    build.offset = Vector3::Scale(center_, build.scale);
    // Volume and inertia take the full height, caps included, unlike the shape constructors above.
    build.volume = detail::CapsuleVolume(radius, height);
    build.unitInertia = detail::CapsuleUnitInertia(radius, height, axis);
}

VTR_COMPONENT(CapsuleCollider);

}  // namespace vtr
