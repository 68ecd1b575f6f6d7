#pragma once

#include <cmath>
#include <optional>

#include "platform/math/ray.h"
#include "platform/math/vector3.h"

namespace vtr {

// The points p with Dot(normal, p) + distance = 0; normal is unit length and points to the positive side.
struct Plane {
    Vector3 normal = Vector3::up;
    float distance = 0.0f;

    constexpr Plane() = default;
    // Through point, facing normal (any length; a zero normal leaves a plane that contains everything).
    Plane(Vector3 normal_, Vector3 point)
        : normal(Vector3::Normalize(normal_)), distance(-Vector3::Dot(normal, point)) {}

    // Signed: positive on the side the normal points to, metres when the normal is unit length.
    constexpr float GetDistanceToPoint(Vector3 p) const { return Vector3::Dot(normal, p) + distance; }
    constexpr bool GetSide(Vector3 p) const { return GetDistanceToPoint(p) > 0.0f; }
    constexpr Vector3 ClosestPointOnPlane(Vector3 p) const { return p - normal * GetDistanceToPoint(p); }

    // Distance along the ray to where it crosses the plane; nullopt when the ray runs parallel to the
    // plane or the crossing lies behind the origin.
    std::optional<float> Raycast(const Ray& ray) const {
        const float along = Vector3::Dot(ray.direction, normal);
        if (std::fabs(along) < 1e-6f) return std::nullopt;
        const float enter = -GetDistanceToPoint(ray.origin) / along;
        if (!(enter >= 0.0f)) return std::nullopt;
        return enter;
    }
};

}  // namespace vtr
