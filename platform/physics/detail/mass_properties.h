#pragma once
// Mass properties of a rigid body built from its colliders: each solid collider is a uniform
// solid whose share of the body's mass is its share of the total volume. The inertia tensor is
// summed about the common centroid with the parallel-axis term (Bullet's own compound inertia
// uses the bounding box and drops that term), then reduced to its diagonal in the body's axes.

#include <span>

#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

namespace vtr::detail {

// One solid: its volume (m³), its inertia per kilogram about its own centroid along its own axes
// (m²), and its centroid pose in the body node's frame (metres, node axes).
struct MassPart {
    float volume = 0.0f;
    Vector3 unitInertia;
    Vector3 centroid;
    Quaternion rotation;
};

struct MassProperties {
    Vector3 centroid;     // volume-weighted centroid in the body node's frame, metres
    Vector3 unitInertia;  // diagonal of the tensor about CENTROID per kilogram, m²
};

// With no parts (a body without solid colliders) the body behaves as a solid sphere of 0.5 m
// radius centred on its node.
MassProperties CombineMassParts(std::span<const MassPart> parts);

// Inertia per kilogram about the centroid, along the shape's own axes.
Vector3 BoxUnitInertia(const Vector3& size);
Vector3 SphereUnitInertia(float radius);
// AXIS is 0, 1 or 2 (x, y, z); HEIGHT is the full length including both caps.
Vector3 CapsuleUnitInertia(float radius, float height, int axis);
float CapsuleVolume(float radius, float height);

}  // namespace vtr::detail
