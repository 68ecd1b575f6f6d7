#pragma once

#include <cmath>

#include "platform/math/mathf.h"
#include "platform/math/vector3.h"

namespace vtr {

// A rotation as a unit quaternion (x, y, z, w), combined by the Hamilton product: a * b rotates by b
// first, then by a. Positive angles about an axis turn clockwise seen from the axis tip (left-handed):
// AngleAxis(+90, up) turns forward (0, 0, 1) to right (1, 0, 0). A rotation's own axes are
// forward = q * (0, 0, 1), right = q * (1, 0, 0), up = q * (0, 1, 0). Default-constructed it is the
// identity.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion Identity() { return {}; }

    constexpr Quaternion operator*(Quaternion b) const {
        return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y - x * b.z + y * b.w + z * b.x,
                w * b.z + x * b.y - y * b.x + z * b.w, w * b.w - x * b.x - y * b.y - z * b.z};
    }
    // Rotates v (q is assumed unit length): v + w·t + u × t with u = (x, y, z), t = 2 u × v.
    constexpr Vector3 operator*(Vector3 v) const {
        const Vector3 u{x, y, z};
        const Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * w + Vector3::Cross(u, t);
    }
    constexpr Quaternion& operator*=(Quaternion b) { return *this = *this * b; }
    constexpr bool operator==(const Quaternion&) const = default;

    // Turns angleDegrees about axis (any length); the identity for a zero axis.
    static Quaternion AngleAxis(float angleDegrees, Vector3 axis) {
        const Vector3 n = Vector3::Normalize(axis);
        if (n == Vector3::zero) return {};
        const float half = angleDegrees * Mathf::Deg2Rad * 0.5f;
        const Vector3 v = n * std::sin(half);
        return {v.x, v.y, v.z, std::cos(half)};
    }

    // Degrees about the world axes, applied Z first, then X, then Y: Euler(x, y, z) = Y · X · Z.
    // So x pitches (positive = nose down), y yaws (positive = turn right), z rolls.
    static Quaternion Euler(float xDegrees, float yDegrees, float zDegrees) {
        const float hx = xDegrees * Mathf::Deg2Rad * 0.5f;
        const float hy = yDegrees * Mathf::Deg2Rad * 0.5f;
        const float hz = zDegrees * Mathf::Deg2Rad * 0.5f;
        return Quaternion{0.0f, std::sin(hy), 0.0f, std::cos(hy)} *
               Quaternion{std::sin(hx), 0.0f, 0.0f, std::cos(hx)} *
               Quaternion{0.0f, 0.0f, std::sin(hz), std::cos(hz)};
    }
    static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

    // The inverse of Euler, each angle in [0, 360). At the poles (pitch ±90°) yaw and roll turn about
    // the same axis; the whole turn is then given as yaw with roll 0.
    Vector3 EulerAngles() const;
    // EulerAngles().y alone, bit for bit, without the pitch and roll.
    float Yaw() const;

    // The rotation whose forward is along `forward` and whose up is as close to `up` as possible. A zero
    // forward gives the identity; an `up` that is zero or parallel to forward is replaced by the shortest
    // turn from the world forward, so the result is always a valid rotation.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up);

    // The shortest rotation turning direction `from` onto direction `to`; the identity if either is zero.
    static Quaternion FromToRotation(Vector3 from, Vector3 to);

    static constexpr float Dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }

    // The conjugate over the squared length; the identity for a zero quaternion.
    static constexpr Quaternion Inverse(Quaternion q) {
        const float sqr = Dot(q, q);
        if (sqr == 0.0f) return {};
        return {-q.x / sqr, -q.y / sqr, -q.z / sqr, q.w / sqr};
    }

    // Degrees 0..180 between two rotations.
    static float Angle(Quaternion a, Quaternion b) {
        const float d = std::fmin(std::fabs(Dot(a, b)), 1.0f);
        return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * Mathf::Rad2Deg;
    }

    // Unit length; the identity when the length is below 1e-5.
    static Quaternion Normalize(Quaternion q) {
        const float magnitude = std::sqrt(Dot(q, q));
        if (magnitude < 1e-5f) return {};
        return {q.x / magnitude, q.y / magnitude, q.z / magnitude, q.w / magnitude};
    }
    Quaternion Normalized() const { return Normalize(*this); }

    // Constant-speed interpolation along the shorter arc; Slerp clamps t to 0..1.
    static Quaternion Slerp(Quaternion a, Quaternion b, float t) {
        return SlerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);

    // Turns from towards to by at most maxDegreesDelta, without overshooting.
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);
};

}  // namespace vtr
