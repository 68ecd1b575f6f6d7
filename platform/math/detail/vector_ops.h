#pragma once

#include <cmath>

#include "platform/math/mathf.h"

// Bodies shared by Vector2, Vector3 and Vector4. V needs +, −, * float, / float, a zero default value
// and a static V::Dot; each vector type forwards its public statics here.
namespace vtr::detail {

// Vectors shorter than this have no usable direction: normalising them gives zero.
inline constexpr float kNormalizeEpsilon = 1e-5f;
// Squared lengths, or products of two lengths, below this carry no direction for angles and projections.
inline constexpr float kDegenerateSqr = 1e-15f;

template <class V>
float Magnitude(V v) {
    return std::sqrt(V::Dot(v, v));
}

template <class V>
V Normalize(V v) {
    const float magnitude = Magnitude(v);
    return magnitude > kNormalizeEpsilon ? v / magnitude : V{};
}

template <class V>
V ClampMagnitude(V v, float maxLength) {
    const float sqr = V::Dot(v, v);
    if (sqr > maxLength * maxLength) return v * (maxLength / std::sqrt(sqr));
    return v;
}

template <class V>
V MoveTowards(V current, V target, float maxDistanceDelta) {
    const V delta = target - current;
    const float sqr = V::Dot(delta, delta);
    if (sqr == 0.0f || (maxDistanceDelta >= 0.0f && sqr <= maxDistanceDelta * maxDistanceDelta))
        return target;
    return current + delta * (maxDistanceDelta / std::sqrt(sqr));
}

// Degrees 0..180; 0 when either vector is (nearly) zero.
template <class V>
float Angle(V from, V to) {
    const float denominator = std::sqrt(V::Dot(from, from) * V::Dot(to, to));
    if (denominator < kDegenerateSqr) return 0.0f;
    return Mathf::Acos(V::Dot(from, to) / denominator) * Mathf::Rad2Deg;
}

// The part of v along onNormal; zero for a zero onNormal.
template <class V>
V Project(V v, V onNormal) {
    const float sqr = V::Dot(onNormal, onNormal);
    if (sqr < kDegenerateSqr) return V{};
    return onNormal * (V::Dot(v, onNormal) / sqr);
}

template <class V>
V Lerp(V a, V b, float t) {
    return a + (b - a) * Mathf::Clamp01(t);
}

template <class V>
V LerpUnclamped(V a, V b, float t) {
    return a + (b - a) * t;
}

// The vector form of Mathf::SmoothDamp: the speed cap limits the length of the change.
template <class V>
V SmoothDamp(V current, V target, V& velocity, float smoothTime, float maxSpeed, float deltaTime) {
    const Mathf::detail::SmoothDampTerms k = Mathf::detail::SmoothDampTermsFor(smoothTime, deltaTime);
    const V originalTarget = target;
    const V change = ClampMagnitude(current - target, maxSpeed * k.smoothTime);
    target = current - change;
    const V temp = (velocity + change * k.omega) * deltaTime;
    velocity = (velocity - temp * k.omega) * k.decay;
    V output = target + (change + temp) * k.decay;
    // Passing the target ends the motion there.
    if (V::Dot(originalTarget - current, output - originalTarget) > 0.0f) {
        output = originalTarget;
        velocity = V{};
    }
    return output;
}

}  // namespace vtr::detail
