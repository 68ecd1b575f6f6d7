#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Scalar helpers used throughout the game's formulas. Angles are in degrees unless a name says
// radians; the inverse trigonometric helpers return radians like their std counterparts.
namespace vtr::Mathf {

inline constexpr float Pi = 3.14159265358979f;
inline constexpr float Deg2Rad = Pi / 180.0f;
// 180 / pi rounded to the seven digits the game's tuning formulas were written with.
inline constexpr float Rad2Deg = 57.29578f;
// The smallest positive float (a denormal), not the machine epsilon.
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

namespace detail {
// Casting a non-finite or out-of-range floating value to an integer is undefined behaviour, so the
// value is clamped first. static_cast<F>(max) is either exact or rounds up to the next power of two;
// in both cases every F at or above it saturates correctly.
template <typename Int, typename F>
constexpr Int SaturatingCast(F value, Int fallbackForNaN) {
    if (value != value) return fallbackForNaN;
    if (value >= static_cast<F>(std::numeric_limits<Int>::max())) return std::numeric_limits<Int>::max();
    if (value <= static_cast<F>(std::numeric_limits<Int>::min())) return std::numeric_limits<Int>::min();
    return static_cast<Int>(value);
}
}  // namespace detail

// Truncates towards zero; ±inf and out-of-range values give INT_MAX / INT_MIN, NaN gives the fallback.
constexpr int SaturatingToInt(float value, int fallbackForNaN = 0) {
    return detail::SaturatingCast<int>(value, fallbackForNaN);
}
constexpr int SaturatingToInt(double value, int fallbackForNaN = 0) {
    return detail::SaturatingCast<int>(value, fallbackForNaN);
}
constexpr std::int64_t SaturatingToInt64(float value, std::int64_t fallbackForNaN = 0) {
    return detail::SaturatingCast<std::int64_t>(value, fallbackForNaN);
}
constexpr std::int64_t SaturatingToInt64(double value, std::int64_t fallbackForNaN = 0) {
    return detail::SaturatingCast<std::int64_t>(value, fallbackForNaN);
}

constexpr float Clamp(float value, float min, float max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}
constexpr int Clamp(int value, int min, int max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}
constexpr float Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}

// Nearest integer with halves going to the even neighbour (2.5 → 2, 3.5 → 4, −2.5 → −2). Written out
// rather than std::nearbyint so the result never depends on the floating-point environment.
inline float RoundToEven(float value) {
    if (std::fabs(value - std::trunc(value)) == 0.5f) return 2.0f * std::round(value * 0.5f);
    return std::round(value);
}
inline int RoundToInt(float value) {
    return SaturatingToInt(RoundToEven(value));
}
inline int FloorToInt(float value) {
    return SaturatingToInt(std::floor(value));
}
inline int CeilToInt(float value) {
    return SaturatingToInt(std::ceil(value));
}

// +1 for zero and positive values, −1 for negative ones.
constexpr float Sign(float value) {
    return value >= 0.0f ? 1.0f : -1.0f;
}

// True when a and b differ by less than a millionth of the larger magnitude (or by a few denormals).
inline bool Approximately(float a, float b) {
    const float scale = std::fmax(std::fabs(a), std::fabs(b));
    return std::fabs(b - a) < std::fmax(1e-6f * scale, Epsilon * 8.0f);
}

constexpr float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
constexpr float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}

// Where value lies between a and b as a fraction 0..1; 0 when a == b.
constexpr float InverseLerp(float a, float b, float value) {
    return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
}

// Wraps t into [0, length) for length > 0.
inline float Repeat(float t, float length) {
    const float r = Clamp(t - std::floor(t / length) * length, 0.0f, length);
    // Rounding can land exactly on length (e.g. t = −1e−8); that is the same place as 0.
    return r >= length ? 0.0f : r;
}

// Runs 0 → length → 0 as t goes 0 → length → 2·length, and repeats.
inline float PingPong(float t, float length) {
    const float r = Repeat(t, length * 2.0f);
    return length - std::fabs(r - length);
}

// The shortest signed turn from current to target, degrees in (−180, 180].
inline float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

// Interpolates angles in degrees the short way round; t is clamped to 0..1. The result is not wrapped.
inline float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

// Moves current towards target by at most maxDelta; never overshoots.
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

// MoveTowards for angles in degrees, taking the short way round.
inline float MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

namespace detail {
struct SmoothDampTerms {
    float smoothTime;  // s, at least 1e-4 so the spring constant stays finite
    float omega;       // 1/s, the critically damped spring's natural frequency
    float decay;       // exp(−omega·dt) by its third-order Padé-style approximation
};
inline SmoothDampTerms SmoothDampTermsFor(float smoothTime, float deltaTime) {
    const float st = std::fmax(0.0001f, smoothTime);
    const float omega = 2.0f / st;
    const float x = omega * deltaTime;
    return {st, omega, 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x)};
}
}  // namespace detail

// Critically damped spring from current towards target: reaches it in roughly smoothTime seconds and
// never overshoots. velocity (units/s) is the caller's state between calls; speed is capped at maxSpeed
// (pass Infinity for no cap); deltaTime is the step in seconds.
inline float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    const detail::SmoothDampTerms k = detail::SmoothDampTermsFor(smoothTime, deltaTime);
    const float originalTarget = target;
    const float maxChange = maxSpeed * k.smoothTime;
    const float change = Clamp(current - target, -maxChange, maxChange);
    target = current - change;
    const float temp = (velocity + k.omega * change) * deltaTime;
    velocity = (velocity - k.omega * temp) * k.decay;
    float output = target + (change + temp) * k.decay;
    // Arriving at or passing the target ends the motion there.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        velocity = 0.0f;
    }
    return output;
}

// Radians; the argument is clamped to −1..1 so rounding just outside the domain never yields NaN.
inline float Asin(float value) {
    return std::asin(Clamp(value, -1.0f, 1.0f));
}
inline float Acos(float value) {
    return std::acos(Clamp(value, -1.0f, 1.0f));
}

}  // namespace vtr::Mathf
