#pragma once

#include "platform/math/detail/vector_ops.h"
#include "platform/math/mathf.h"
#include "platform/math/vector2.h"

namespace vtr {

// A point or direction in the world, in metres unless said otherwise. The axes are left-handed:
// +X right, +Y up, +Z forward. Cross is the usual component formula, so Cross(right, up) = forward.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    static const Vector3 zero, one, up, down, forward, back, right, left;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr explicit Vector3(Vector2 v, float z_ = 0.0f) : x(v.x), y(v.y), z(z_) {}

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    friend constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }
    constexpr Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    constexpr Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    constexpr Vector3& operator*=(float s) { return *this = *this * s; }
    constexpr Vector3& operator/=(float s) { return *this = *this / s; }
    constexpr bool operator==(const Vector3&) const = default;

    constexpr Vector2 xy() const { return {x, y}; }
    float Magnitude() const { return detail::Magnitude(*this); }
    constexpr float SqrMagnitude() const { return Dot(*this, *this); }
    // Unit length, or zero when the magnitude is below 1e-5.
    Vector3 Normalized() const { return detail::Normalize(*this); }

    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static Vector3 Normalize(Vector3 v) { return detail::Normalize(v); }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    // Degrees 0..180; 0 when either vector is zero.
    static float Angle(Vector3 from, Vector3 to) { return detail::Angle(from, to); }
    // Degrees −180..180; positive when turning from → to is a positive rotation about axis in the
    // sense of Quaternion::AngleAxis (clockwise seen from the tip of the axis: forward → right about up).
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
        return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
    }
    static Vector3 Project(Vector3 v, Vector3 onNormal) { return detail::Project(v, onNormal); }
    // v without its part along planeNormal; v itself for a zero normal.
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
        const float sqr = Dot(planeNormal, planeNormal);
        if (sqr < detail::kDegenerateSqr) return v;
        return v - planeNormal * (Dot(v, planeNormal) / sqr);
    }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return detail::Lerp(a, b, t); }
    static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return detail::LerpUnclamped(a, b, t); }
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
        return detail::MoveTowards(current, target, maxDistanceDelta);
    }
    static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                              float maxSpeed, float deltaTime) {
        return detail::SmoothDamp(current, target, velocity, smoothTime, maxSpeed, deltaTime);
    }
    static Vector3 ClampMagnitude(Vector3 v, float maxLength) { return detail::ClampMagnitude(v, maxLength); }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr Vector3 Min(Vector3 a, Vector3 b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
    }
    static constexpr Vector3 Max(Vector3 a, Vector3 b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
    }
};

inline constexpr Vector3 Vector3::zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::one{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 Vector3::up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Vector3::down{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 Vector3::forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 Vector3::back{0.0f, 0.0f, -1.0f};
inline constexpr Vector3 Vector3::right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::left{-1.0f, 0.0f, 0.0f};

}  // namespace vtr
