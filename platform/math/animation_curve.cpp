/*
 * Builds and samples keyframe curves. The constructor and AddKey both drop or refuse keys without
 * a finite time and value and keep the rest sorted by time. Evaluate relies on that order for its
 * binary search, and Linear and Constant are two-key curves built through the same constructor.
 */
#include "platform/math/animation_curve.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vtr {
namespace {

// Tangents are not checked, because an infinite one is a legal step marker.
bool Placeable(const Keyframe& k) {
    return std::isfinite(k.time) && std::isfinite(k.value);
}
bool EarlierThan(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    // Filtering comes before sorting: a NaN time would break the strict weak ordering that
    // stable_sort requires.
    std::erase_if(keys_, [](const Keyframe& k) { return !Placeable(k); });
    std::stable_sort(keys_.begin(), keys_.end(), EarlierThan);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return AnimationCurve({{t0, value, 0.0f, 0.0f}, {t1, value, 0.0f, 0.0f}});
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    // Written so that a NaN time lands here too.
    if (!(time > keys_.front().time)) return keys_.front().value;
    // Returning here guarantees that upper_bound below finds a key, so next is never end().
    if (time >= keys_.back().time) return keys_.back().value;

    // keys_[i - 1].time <= time < keys_[i].time, so the segment has a positive length.
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                       [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& k0 = *(next - 1);
    const Keyframe& k1 = *next;
    // Catches NaN tangents as well as infinite ones; either would otherwise turn the weighted sum
    // into NaN.
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;

    const float dt = k1.time - k0.time;
    // For Linear(0, 0, 2, 1) at time 1, dt is 2 and s is 0.5; the tangent terms cancel and the
    // result is 0.5.
    const float s = (time - k0.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Tangents are per time unit; the Hermite basis runs over s = 0..1, hence the factor dt.
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

int AnimationCurve::AddKey(Keyframe key) {
    if (!Placeable(key)) return -1;
    const auto at = std::upper_bound(keys_.begin(), keys_.end(), key, EarlierThan);
    const auto inserted = keys_.insert(at, key);
    return static_cast<int>(inserted - keys_.begin());
}

}  // namespace vtr
