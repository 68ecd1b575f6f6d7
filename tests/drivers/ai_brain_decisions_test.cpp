// The brain's decisions that need no scene: braking or escaping behind a slower racer, passing an
// obstacle, and the escape point beside a new waypoint.

#include <gtest/gtest.h>

#include "drivers/ai_brain.h"
#include "drivers/vtr_racer_pro_ai.h"
#include "platform/base/log.h"
#include "platform/base/random.h"

namespace vtr {
namespace {

// Each row sets the three inputs and calls DecideBreaking on its own brain. The rows show that
// stress, temper and a way out decide together, not any one of them alone.
TEST(AiBrainDecisions, BrakingBehindASlowerRacer) {
    struct Case {
        eAIBehavior behaviour;
        eAIStress stress;
        bool canEscape;
        bool brakes;
    };
    // With a way out, a Normal driver brakes only once Stressed, while an Aggresive one does not
    // brake even then and an UnConfident one already brakes at Normal stress. The last row takes
    // the way out away, and the Aggresive driver brakes without any stress.
    const Case cases[] = {
        {eAIBehavior::Normal, eAIStress::Normal, true, false},
        {eAIBehavior::Normal, eAIStress::Awared, true, false},
        {eAIBehavior::Normal, eAIStress::Stressed, true, true},
        {eAIBehavior::Aggresive, eAIStress::Stressed, true, false},
        {eAIBehavior::UnConfident, eAIStress::Normal, true, true},
        {eAIBehavior::Aggresive, eAIStress::Normal, false, true},
    };
    for (const Case& c : cases) {
        // A new brain per row keeps state stored by one decision from reaching the next.
        AI_Brain brain;
        brain.AIStateBehavior = c.behaviour;
        brain.AIStressBehavior = c.stress;
        brain.AICanEscape = c.canEscape;
        EXPECT_EQ(brain.DecideBreaking(), c.brakes)
            << static_cast<int>(c.behaviour) << " " << static_cast<int>(c.stress) << " " << c.canEscape;
    }
}

// The starting steer is 0.05 rather than 0, so the table can tell a decision that adds to the
// steer from one that replaces it or leaves it alone.
TEST(AiBrainDecisions, PassingAnObstacle) {
    struct Case {
        bool leftFree, rightFree;
        eAIRivalPosition rival;
        eAIRoadPosition road;
        float steerAfter;  // from a SteerFactor of 0.05
        bool hardBraking;
    };
    const float f = 0.2f;
    // With both sides free the road side decides: Right gives 0.05 - 0.2 = -0.15, Left gives 0.2
    // (the factor replaces the steer, it is not 0.25), and UnKnown leaves 0.05. With one side free
    // the factor is added towards it, so a blocked left gives 0.05 + 0.2 = 0.25. With no side left
    // the steer stays and hard braking starts.
    const Case cases[] = {
        {true, true, eAIRivalPosition::NoRival, eAIRoadPosition::Right, 0.05f - f, false},
        {true, true, eAIRivalPosition::NoRival, eAIRoadPosition::Left, f, false},
        {true, true, eAIRivalPosition::NoRival, eAIRoadPosition::UnKnown, 0.05f, false},
        {false, true, eAIRivalPosition::NoRival, eAIRoadPosition::Left, 0.05f + f, false},
        {true, false, eAIRivalPosition::NoRival, eAIRoadPosition::Right, 0.05f - f, false},
        {false, false, eAIRivalPosition::NoRival, eAIRoadPosition::Left, 0.05f, true},
        // A rival on a side blocks that side like an obstacle.
        {true, true, eAIRivalPosition::Left, eAIRoadPosition::Left, 0.05f + f, false},
        {true, true, eAIRivalPosition::Right, eAIRoadPosition::Left, 0.05f - f, false},
        {false, true, eAIRivalPosition::Right, eAIRoadPosition::Left, 0.05f, true},
    };
    for (const Case& c : cases) {
        AI_Brain brain;
        brain.SteerFactor = 0.05f;
        brain.ObstacleAvoidFactor = f;
        brain.ObstacleAvoidToLeft = c.leftFree;
        brain.ObstacleAvoidToRight = c.rightFree;
        brain.AICurrentRoadPosition = c.road;
        // The flag arguments are not used: the sides come from the fields.
        brain.DecideObsticleAvoid(!c.leftFree, !c.rightFree, c.rival);
        // The expected values are float sums, so they are compared within rounding.
        EXPECT_FLOAT_EQ(brain.SteerFactor, c.steerAfter)
            << c.leftFree << c.rightFree << static_cast<int>(c.rival);
        EXPECT_EQ(brain.AIHardBraking, c.hardBraking);
    }
}

// The tests check ranges of random results, so a fixed seed gives each run the same draws. The
// brain is new for each test but is kept through the loops inside one, so flags and road sides set
// by one call are still there for the next.
class EscapePoint : public ::testing::Test {
protected:
    void SetUp() override { Random::SetSeed(3); }
    // Reseeding keeps tests that run later from continuing this fixture's random sequence.
    void TearDown() override { Random::SetSeed(0); }
    AI_Brain brain;
};

TEST_F(EscapePoint, FirstWaypointKeepsTheProposalWithinTheRoad) {
    // A proposal of 12 m on a 5 m half-road is replaced by a point on the road.
    for (int i = 0; i < 50; ++i) {
        // Waypoint index 0 and an UnKnown old side stand for a start without any history, so the
        // side has to come from the offset itself.
        const float escape = brain.ThinkNewEscapePoint(5.0f, 5.0f, 0, 12.0f, 0.0f, eAIRoadPosition::UnKnown);
        EXPECT_GE(escape, 0.2f);
        EXPECT_LE(escape, 5.0f);
        // A positive offset lies on the left and a negative one on the right: the replaced 12 m
        // ends between 0.2 and 5 and reads Left, the kept -3 reads Right.
        EXPECT_EQ(brain.AICurrentRoadPosition, eAIRoadPosition::Left);
        EXPECT_EQ(brain.AIOldRoadPosition, eAIRoadPosition::Left);
    }
    // A proposal within the road is kept.
    EXPECT_EQ(brain.ThinkNewEscapePoint(5.0f, 5.0f, 0, -3.0f, 0.0f, eAIRoadPosition::UnKnown), -3.0f);
    EXPECT_EQ(brain.AICurrentRoadPosition, eAIRoadPosition::Right);
}

TEST_F(EscapePoint, WithoutAvoidanceTheOffsetStaysSmall) {
    // 1.5 lies between the two half-widths tried below, 5 m and 1 m, so one call is limited by the
    // factor and the other by the road.
    brain.AIEscapeFactor = 1.5f;
    brain.AIOldRoadPosition = eAIRoadPosition::Right;
    for (int i = 0; i < 50; ++i) {
        // Wider road than the escape factor: 0.5 … 1.5 m, on the right (negative) side.
        brain.AIOldRoadPosition = eAIRoadPosition::Right;
        const float wide = brain.ThinkNewEscapePoint(5.0f, 5.0f, 3, -2.0f, 1.0f, brain.AIOldRoadPosition);
        // Offsets on the right are negative, so the bounds swap: the value nearest the middle,
        // -0.5, is the upper one.
        EXPECT_LE(wide, -0.5f);
        EXPECT_GE(wide, -1.5f);
        // Narrow road: 0.2 m … its width.
        const float narrow = brain.ThinkNewEscapePoint(1.0f, 1.0f, 3, -2.0f, 1.0f, brain.AIOldRoadPosition);
        EXPECT_LE(narrow, -0.2f);
        EXPECT_GE(narrow, -1.0f);
        // Side correction stays on here, unlike after a planned escape, where the test below
        // expects it off.
        EXPECT_TRUE(brain.UseSideCorrection);
    }
}

TEST_F(EscapePoint, ASideChangeCloseAheadIsUndone) {
    // The capture has to exist before the call whose messages are counted, and the brain writes
    // them only with EnableDebugMessages on.
    Log::Capture log;
    brain.EnableDebugMessages = true;
    brain.AIOldRoadPosition = eAIRoadPosition::Right;
    // The proposal points left; the waypoint is only 10 m to the side: the car stays right.
    const float escape = brain.ThinkNewEscapePoint(4.0f, 4.0f, 5, 3.0f, 10.0f, eAIRoadPosition::Right);
    // The +3 proposal alone would read as Left. Both the current and the old side must end up
    // Right, or the next waypoint would start from the change that was undone.
    EXPECT_EQ(brain.AICurrentRoadPosition, eAIRoadPosition::Right);
    EXPECT_EQ(brain.AIOldRoadPosition, eAIRoadPosition::Right);
    EXPECT_LT(escape, 0.0f) << "side-corrected to the right";
    EXPECT_EQ(log.Count(LogLevel::Info, "STAYING RIGHT"), 1);
    EXPECT_EQ(log.Count(LogLevel::Info, "NO ESCAPE - ESCAPE FACTOR"), 1);
}

// AIWillAvoid and AIWillEscape together ask for a planned escape. The half-widths differ, 2 m left
// and 3 m right, so the range of the result shows which side's width was used.
TEST_F(EscapePoint, PlannedEscapeTakesTheFreeSideOnce) {
    Log::Capture log;
    brain.EnableDebugMessages = true;
    struct Case {
        eAIRoadPosition side;
        bool leftOK, rightOK;
        float low, high;
        const char* message;
    };
    // From the left with both sides free the car crosses over and may use up to the 3 m of the
    // right. With the right blocked it stays left in the outer half, 1 to 2 m. With neither side
    // free the offset is 0 and no direction is logged.
    const Case cases[] = {
        {eAIRoadPosition::Left, true, true, 0.2f, 3.0f, "LEFT - ESCAPING RIGHT"},
        {eAIRoadPosition::Left, true, false, 1.0f, 2.0f, "LEFT - ESCAPING LEFT"},
        {eAIRoadPosition::Right, true, true, 0.2f, 2.0f, "RIGHT - ESCAPING LEFT"},
        {eAIRoadPosition::Right, true, false, 2.0f, 3.0f, "RIGHT - ESCAPING RIGHT"},
        {eAIRoadPosition::Right, false, false, 0.0f, 0.0f, nullptr},
    };
    for (const Case& c : cases) {
        // The counts below expect exactly one message, so those of the previous row must go first.
        log.Clear();
        // The call clears both flags, so every row has to set them again.
        brain.AIWillAvoid = true;
        brain.AIWillEscape = true;
        brain.LeftSensorOK = c.leftOK;
        brain.RightSensorOK = c.rightOK;
        const float escape = brain.ThinkNewEscapePoint(2.0f, 3.0f, 4, 1.0f, 40.0f, c.side);
        EXPECT_GE(escape, c.low);
        EXPECT_LE(escape, c.high);
        EXPECT_FALSE(brain.AIWillEscape) << "the escape is used up";
        EXPECT_FALSE(brain.AIWillAvoid);
        // The offsets in this table are positive even for a car on the right; with side correction
        // off, the sign is not turned to match the side.
        EXPECT_FALSE(brain.UseSideCorrection);
        EXPECT_EQ(log.Count(LogLevel::Info, "I NEED TO ESCAPE!"), 1);
        if (c.message != nullptr) {
            EXPECT_EQ(log.Count(LogLevel::Info, c.message), 1);
        }
    }
}

// Avoiding without a planned escape splits the 4 m half-road at 2 m. The car is on the right, so
// away from a rival on its left means further out, 2 to 4 m, and away from one on its right means
// towards the middle, 0.1 to 2 m.
TEST_F(EscapePoint, AvoidingARivalTakesTheHalfAwayFromIt) {
    brain.AIWillAvoid = true;
    brain.AIWillEscape = false;
    brain.AIAvoidingRivalRoadPosition = eAIRoadPosition::Right;
    for (int i = 0; i < 30; ++i) {
        // Both directions alternate on one brain, so a result that depended on the previous call's
        // rival would show up.
        brain.AIAvoidingRivalAvoidPosition = eAIRivalPosition::Left;
        const float awayFromLeft =
            brain.ThinkNewEscapePoint(4.0f, 4.0f, 2, 1.0f, 40.0f, eAIRoadPosition::Right);
        EXPECT_GE(awayFromLeft, 2.0f);
        EXPECT_LE(awayFromLeft, 4.0f);
        brain.AIAvoidingRivalAvoidPosition = eAIRivalPosition::Right;
        const float awayFromRight =
            brain.ThinkNewEscapePoint(4.0f, 4.0f, 2, 1.0f, 40.0f, eAIRoadPosition::Right);
        EXPECT_GE(awayFromRight, 0.1f);
        EXPECT_LE(awayFromRight, 2.0f);
    }
}

}  // namespace
}  // namespace vtr

namespace vtr {
namespace {

// Upper limits belong to the lower band: 30 is still in m_0_30FPS and 30.5 is in the next. A rate
// of 0 falls in the first band, and the last has no upper end.
TEST(ProDriverSmoothingBands, FrameRateBands) {
    SmootingData data;
    struct Case {
        float fps;
        const SmoothingBase* band;
    };
    const Case cases[] = {{0.0f, &data.m_0_30FPS},   {30.0f, &data.m_0_30FPS},  {30.5f, &data.m_30_45FPS},
                          {45.0f, &data.m_30_45FPS}, {45.5f, &data.m_45_60FPS}, {60.0f, &data.m_45_60FPS},
                          {60.5f, &data.m_60_NFPS},  {240.0f, &data.m_60_NFPS}};
    // Comparing addresses rather than values tells bands apart even when their settings are equal,
    // and requires Band to return a reference into data.
    for (const Case& c : cases) EXPECT_EQ(&data.Band(c.fps), c.band) << c.fps;
}

}  // namespace
}  // namespace vtr
