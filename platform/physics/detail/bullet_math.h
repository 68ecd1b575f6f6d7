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

// The box in a frame's own axes (TOLOCAL: world to that frame) that holds the world box [MIN, MAX]:
// its centre taken into the frame, its half extents spread over the frame's axes.
inline void LocalBox(const btTransform& toLocal, const btVector3& min, const btVector3& max,
                     btVector3& localMin, btVector3& localMax) {
    const btVector3 centre = toLocal * ((min + max) * 0.5f);
    const btVector3 half = (max - min) * 0.5f;
    const btMatrix3x3& basis = toLocal.getBasis();
    const btVector3 extent(basis[0].absolute().dot(half), basis[1].absolute().dot(half),
                           basis[2].absolute().dot(half));
    localMin = centre - extent;
    localMax = centre + extent;
}

}  // namespace vtr::detail
