/*
 * Tests the seeded generator in two ways: exact values that fix the sequence, and statistics over
 * many draws that check ranges and fairness. The statistical tests use fixed seeds, so their
 * outcome is the same on each run and a tolerance cannot fail by chance. The last test covers the
 * shared global generator, where setting the seed again must replay the same draws.
 */
#include "platform/base/random.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <limits>

namespace vtr {
namespace {

TEST(RngTest, SameSeedSameSequence) {
    Rng a(1234);
    Rng b(1234);
    Rng c(1235);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const std::uint32_t x = a.NextU32();
        EXPECT_EQ(x, b.NextU32());
        // The |= does not short-circuit, so c draws on every pass and stays in step with a and b.
        differs |= x != c.NextU32();
    }
    EXPECT_TRUE(differs);
}

// Pinned values, checked against an independent model of splitmix64 + xoshiro128** and the
// multiply-shift range mapping: a change here changes every seeded race.
TEST(RngTest, PinnedSequence) {
    Rng rng(42);
    const std::array<std::uint32_t, 4> expectedBits = {1776835114u, 4165204688u, 17111135u, 2317295270u};
    for (const std::uint32_t expected : expectedBits) EXPECT_EQ(rng.NextU32(), expected);
    // Seeding again discards the earlier state, so the draws before it have no influence on the
    // values below.
    rng.Seed(7);
    const std::array<int, 6> expectedInts = {3, 3, 5, 6, 3, 2};
    for (const int expected : expectedInts) EXPECT_EQ(rng.RangeIntInclusive(1, 6), expected);
    rng.Seed(7);
    // The divisor is 2^24 - 1, the largest 24-bit number, so 1.0 itself can be reached, and a
    // float holds both operands exactly.
    EXPECT_EQ(rng.Value01(), 7035534.0f / 16777215.0f);
}

TEST(RngTest, DefaultSeedIsFixed) {
    Rng a;
    Rng b;
    EXPECT_EQ(a.NextU32(), b.NextU32());
}

TEST(RngTest, IntRangesStayInside) {
    struct Case {
        int lo, hi, minExpected, maxExpected;
        bool exclusive;
    };
    // With an exclusive end that is not above lo, the result is lo: 9..2 gives 9. The rows at
    // INT_MAX and INT_MIN catch arithmetic that overflows an int, such as computing hi + 1.
    const Case cases[] = {
        {1, 6, 1, 6, false},
        {6, 1, 1, 6, false},  // bounds in either order
        {0, 3, 0, 2, true},
        {5, 5, 5, 5, false},
        {5, 5, 5, 5, true},  // empty exclusive range gives lo
        {9, 2, 9, 9, true},
        {-3, 3, -3, 3, false},
        {INT_MAX - 1, INT_MAX, INT_MAX - 1, INT_MAX, false},
        {INT_MIN, INT_MIN + 1, INT_MIN, INT_MIN, true},
    };
    Rng rng(99);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lo << ".." << c.hi << (c.exclusive ? " exclusive" : ""));
        // Starting at the opposite extremes lets the first draw replace both.
        int seenMin = INT_MAX, seenMax = INT_MIN;
        // The widest row has 7 values, so the chance of 500 draws missing a given end is
        // (6/7)^500, practically nil.
        for (int i = 0; i < 500; ++i) {
            const int v = c.exclusive ? rng.RangeIntExclusive(c.lo, c.hi) : rng.RangeIntInclusive(c.lo, c.hi);
            ASSERT_GE(v, c.minExpected);
            ASSERT_LE(v, c.maxExpected);
            seenMin = std::min(seenMin, v);
            seenMax = std::max(seenMax, v);
        }
        // Staying inside the bounds is not enough; both ends must actually come up.
        EXPECT_EQ(seenMin, c.minExpected);
        EXPECT_EQ(seenMax, c.maxExpected);
    }
}

TEST(RngTest, WholeIntRangeReachesBothHalves) {
    Rng rng(5);
    int negatives = 0;
    // The range holds 2^32 values, a count that wraps to 0 in 32 bits and so needs its own
    // handling. Half the draws should be negative: 500 expected with a deviation of about 16,
    // which puts the limits about 6 deviations away.
    for (int i = 0; i < 1000; ++i) negatives += rng.RangeIntInclusive(INT_MIN, INT_MAX) < 0;
    EXPECT_GT(negatives, 400);
    EXPECT_LT(negatives, 600);
    // One below the whole range goes through the bounded path.
    for (int i = 0; i < 1000; ++i) EXPECT_LT(rng.RangeIntExclusive(INT_MIN, INT_MAX), INT_MAX);
}

