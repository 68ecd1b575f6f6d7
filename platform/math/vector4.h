/*
 * Plain value arithmetic on four floats, usable in constant expressions except where a magnitude
 * or a shared helper is involved. The componentwise operators are written out here, while length,
 * normalising, projection and interpolation are passed to the templates in detail that Vector2 and
 * Vector3 also use. No operation treats w specially: it is added, scaled and measured like x, y
 * and z, so callers must keep track of whether a value is a point or a direction.
 */
#pragma once

#include "platform/math/detail/vector_ops.h"
#include "platform/math/vector3.h"

namespace vtr {

// Four floats: homogeneous points (w = 1) and directions (w = 0), shader parameters, mesh tangents
// (xyz direction, w = ±1 handedness of the bitangent).
struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    // Zero by default, so a default-constructed value is a direction in the homogeneous sense, not
    // a point.
    float w = 0.0f;

    // Only declared here because the struct is still incomplete at this point; the constexpr
    // definitions follow its closing brace.
    static const Vector4 zero, one;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr Vector4(Vector3 v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}

    // With homogeneous values w keeps count: point + direction gives w = 1, but point + point
    // gives w = 2.
    constexpr Vector4 operator+(Vector4 o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    constexpr Vector4 operator-(Vector4 o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }
    constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    constexpr Vector4 operator/(float s) const { return {x / s, y / s, z / s, w / s}; }
    friend constexpr Vector4 operator*(float s, Vector4 v) { return v * s; }
    constexpr Vector4& operator+=(Vector4 o) { return *this = *this + o; }
    constexpr Vector4& operator-=(Vector4 o) { return *this = *this - o; }
    constexpr Vector4& operator*=(float s) { return *this = *this * s; }
    constexpr Vector4& operator/=(float s) { return *this = *this / s; }
    constexpr bool operator==(const Vector4&) const = default;

    // Drops w without dividing by it, so a projected point needs its perspective divide first.
    constexpr Vector3 xyz() const { return {x, y, z}; }
    float Magnitude() const { return detail::Magnitude(*this); }
    // Includes w: the point (3, 4, 0, 1) gives 26, not 25.
    constexpr float SqrMagnitude() const { return Dot(*this, *this); }
    Vector4 Normalized() const { return detail::Normalize(*this); }

    static constexpr float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static Vector4 Normalize(Vector4 v) { return detail::Normalize(v); }
    static float Distance(Vector4 a, Vector4 b) { return (a - b).Magnitude(); }
    static Vector4 Project(Vector4 v, Vector4 onNormal) { return detail::Project(v, onNormal); }
    static Vector4 Lerp(Vector4 a, Vector4 b, float t) { return detail::Lerp(a, b, t); }
    static Vector4 LerpUnclamped(Vector4 a, Vector4 b, float t) { return detail::LerpUnclamped(a, b, t); }
    static Vector4 MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta) {
        return detail::MoveTowards(current, target, maxDistanceDelta);
    }
    static constexpr Vector4 Scale(Vector4 a, Vector4 b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    // Each component is chosen on its own, so the result may equal neither input. A NaN on either
    // side makes the comparison false and selects b's component.
    static constexpr Vector4 Min(Vector4 a, Vector4 b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z, a.w < b.w ? a.w : b.w};
    }
    static constexpr Vector4 Max(Vector4 a, Vector4 b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z, a.w > b.w ? a.w : b.w};
    }
};

inline constexpr Vector4 Vector4::zero{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Vector4 Vector4::one{1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace vtr
