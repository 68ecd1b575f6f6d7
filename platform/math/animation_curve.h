#pragma once

#include <initializer_list>
#include <span>
#include <vector>

namespace vtr {

// One point of an AnimationCurve. Tangents are slopes (value units per time unit) of the curve
// arriving at (inTangent) and leaving (outTangent) the key; an infinite tangent on either side of a
// segment makes that segment hold the earlier key's value (a step).
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    constexpr bool operator==(const Keyframe&) const = default;
};

// A curve through keyframes sorted by time (response curves for sound, steering and tuning data). Between
// two keys it is the cubic Hermite through both values with the first key's outTangent and the second
// key's inTangent; before the first key and after the last it holds their values. An empty curve is
// 0 everywhere; a single key is its value everywhere.
class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys with a non-finite time or value are dropped: they cannot be placed on the time line. Keys
    // sharing a time keep their given order.
    explicit AnimationCurve(std::vector<Keyframe> keys);
    AnimationCurve(std::initializer_list<Keyframe> keys) : AnimationCurve(std::vector<Keyframe>(keys)) {}

    // A straight line from (t0, v0) to (t1, v1), flat outside; tangents are the slope (0 when t0 == t1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // value from t0 to t1 (and everywhere else).
    static AnimationCurve Constant(float t0, float t1, float value);

    // The curve's value at time; a NaN time gives the first key's value. Allocates nothing.
    float Evaluate(float time) const;

    // Inserts key in time order (after keys with the same time) and returns its index, or −1 when its
    // time or value is not finite.
    int AddKey(Keyframe key);

    std::span<const Keyframe> keys() const { return keys_; }
    int length() const { return static_cast<int>(keys_.size()); }

    bool operator==(const AnimationCurve&) const = default;

private:
    std::vector<Keyframe> keys_;
};

}  // namespace vtr
