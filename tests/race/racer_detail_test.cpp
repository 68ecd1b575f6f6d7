/*
 * Checks the per-car race record by itself, without an engine or a scene: the top speed and the
 * sum taken from its checkpoint samples, the float comparison that gives NaN a fixed place, and
 * the orders used for ranking. Two small builders make records that differ only in their speeds or
 * only in their distance, so that a check isolates one sort key. The last test maps race type
 * values to their names.
 */
#include "race/racer_detail.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

#include "race/race_enums.h"

namespace vtr {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The sample list is optional and has to be created before the first push_back. Each sample is on
// lap 1 with sector time 0, so that speed alone tells two records apart.
Racer_Detail WithSpeeds(std::initializer_list<float> speeds) {
    Racer_Detail racer;
    racer.RacerSectorSpeedAndTime.emplace();
    for (float speed : speeds) racer.RacerSectorSpeedAndTime->push_back({1, 0.0f, speed});
    return racer;
}

Racer_Detail AtDistance(float distance) {
    Racer_Detail racer;
    racer.RacerDistance = distance;
    return racer;
}

TEST(RacerDetail, NewRecordIsEmpty) {
    const Racer_Detail racer;
    EXPECT_TRUE(racer.RacerName.empty());
    EXPECT_TRUE(racer.RacerLapTimes.empty());
    EXPECT_FALSE(racer.RacerSectorSpeedAndTime.has_value());
    // A record whose sample list does not exist yet reports 0, the same as one with an empty list.
    EXPECT_EQ(racer.RacerHighestSpeed(), 0.0f);
    EXPECT_EQ(racer.RacerSumOfSpeeds(), 0.0f);
}

TEST(RacerDetail, SpeedsOfTheCheckpointSamples) {
    struct Case {
        std::vector<float> speeds;
        float highest;
        float sum;
    };
    const Case cases[] = {
        {{}, 0.0f, 0.0f},
        {{0.0f, 85.5f, 120.0f}, 120.0f, 205.5f},
        // The running maximum starts at 0, the sum does not.
        {{-5.0f, -10.0f}, 0.0f, -15.0f},
    };
    for (const Case& c : cases) {
        Racer_Detail racer;
        racer.RacerSectorSpeedAndTime.emplace();
        for (float speed : c.speeds) racer.RacerSectorSpeedAndTime->push_back({1, 0.0f, speed});
        EXPECT_EQ(racer.RacerHighestSpeed(), c.highest);
        EXPECT_EQ(racer.RacerSumOfSpeeds(), c.sum);
    }
}

TEST(RacerDetail, FloatOrderPutsNaNBelowEveryNumber) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    struct Case {
        float a, b;
        int sign;
    };
    const Case cases[] = {
        {1.0f, 2.0f, -1},  {2.0f, 1.0f, 1},  {3.0f, 3.0f, 0},  {kNaN, kNaN, 0},
        {kNaN, -kInf, -1}, {-kInf, kNaN, 1}, {kNaN, 0.0f, -1}, {0.0f, -0.0f, 0},
    };
    for (const Case& c : cases) {
        const int result = CompareFloat(c.a, c.b);
        // Reduces the result to -1, 0 or 1, so that the test depends on its sign and not its size.
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " vs " << c.b;
    }
}

TEST(RacerDetail, ComparersOrderTheRanking) {
    std::vector<Racer_Detail> byDistance = {AtDistance(300), AtDistance(120), AtDistance(kNaN),
                                            AtDistance(500)};
    const RacerComparer distance;
    // std::sort needs a strict weak order. A plain < is false both ways for NaN, which would make
    // it equal to 120 and to 500 at once; ranking it below the numbers gives it one place, the
    // front.
    std::sort(byDistance.begin(), byDistance.end(),
              [&](const Racer_Detail& a, const Racer_Detail& b) { return distance.Compare(a, b) < 0; });
    EXPECT_TRUE(std::isnan(byDistance[0].RacerDistance));
    EXPECT_EQ(byDistance[1].RacerDistance, 120);
    EXPECT_EQ(byDistance[2].RacerDistance, 300);
    EXPECT_EQ(byDistance[3].RacerDistance, 500);

    const Racer_Detail slow = WithSpeeds({80.0f, 90.0f, 95.0f});  // top 95, sum 265
    const Racer_Detail fast = WithSpeeds({150.0f});               // top 150, sum 150
    // The ranking puts the highest first; the record's own orders go the other way.
    EXPECT_LT(RacerComparerByHighSpeed().Compare(fast, slow), 0);
    EXPECT_GT(fast.CompareToHighSpeed(slow), 0);
    EXPECT_LT(RacerComparerByTotalHighSpeed().Compare(slow, fast), 0);
    EXPECT_GT(slow.CompareToSpeedSum(fast), 0);
    EXPECT_EQ(slow.CompareTo(AtDistance(0)), 0);
    EXPECT_EQ(RacerComparerByHighSpeed().Compare(fast, WithSpeeds({150.0f})), 0);

    // A NaN sample never becomes the top speed, but poisons the sum, which then ranks last.
    const Racer_Detail broken = WithSpeeds({kNaN, 50.0f});
    EXPECT_EQ(broken.RacerHighestSpeed(), 50.0f);
    // NaN + 50 is NaN, the lowest value, so the highest-first order puts it behind the sum of 265.
    EXPECT_GT(RacerComparerByTotalHighSpeed().Compare(broken, slow), 0);
}

TEST(RaceEnums, RaceTypeNamesGoToTheHud) {
    EXPECT_EQ(RaceTypeName(RaceTypeEnum::TimeAttack), "TimeAttack");
    EXPECT_EQ(RaceTypeName(static_cast<RaceTypeEnum>(40)), "LapKnockout");
    EXPECT_EQ(RaceTypeName(RaceTypeEnum::Speedtrap), "Speedtrap");
    // A value without a name yields an empty text instead of failing.
    EXPECT_EQ(RaceTypeName(static_cast<RaceTypeEnum>(7)), "");
}

}  // namespace
}  // namespace vtr
