/*
 * Supplies the timing curve and the rotation blending for splines. Ease turns a linear fraction
 * into one with soft ends. For rotations, the logarithm and exponential build an intermediate at
 * each node, and the squad then blends three Slerp calls around those intermediates. The functions
 * keep no state, and the rotation helpers other than the length expect unit quaternions.
 */
#include "track/math_utils.h"

#include <cmath>

namespace vtr {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kTwoOverPi = 0.63661975f;
constexpr float kHalfPi = 1.5707964f;

Quaternion Scaled(const Quaternion& q, float s) {
    return {q.x * s, q.y * s, q.z * s, q.w * s};
}

Quaternion Sum(const Quaternion& a, const Quaternion& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}

}  // namespace

float MathUtils::Ease(float t, float k1, float k2) {
    // The distance covered by t = 1 when the middle part runs at speed 1; dividing by it makes the
    // curve end at 1. With k1 = 0.25 and k2 = 0.75, f is about 0.818, and t = 0.5 gives s = 0.409,
    // so the result is 0.5.
    const float f = 2.0f * k1 / kPi + k2 - k1 + 2.0f * (1.0f - k2) / kPi;
    float s;
    if (t < k1) {
        // A sine arc from −π/2 to 0, whose slope reaches 1 at k1 and so meets the straight part
        // without a jump in speed.
        s = k1 > 0.0f ? k1 * kTwoOverPi * (std::sin((t / k1) * kPi * 0.5f - kHalfPi) + 1.0f) : 0.0f;
    } else if (t < k2) {
        s = 2.0f * k1 / kPi + t - k1;
    } else {
        const float easeOut =
            k2 < 1.0f ? (1.0f - k2) * kTwoOverPi * std::sin(((t - k2) / (1.0f - k2)) * kPi * 0.5f) : 0.0f;
        s = 2.0f * k1 / kPi + k2 - k1 + easeOut;
    }
    return s / f;
}

float MathUtils::GetQuatLength(const Quaternion& q) {
    return std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
}

Quaternion MathUtils::GetQuatConjugate(const Quaternion& q) {
    return {-q.x, -q.y, -q.z, q.w};
}

Quaternion MathUtils::GetQuatLog(const Quaternion& q) {
    Quaternion result = q;
    result.w = 0.0f;
    // Rounding can push w to 1 or past it, where acos would yield zero or NaN; the vector part is
    // then left unscaled.
    if (std::fabs(q.w) < 1.0f) {
        const float theta = std::acos(q.w);
        const float sinTheta = std::sin(theta);
        if (std::fabs(static_cast<double>(sinTheta)) > 0.0001) {
            const float coefficient = theta / sinTheta;
            result.x = q.x * coefficient;
            result.y = q.y * coefficient;
            result.z = q.z * coefficient;
        }
    }
    return result;
}

Quaternion MathUtils::GetQuatExp(const Quaternion& q) {
    Quaternion result = q;
    const float a = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
    const float sinA = std::sin(a);
    result.w = std::cos(a);
    // Also covers a = 0, where the quotient would be 0 / 0.
    if (std::fabs(static_cast<double>(sinA)) > 0.0001) {
        const float coefficient = sinA / a;
        result.x = q.x * coefficient;
        result.y = q.y * coefficient;
        result.z = q.z * coefficient;
    }
    return result;
}

Quaternion MathUtils::Slerp(const Quaternion& p, const Quaternion& q, float t) {
    const float c = Quaternion::Dot(p, q);
    const double cosine = c;
    if (1.0 + cosine > 0.00001) {
        float w0;
        float w1;
        // For nearly equal inputs sin ω approaches zero, so plain linear weights replace the
        // division. A dot product rounded above 1 lands there too and never reaches acos.
        if (1.0 - cosine > 0.00001) {
            const float omega = std::acos(c);
            const float sinOmega = std::sin(omega);
            w0 = std::sin((1.0f - t) * omega) / sinOmega;
            w1 = std::sin(t * omega) / sinOmega;
        } else {
            w0 = 1.0f - t;
            w1 = t;
        }
        return Sum(Scaled(p, w0), Scaled(q, w1));
    }
    // Opposite rotations: turn through (−p.y, p.x, −p.w, p.z), which is perpendicular to p, so the
    // weights sin and cos of the same angle keep the result at unit length.
    const float w0 = std::sin((1.0f - t) * kPi * 0.5f);
    const float w1 = std::sin(t * kPi * 0.5f);
    return {w0 * p.x - w1 * p.y, w0 * p.y + w1 * p.x, w0 * p.z - w1 * p.w, w0 * p.w + w1 * p.z};
}

Quaternion MathUtils::GetQuatSquad(float t, const Quaternion& q0, const Quaternion& q1, const Quaternion& a0,
                                   const Quaternion& a1) {
    // The outer weight is 0 at both ends and peaks at 0.5 for t = 0.5, so the curve passes through
    // q0 and q1 and only leans towards a0 and a1 in between.
    return Slerp(Slerp(q0, q1, t), Slerp(a0, a1, t), 2.0f * t * (1.0f - t));
}

Quaternion MathUtils::GetSquadIntermediate(const Quaternion& q0, const Quaternion& q1, const Quaternion& q2) {
    // The conjugate equals the inverse only for a unit quaternion.
    const Quaternion inverse = GetQuatConjugate(q1);
    const Quaternion p0 = GetQuatLog(inverse * q0);
    const Quaternion p2 = GetQuatLog(inverse * q2);
    // Neighbours turned equally far to opposite sides of q1 have logarithms that cancel, which
    // leaves q1 itself as the intermediate.
    const Quaternion s = Scaled(Sum(p0, p2), -0.25f);
    return q1 * GetQuatExp(s);
}

}  // namespace vtr
