/*
 * Checks the scalar helpers in Mathf at the places where float arithmetic goes wrong: halves, NaN,
 * infinities, values beyond the integer range, angles across the 360 degree seam and time steps of
 * zero. Most tests run a table of inputs and expected results through one or two functions.
 * SmoothDamp is the exception: it carries its velocity from call to call, so it is tested as a
 * sequence of frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/math/mathf.h"

namespace vtr {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

TEST(Mathf, RoundToIntSendsHalvesToTheEvenNeighbour) {
    struct Case {
        float value;
        int expected;
    };
    // Halves go to the even neighbour, so 0.5 gives 0 but 1.5 gives 2. 8388609 is 2^23 + 1, where
    // floats have no fractions left; rounding by adding 0.5 would turn it into 8388610. NaN gives
    // 0, and values out of range stop at the int limits.
    const Case cases[] = {{0.5f, 0},
                          {1.5f, 2},
                          {2.5f, 2},
                          {3.5f, 4},
                          {-0.5f, 0},
                          {-1.5f, -2},
                          {-2.5f, -2},
                          {2.49f, 2},
                          {2.51f, 3},
                          {-2.51f, -3},
                          {7.0f, 7},
                          {0.0f, 0},
                          {8388609.0f, 8388609},
                          {kNaN, 0},
                          {kInf, kIntMax},
                          {-kInf, kIntMin},
                          {1e30f, kIntMax},
                          {-1e30f, kIntMin}};
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::RoundToInt(c.value), c.expected) << c.value;
    }
    EXPECT_EQ(Mathf::RoundToEven(2.5f), 2.0f);
    EXPECT_EQ(Mathf::RoundToEven(-3.5f), -4.0f);
    EXPECT_TRUE(std::isnan(Mathf::RoundToEven(kNaN)));
}

TEST(Mathf, SaturatingToIntClampsBeforeTheCast) {
    struct Case {
        float value;
        int fallback;
        int expected;
    };
    // Casting a float outside the int range is undefined in C++, so the limits have to be checked
    // before the cast. In range, the fraction is cut off towards zero: 3.99 gives 3 and −3.99
    // gives −3. NaN gives the fallback.
    const Case floats[] = {
        {3.99f, 0, 3},
        {-3.99f, 0, -3},
        {kNaN, 0, 0},
        {kNaN, -1, -1},
        {kInf, 0, kIntMax},
        {-kInf, 0, kIntMin},
        {1e30f, 0, kIntMax},
        {-1e30f, 0, kIntMin},
        {2147483520.0f, 0, 2147483520},  // the largest float below 2^31 still fits
        {2147483648.0f, 0, kIntMax},     // 2^31 does not
        {-2147483648.0f, 0, kIntMin},
    };
    for (const Case& c : floats) {
        EXPECT_EQ(Mathf::SaturatingToInt(c.value, c.fallback), c.expected) << c.value;
    }
    struct DoubleCase {
        double value;
        int expected;
    };
    // A double can hold fractions right at the int limits: 2147483647.9 is above the maximum yet
    // truncates to it, and −2147483648.9 likewise ends at the minimum.
    const DoubleCase doubles[] = {{2147483647.9, kIntMax},  {2147483646.5, 2147483646},
                                  {-2147483648.9, kIntMin}, {-2147483649.0, kIntMin},
                                  {1e300, kIntMax},         {-1e300, kIntMin},
                                  {std::nan(""), 0}};
    for (const DoubleCase& c : doubles) {
        EXPECT_EQ(Mathf::SaturatingToInt(c.value), c.expected) << c.value;
    }
    constexpr std::int64_t kI64Max = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kI64Min = std::numeric_limits<std::int64_t>::min();
    EXPECT_EQ(Mathf::SaturatingToInt64(1e30f), kI64Max);
    EXPECT_EQ(Mathf::SaturatingToInt64(-kInf), kI64Min);
    // The 64-bit limit is about 9.223e18, so 9.3e18 is too large. The next line is exactly −2^63,
    // which still fits.
    EXPECT_EQ(Mathf::SaturatingToInt64(9.3e18), kI64Max);
    EXPECT_EQ(Mathf::SaturatingToInt64(-9.2233720368547758e18), kI64Min);
    EXPECT_EQ(Mathf::SaturatingToInt64(std::nan(""), 7), 7);
    // A double holds whole numbers exactly up to 2^53, about 9.0e15, so no digit may be lost here.
    EXPECT_EQ(Mathf::SaturatingToInt64(4.0e15), 4000000000000000);
}

TEST(Mathf, FloorAndCeilToIntSaturate) {
    // Floor goes down and ceil goes up for negative values too, unlike a cast, which would give −1
    // for both.
    EXPECT_EQ(Mathf::FloorToInt(-1.5f), -2);
    EXPECT_EQ(Mathf::CeilToInt(-1.5f), -1);
    EXPECT_EQ(Mathf::FloorToInt(1e30f), kIntMax);
    EXPECT_EQ(Mathf::CeilToInt(-kInf), kIntMin);
    EXPECT_EQ(Mathf::FloorToInt(kNaN), 0);
}

TEST(Mathf, DeltaAngleAndLerpAngleTakeTheShortWay) {
    struct DeltaCase {
        float current, target, expected;
    };
    // The result lies above −180 and up to 180 inclusive. 0 to 270 is 270 − 360 = −90, exactly
    // half a turn comes out as +180 in either direction, and 180.5 already tips over to −179.5.
    const DeltaCase deltas[] = {{0, 90, 90},   {0, 270, -90}, {350, 10, 20},  {10, 350, -20},
                                {0, 180, 180}, {180, 0, 180}, {0, -180, 180}, {720, 45, 45},
                                {-30, 30, 60}, {0, 540, 180}, {90, 90, 0},    {0, 180.5f, -179.5f}};
    for (const DeltaCase& c : deltas) {
        EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.expected, 1e-4f)
            << c.current << " → " << c.target;
    }
    struct LerpCase {
        float a, b, t, expected;
    };
    // LerpAngle adds the clamped fraction of the short way to a and does not wrap the sum: 350 to
    // 10 is +20, so half-way is 360 and not 0. With t = 2 it stops at the target.
    const LerpCase lerps[] = {{350, 10, 0.5f, 360},   {10, 350, 0.5f, 0}, {0, 90, 0.5f, 45},
                              {0, 270, 0.5f, -45},    {0, 90, 2.0f, 90},  {0, 90, -1.0f, 0},
                              {170, -170, 0.25f, 175}};
    for (const LerpCase& c : lerps) {
        EXPECT_NEAR(Mathf::LerpAngle(c.a, c.b, c.t), c.expected, 1e-4f)
            << c.a << " → " << c.b << " at " << c.t;
    }
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 5), 355, 1e-4f);
    // The step of 50 is longer than the 20 degrees left, so the target comes back as given, 10 and
    // not 370.
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 50), 10, 1e-4f);
}

TEST(Mathf, RepeatAndPingPongWrap) {
    struct Case {
        float t, length, repeat, pingPong;
    };
    // For t = −0.5 and length 2, Repeat gives 1.5. PingPong wraps over 4 to 3.5 and folds back to
    // 2 − 1.5 = 0.5.
    const Case cases[] = {{0.5f, 2, 0.5f, 0.5f}, {2.5f, 2, 0.5f, 1.5f}, {-0.5f, 2, 1.5f, 0.5f},
                          {4.0f, 2, 0.0f, 0.0f}, {3.0f, 2, 1.0f, 1.0f}, {-1e-8f, 360, 0.0f, 1e-8f}};
    for (const Case& c : cases) {
        const float r = Mathf::Repeat(c.t, c.length);
        EXPECT_NEAR(r, c.repeat, 1e-5f) << c.t;
        // The result must stay below the length. −1e-8 + 360 rounds to 360 in a float, so a plain
        // wrap would return the length itself.
        EXPECT_LT(r, c.length) << c.t;
        EXPECT_NEAR(Mathf::PingPong(c.t, c.length), c.pingPong, 1e-5f) << c.t;
    }
}

TEST(Mathf, ScalarHelpers) {
    // A range of no width would divide by zero; the answer is defined as 0.
    EXPECT_EQ(Mathf::InverseLerp(3, 3, 10), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 12.5f), 0.25f);
    EXPECT_EQ(Mathf::InverseLerp(10, 20, 30), 1.0f);
    EXPECT_EQ(Mathf::Lerp(0, 10, 1.5f), 10.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(0, 10, 1.5f), 15.0f);
    // Zero counts as positive, whichever sign bit it has.
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-2.0f), -1.0f);
    EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3.0f);
    // A step of 3 would go past the target, so it stops at 10.
    EXPECT_EQ(Mathf::MoveTowards(9, 10, 3), 10.0f);
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.0001f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, Mathf::Epsilon));
    EXPECT_EQ(Mathf::Epsilon, std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(Mathf::Rad2Deg, 57.29578f);
    // Rounding just past ±1 must not turn into NaN.
    EXPECT_EQ(Mathf::Acos(1.0000001f), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::Asin(-1.0000001f), -Mathf::Pi / 2);
}

TEST(Mathf, SmoothDampConvergesWithoutOvershoot) {
    float value = 0.0f;
    float velocity = 0.0f;
    float previous = value;
    for (int step = 0; step < 120; ++step) {
        // velocity is passed by reference and holds the speed for the next call. 120 steps of 1/60
        // s make 2 s, well beyond the smoothing time of 0.3 s.
        value = Mathf::SmoothDamp(value, 10.0f, velocity, 0.3f, Mathf::Infinity, 1.0f / 60.0f);
        // ASSERT ends the test at the first bad step instead of repeating the failure in the rest.
        ASSERT_GE(value, previous);
        ASSERT_LE(value, 10.0f);
        previous = value;
    }
    EXPECT_NEAR(value, 10.0f, 0.01f);
    EXPECT_NEAR(velocity, 0.0f, 0.1f);

    // The speed cap holds: 1 s at no more than 2 units/s.
    value = 0.0f;
    // The first run left its own speed here, which would give the second a false start.
    velocity = 0.0f;
    for (int step = 0; step < 60; ++step)
        value = Mathf::SmoothDamp(value, 10.0f, velocity, 0.3f, 2.0f, 1.0f / 60.0f);
    EXPECT_LE(value, 2.0f + 1e-3f);
    // The lower bound makes sure that the cap slows the movement without stalling it.
    EXPECT_GT(value, 1.5f);

    // A paused frame (dt = 0) at the target changes nothing and leaves no NaN behind.
    velocity = 0.0f;
    EXPECT_EQ(Mathf::SmoothDamp(5.0f, 5.0f, velocity, 0.3f, Mathf::Infinity, 0.0f), 5.0f);
    EXPECT_EQ(velocity, 0.0f);
}

}  // namespace
}  // namespace vtr
