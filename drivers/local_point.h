#pragma once
// A world point in a node's own frame. Cars and their marker children are unscaled: the offset
// from the node turned back by its rotation (the conjugate of a unit quaternion) is then the
// inverse matrix's result, without working out a fresh 4×4 inverse each step the car moved.

#include "platform/core/node.h"
#include "platform/math/vector3.h"

namespace vtr {

inline Vector3 LocalPointOf(const Node& node, const Vector3& world) {
    if (node.LossyScale() != Vector3::one) return node.InverseTransformPoint(world);
    return node.InverseTransformDirection(world - node.Position());
}

}  // namespace vtr
