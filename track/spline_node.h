#pragma once
// One timed node of a spline: where the curve passes at which time, and how the segment that
// starts here eases in and out.

#include "platform/math/quaternion.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

namespace vtr {

struct SplineNode {
    Vector3 Point;   // world position, metres
    Quaternion Rot;  // orientation
    float Time = 0;  // seconds at which the curve passes the node; grows from node to node
    // Easing of the segment that starts here, as fractions 0..1 of the segment: x = end of the
    // ease-in, y = start of the ease-out. (0, 1) is no easing.
    Vector2 EaseIO{0.0f, 1.0f};

    SplineNode(const Vector3& p, const Quaternion& q, float t, const Vector2& io)
        : Point(p), Rot(q), Time(t), EaseIO(io) {}
    SplineNode(const SplineNode& other) = default;
    SplineNode& operator=(const SplineNode& other) = default;
};

}  // namespace vtr
