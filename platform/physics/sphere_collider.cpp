/*
 * Turns a local centre and radius into a Bullet sphere with its offset, volume and unit inertia;
 * the setters mark the shape changed so that it gets built anew.
 */
#include "platform/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/physics/detail/physics_scene.h"

namespace vtr {

constexpr float kMinRadius = 1e-4f;

void SphereCollider::Fields(FieldVisitor& f) {
    Collider::Fields(f);
    f("center", center_);
    f("radius", radius_);
}

void SphereCollider::SetCenter(const Vector3& center) {
    center_ = center;
    MarkShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    MarkShapeChanged();
}

void SphereCollider::BuildShape(detail::ShapeBuild& build) const {
    // A sphere cannot stretch per axis, so the largest magnitude counts: radius 0.5 at scale (1,
    // -3, 2) becomes 1.5.
    const float scale =
        std::max({std::fabs(build.scale.x), std::fabs(build.scale.y), std::fabs(build.scale.z)});
    const float radius = std::max(std::fabs(radius_) * scale, kMinRadius);
    build.shape = std::make_unique<btSphereShape>(radius);
    // The centre keeps the scale's signs, so mirroring a node moves the sphere across.
    build.offset = Vector3::Scale(center_, build.scale);
    build.volume = 4.0f / 3.0f * std::numbers::pi_v<float> * radius * radius * radius;
    build.unitInertia = detail::SphereUnitInertia(radius);
}

VTR_COMPONENT(SphereCollider);

}  // namespace vtr
