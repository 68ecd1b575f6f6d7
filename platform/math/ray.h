#pragma once

#include "platform/math/vector3.h"

namespace vtr {

// A half-line from origin along direction (stored unit length; a zero direction stays zero). Used for
// ray casts and for picking through a camera.
struct Ray {
    Vector3 origin;
    Vector3 direction;

    constexpr Ray() = default;
    Ray(Vector3 origin_, Vector3 direction_) : origin(origin_), direction(Vector3::Normalize(direction_)) {}

    // The point distance metres along the ray.
    constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace vtr
