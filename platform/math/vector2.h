#pragma once

#include <optional>
#include <string_view>

#include "platform/math/detail/vector_ops.h"
#include "platform/math/mathf.h"

namespace vtr {

// A 2D point, direction or pair of numbers (screen positions, sizes, offsets). The angle functions take
// +X as right and +Y as up, so positive signed angles turn counter-clockwise.
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    static const Vector2 zero, one, up, down, right, left;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    friend constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }
    constexpr Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    constexpr Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    constexpr Vector2& operator*=(float s) { return *this = *this * s; }
    constexpr Vector2& operator/=(float s) { return *this = *this / s; }
    constexpr bool operator==(const Vector2&) const = default;

    float Magnitude() const { return detail::Magnitude(*this); }
    constexpr float SqrMagnitude() const { return Dot(*this, *this); }
    Vector2 Normalized() const { return detail::Normalize(*this); }

    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static Vector2 Normalize(Vector2 v) { return detail::Normalize(v); }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
    // Degrees 0..180; 0 for zero vectors.
    static float Angle(Vector2 from, Vector2 to) { return detail::Angle(from, to); }
    // Degrees −180..180, positive counter-clockwise (from +X towards +Y).
    static float SignedAngle(Vector2 from, Vector2 to) {
        return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
    }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) { return detail::Lerp(a, b, t); }
    static Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) { return detail::LerpUnclamped(a, b, t); }
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
        return detail::MoveTowards(current, target, maxDistanceDelta);
    }
    static Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime,
                              float maxSpeed, float deltaTime) {
        return detail::SmoothDamp(current, target, velocity, smoothTime, maxSpeed, deltaTime);
    }
    static Vector2 ClampMagnitude(Vector2 v, float maxLength) { return detail::ClampMagnitude(v, maxLength); }
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    static constexpr Vector2 Min(Vector2 a, Vector2 b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y};
    }
    static constexpr Vector2 Max(Vector2 a, Vector2 b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y};
    }

    // Reads "x,y" written with '.' decimals and no spaces, whatever the process locale. Anything else —
    // extra text, a missing or extra component, a value that is not finite or out of float range —
    // gives nullopt.
    static std::optional<Vector2> Parse(std::string_view text);
};

inline constexpr Vector2 Vector2::zero{0.0f, 0.0f};
inline constexpr Vector2 Vector2::one{1.0f, 1.0f};
inline constexpr Vector2 Vector2::up{0.0f, 1.0f};
inline constexpr Vector2 Vector2::down{0.0f, -1.0f};
inline constexpr Vector2 Vector2::right{1.0f, 0.0f};
inline constexpr Vector2 Vector2::left{-1.0f, 0.0f};

}  // namespace vtr
