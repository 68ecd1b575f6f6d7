#pragma once
// Conversions between our value types and Bullet's. Used only by the physics layer's .cpp files.
//
// Both sides use the same component formulas (Hamilton quaternions, the usual cross product), so
// vectors and rotations map one to one; the left-handed reading of our axes changes nothing here.

#include <btBulletDynamicsCommon.h>

#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

namespace vtr::detail {

inline btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return Quaternion::Normalize({q.x(), q.y(), q.z(), q.w()});
}

inline btTransform MakeTransform(const Vector3& position, const Quaternion& rotation) {
    return btTransform(ToBt(rotation), ToBt(position));
}

}  // namespace vtr::detail