// Three values with a bound of 3 * 2^30: modulo reduction would favour the first third.
TEST(RngTest, LargeRangeIsUnbiased) {
    Rng rng(11);
    constexpr int kDraws = 30000;
    std::array<int, 3> thirds{};
    const int hi = 3 * (1 << 29) - 1;  // 1.6e9 values
    // Dividing by 2^29 turns a draw into the index of its third: 0 up to 2^29 - 1 gives 0, and hi
    // itself gives 2.
    for (int i = 0; i < kDraws; ++i)
        ++thirds[static_cast<std::size_t>(rng.RangeIntInclusive(0, hi) / (1 << 29))];
    for (const int count : thirds) EXPECT_NEAR(count, kDraws / 3, 450);  // ~5 sigma
}

TEST(RngTest, DiceAreFair) {
    Rng rng(3);
    std::array<int, 6> faces{};
    for (int i = 0; i < 60000; ++i) ++faces[static_cast<std::size_t>(rng.RangeIntInclusive(1, 6) - 1)];
    // The deviation per face is sqrt(60000 * 1/6 * 5/6), about 91, so 460 allows about 5 of them.
    for (const int count : faces) EXPECT_NEAR(count, 10000, 460);
}

TEST(RngTest, FloatRanges) {
    struct Case {
        float lo, hi;
    };
    // The width of the row from -max to max overflows a float, so computing hi - lo directly would
    // give infinity.
    const Case cases[] = {
        {0.0f, 1.0f},    {2.0f, -3.0f},  // lo > hi: a value between them
        {-1.0f, -1.0f},  {-std::numeric_limits<float>::max(), std::numeric_limits<float>::max()},
        {1e-30f, 1e30f},
    };
    Rng rng(8);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lo << ".." << c.hi);
        // The bounds may come in either order, so they are sorted before comparing.
        const float low = std::min(c.lo, c.hi), high = std::max(c.lo, c.hi);
        for (int i = 0; i < 1000; ++i) {
            const float v = rng.RangeFloatInclusive(c.lo, c.hi);
            ASSERT_TRUE(std::isfinite(v));
            ASSERT_GE(v, low);
            ASSERT_LE(v, high);
        }
    }
    float seenMin = 1.0f, seenMax = 0.0f, sum = 0.0f;
    for (int i = 0; i < 20000; ++i) {
        const float v = rng.Value01();
        seenMin = std::min(seenMin, v);
        seenMax = std::max(seenMax, v);
        sum += v;
    }
    EXPECT_GE(seenMin, 0.0f);
    EXPECT_LE(seenMax, 1.0f);
    // The mean of 20000 uniform draws deviates by about 0.289 / sqrt(20000) = 0.002, well within
    // 0.01.
    EXPECT_NEAR(sum / 20000.0f, 0.5f, 0.01f);
}

TEST(RngTest, SpherePoints) {
    Rng rng(21);
    Vector3 sum;
    for (int i = 0; i < 5000; ++i) {
        const Vector3 on = rng.OnUnitSphere();
        EXPECT_NEAR(on.Magnitude(), 1.0f, 1e-5f);
        // The sum of 5000 independent unit vectors has a typical length of sqrt(5000), about 71,
        // so the average is about 0.014 long, against a limit of 0.05.
        sum += on;
        EXPECT_LE(rng.InsideUnitSphere().SqrMagnitude(), 1.0f);
    }
    // Uniform directions average out near the centre.
    EXPECT_LT((sum / 5000.0f).Magnitude(), 0.05f);
}

TEST(RandomTest, GlobalGeneratorIsSeedable) {
    Random::SetSeed(77);
    const int first = Random::Global().RangeIntInclusive(0, 1000000);
    Random::SetSeed(77);
    EXPECT_EQ(Random::Global().RangeIntInclusive(0, 1000000), first);
    // The entropy seed is returned so that a random run can be replayed: seeding with it again
    // must give the same first draw.
    const std::uint64_t seed = Random::SeedFromEntropy();
    const std::uint32_t next = Random::Global().NextU32();
    Random::SetSeed(seed);
    EXPECT_EQ(Random::Global().NextU32(), next);
}

}  // namespace
}  // namespace vtr
