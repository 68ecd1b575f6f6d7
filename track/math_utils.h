#pragma once
// The easing function and quaternion helpers of the spline interpolator. Quaternions are
// (x, y, z, w) and multiply with the Hamilton product; the small tolerances below are compared in
// double precision.

#include "platform/math/quaternion.h"

namespace vtr {

struct MathUtils {
    // Eases a segment fraction t (0..1): the curve speeds up until k1, runs at constant speed
    // until k2 and slows down after it (k1 = 0 and k2 = 1: no easing, the result is t). Without
    // an ease-in (k1 ≤ 0) or an ease-out (k2 ≥ 1) that part adds nothing, so the ends stay
    // finite: Ease(1, 0, 1) = 1.
    static float Ease(float t, float k1, float k2);

    static float GetQuatLength(const Quaternion& q);
    // (−x, −y, −z, w).
    static Quaternion GetQuatConjugate(const Quaternion& q);
    // The logarithm of a unit quaternion: w = 0 and the vector part scaled by θ / sin θ, θ = acos w.
    static Quaternion GetQuatLog(const Quaternion& q);
    // The exponential of a pure quaternion: w = cos a and the vector part scaled by sin a / a,
    // a = its length.
    static Quaternion GetQuatExp(const Quaternion& q);
    // Spherical interpolation from p (t = 0) to q (t = 1), without taking the shorter arc. For
    // opposite rotations it turns through a rotation perpendicular to p, and the result stays a
    // unit quaternion.
    static Quaternion Slerp(const Quaternion& p, const Quaternion& q, float t);
    // Spherical quadrangle interpolation between q0 and q1 with the intermediate rotations a0, a1.
    static Quaternion GetQuatSquad(float t, const Quaternion& q0, const Quaternion& q1, const Quaternion& a0,
                                   const Quaternion& a1);
    // The squad intermediate of q1 between its neighbours q0 and q2.
    static Quaternion GetSquadIntermediate(const Quaternion& q0, const Quaternion& q1, const Quaternion& q2);
};

}  // namespace vtr
