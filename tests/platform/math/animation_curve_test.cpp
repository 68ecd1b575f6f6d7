/*
 * Checks AnimationCurve, which runs a smooth cubic through keys made of a time, a value and two
 * tangents. A table compares Evaluate with hand-computed samples, and two further tests cover
 * inserting keys and keys that share a time. Bad input has to give a defined result: non-finite
 * keys are left out, and a NaN time gives the first value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/math/animation_curve.h"

namespace vtr {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// A time to evaluate at and the value expected there.
struct Sample {
    float time, value;
};

struct CurveCase {
    const char* name;
    AnimationCurve curve;
    std::vector<Sample> samples;
};

TEST(AnimationCurve, EvaluatesKeysEndsAndSegments) {
    // A key lists time, value, incoming tangent and outgoing tangent. With flat tangents from 0 to
    // 1 the curve is 3t² − 2t³, so t = 0.25 gives 0.1875 − 0.03125 = 0.15625. An infinite tangent
    // holds the left value until the next key, since the cubic has no finite result there.
    const std::vector<CurveCase> cases = {
        {"empty curve is zero", AnimationCurve{}, {{-5, 0}, {0, 0}, {3, 0}}},
        {"one key holds its value", AnimationCurve{{2, 7, 1, 1}}, {{-10, 7}, {2, 7}, {50, 7}}},
        {"ends are clamped",
         AnimationCurve{{1, 10, 5, 5}, {3, 20, 5, 5}},
         {{-100, 10}, {0.999f, 10}, {1, 10}, {3, 20}, {3.001f, 20}, {1e30f, 20}}},
        {"linear keys reproduce the line",
         AnimationCurve::Linear(1000, 0, 7000, 3),
         {{1000, 0}, {2500, 0.75f}, {4000, 1.5f}, {6999, 2.9995f}, {7000, 3}}},
        {"flat tangents ease in and out",
         AnimationCurve{{0, 0, 0, 0}, {1, 1, 0, 0}},
         {{0.25f, 0.15625f}, {0.5f, 0.5f}, {0.75f, 0.84375f}}},
        // Tangents are per time unit: a 2 s segment leaving with slope 2 rises to 0.5 half-way.
        {"tangents are scaled by the segment length",
         AnimationCurve{{0, 0, 0, 2}, {2, 0, 0, 0}},
         {{1, 0.5f}}},
        {"keys are evaluated at their own values",
         AnimationCurve{{0, 1, 0, 0}, {1, 5, 3, -3}, {4, -2, 0, 0}},
         {{0, 1}, {1, 5}, {4, -2}}},
        {"keys given out of order are sorted",
         AnimationCurve{{2, 20, 10, 10}, {0, 0, 10, 10}, {1, 10, 10, 10}},
         {{0.5f, 5}, {1.5f, 15}}},
        {"an infinite tangent makes a step",
         AnimationCurve{{0, 1, 0, kInf}, {1, 9, 0, 0}},
         {{0.5f, 1}, {0.999f, 1}, {1, 9}}},
        {"non-finite keys are dropped",
         AnimationCurve{{kNaN, 100, 0, 0}, {0, 0, 1, 1}, {1, kInf, 0, 0}, {1, 1, 1, 1}},
         {{0.5f, 0.5f}, {2, 1}}},
        {"a NaN time gives the first value", AnimationCurve{{0, 3, 0, 0}, {1, 4, 0, 0}}, {{kNaN, 3}}},
        {"constant", AnimationCurve::Constant(0, 5, 2.5f), {{-1, 2.5f}, {2, 2.5f}, {9, 2.5f}}},
    };
    for (const CurveCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Sample& s : c.samples) {
            EXPECT_NEAR(c.curve.Evaluate(s.time), s.value, 1e-4f) << "at " << s.time;
        }
    }
}

TEST(AnimationCurve, AddKeyKeepsTimeOrder) {
    AnimationCurve curve = AnimationCurve::Linear(0, 0, 10, 10);
    // AddKey returns the index where the key lands: 5 goes between 0 and 10, −1 goes to the front,
    // and a NaN time has no place in the order, so it is refused with −1.
    EXPECT_EQ(curve.AddKey({5, 50, 0, 0}), 1);
    EXPECT_EQ(curve.AddKey({-1, 0, 0, 0}), 0);
    EXPECT_EQ(curve.AddKey({kNaN, 0, 0, 0}), -1);
    ASSERT_EQ(curve.length(), 4);
    for (int i = 1; i < curve.length(); ++i) EXPECT_LE(curve.keys()[i - 1].time, curve.keys()[i].time);
    EXPECT_NEAR(curve.Evaluate(5), 50, 1e-5f);
}

TEST(AnimationCurve, KeysSharingATimeJumpBetweenTheirValues) {
    // The two keys at time 1 form a segment of no length, which must not lead to a division by
    // zero. Just before 1 the curve nears the first key's value; from 1 on the later key counts.
    const AnimationCurve curve{{0, 0, 0, 0}, {1, 1, 0, 0}, {1, 5, 0, 0}, {2, 5, 0, 0}};
    EXPECT_NEAR(curve.Evaluate(0.999f), 1.0f, 1e-3f);
    EXPECT_EQ(curve.Evaluate(1.0f), 5.0f);
    EXPECT_EQ(curve.Evaluate(1.5f), 5.0f);
}

}  // namespace
}  // namespace vtr
