/*
 * Checks the vector types where plain formulas break down, such as zero lengths, parallel
 * directions and steps past the target, and then the strict text parser. The zero-safety tests
 * expect a defined, finite answer in place of a division by zero. The motion tests run smoothing
 * over many frames, with a velocity carried from call to call, to see that it settles without
 * leaving its path.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string_view>

#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
#include "platform/math/vector4.h"
#include "tests/platform/math/math_expect.h"

namespace vtr {
namespace {

using testing::Near;

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

TEST(VectorZeroSafety, NormalizeGivesZeroBelowTheThresholdAndNeverNaN) {
    struct Case {
        Vector3 v, expected;
    };
    // The cases sit on both sides of the length threshold: 1e-6 gives zero, while 2e-5 still gives
    // a unit vector. Squaring 1e-30 underflows to 0 in a float, so that case must not end in a
    // division by zero.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},       {{1e-6f, 0, 0}, {0, 0, 0}}, {{-1e-30f, 1e-30f, 0}, {0, 0, 0}},
        {{3, 0, 4}, {0.6f, 0, 0.8f}}, {{2e-5f, 0, 0}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Near(Vector3::Normalize(c.v), c.expected));
        EXPECT_TRUE(Near(c.v.Normalized(), c.expected));
    }
    EXPECT_EQ(Vector2::Normalize({0, 0}), Vector2::zero);
    EXPECT_EQ(Vector4::Normalize({0, 0, 0, 1e-7f}), Vector4::zero);
}

TEST(VectorZeroSafety, AnglesOfZeroOrParallelVectorsAreFinite) {
    struct Case {
        Vector3 from, to;
        float angle;
    };
    // The parallel pair differs by a factor of 3, where rounding can lift the cosine just above 1;
    // acos would then return NaN unless the value is clamped.
    const Case cases[] = {
        {{0, 0, 0}, {1, 0, 0}, 0},      {{1, 0, 0}, {0, 0, 0}, 0},
        {{0, 0, 0}, {0, 0, 0}, 0},      {{0.1f, 0.7f, 0.3f}, {0.3f, 2.1f, 0.9f}, 0},
        {{1, 0, 0}, {-2, 0, 0}, 180},   {{1, 0, 0}, {0, 5, 0}, 90},
        {{1e-20f, 0, 0}, {1, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        const float angle = Vector3::Angle(c.from, c.to);
        ASSERT_FALSE(std::isnan(angle));
        // The tolerance is wide because acos is steep near 1: a cosine error of 6e-8 already means
        // about 0.02 degrees.
        EXPECT_NEAR(angle, c.angle, 0.05f);
        EXPECT_FALSE(std::isnan(Vector3::SignedAngle(c.from, c.to, Vector3::up)));
    }
    EXPECT_EQ(Vector2::Angle({0, 0}, {1, 1}), 0.0f);
    EXPECT_NEAR(Vector2::SignedAngle({1, 0}, {0, 1}), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle({1, 0}, {0, -1}), -90.0f, 1e-4f);
}

TEST(VectorZeroSafety, ProjectionsAndClampsWithZeroInputs) {
    // With a zero normal nothing is removed, and with a zero direction nothing is projected, so
    // the two parts still add up to the input.
    EXPECT_EQ(Vector3::ProjectOnPlane({1, 2, 3}, Vector3::zero), (Vector3{1, 2, 3}));
    EXPECT_EQ(Vector3::Project({1, 2, 3}, Vector3::zero), Vector3::zero);
    EXPECT_TRUE(Near(Vector3::ProjectOnPlane({1, 2, 3}, {0, 5, 0}), {1, 0, 3}));
    // The direction is not unit length, so the dot product is divided by its squared length: 10 /
    // 25 · 5 = 2.
    EXPECT_TRUE(Near(Vector3::Project({1, 2, 3}, {0, 5, 0}), {0, 2, 0}));
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3::zero, 0), Vector3::zero);
    EXPECT_TRUE(Near(Vector3::ClampMagnitude({3, 0, 4}, 1), {0.6f, 0, 0.8f}));
    // Distance and step are both 0 here, which would be 0 / 0 in a plain scaling formula.
    EXPECT_EQ(Vector3::MoveTowards({1, 1, 1}, {1, 1, 1}, 0), (Vector3{1, 1, 1}));
}

TEST(VectorMotion, MoveTowardsAndLerpStopAtTheTarget) {
    EXPECT_TRUE(Near(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3), {3, 0, 0}));
    // The distance is about 1.41, less than the step of 5, so the target is returned exactly.
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {1, 1, 0}, 5), (Vector3{1, 1, 0}));
    EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {2, 4, 6}, 1.5f), (Vector3{2, 4, 6}));
    EXPECT_EQ(Vector3::LerpUnclamped({0, 0, 0}, {2, 4, 6}, 1.5f), (Vector3{3, 6, 9}));
    EXPECT_EQ(Vector2::Lerp({0, 0}, {2, 4}, -1), Vector2::zero);
}

TEST(VectorMotion, SmoothDampConvergesAlongTheLineAndRespectsTheSpeedCap) {
    const Vector3 target{4, -2, 8};
    Vector3 position = Vector3::zero;
    Vector3 velocity = Vector3::zero;
    for (int step = 0; step < 180; ++step) {
        position = Vector3::SmoothDamp(position, target, velocity, 0.4f, Mathf::Infinity, 1.0f / 60.0f);
        ASSERT_TRUE(Finite(position));
        // It stays on the segment from the start to the target.
        ASSERT_LT(Vector3::Cross(position, target).Magnitude(), 1e-3f);
        // The cross product above catches drift to the side; this dot product turns negative if
        // the position overshoots.
        ASSERT_GE(Vector3::Dot(target - position, target), -1e-4f);
    }
    EXPECT_TRUE(Near(position, target, 0.01f));

    // Velocity is carried between calls, so it is reset along with the position to start the
    // second run from rest.
    position = Vector3::zero;
    velocity = Vector3::zero;
    for (int step = 0; step < 60; ++step) {
        position = Vector3::SmoothDamp(position, target, velocity, 0.4f, 1.0f, 1.0f / 60.0f);
    }
    // 60 steps of 1/60 s at a cap of 1 unit per second allow at most 1 unit of the roughly 9.17 to
    // the target.
    EXPECT_LE(position.Magnitude(), 1.0f + 1e-3f);

    Vector2 p2 = Vector2::zero;
    Vector2 v2 = Vector2::zero;
    for (int step = 0; step < 180; ++step)
        p2 = Vector2::SmoothDamp(p2, {3, 4}, v2, 0.3f, Mathf::Infinity, 0.02f);
    EXPECT_NEAR(Vector2::Distance(p2, {3, 4}), 0.0f, 0.01f);
}

TEST(Vector2Parse, AcceptsOnlyTwoFiniteDotDecimalNumbers) {
    struct Case {
        std::string_view text;
        std::optional<Vector2> expected;
    };
    // The whole text must be consumed, so trailing letters, a third number or a space before the
    // comma are refused. 1e39 is well formed but exceeds the float range, and a decimal comma is
    // never accepted.
    const Case cases[] = {
        {"1,2", Vector2{1, 2}},       {"-0.5,3.25", Vector2{-0.5f, 3.25f}},
        {"1e2,-7", Vector2{100, -7}}, {"nan,1", std::nullopt},
        {"inf,0", std::nullopt},      {"1,-inf", std::nullopt},
        {"1e39,0", std::nullopt},     {"1.0abc,2", std::nullopt},
        {"1,2abc", std::nullopt},     {"1,5,3", std::nullopt},
        {"1;2", std::nullopt},        {"", std::nullopt},
        {",", std::nullopt},          {"1,", std::nullopt},
        {",2", std::nullopt},         {"1,5;2,5", std::nullopt},
        {"1 ,2", std::nullopt},       {"12", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Vector2::Parse(c.text), c.expected) << '"' << c.text << '"';
    }
}

}  // namespace
}  // namespace vtr
