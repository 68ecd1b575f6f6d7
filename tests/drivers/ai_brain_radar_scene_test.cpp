// The brain's radar and ray sensors against hand-placed rivals and obstacles: stress and radar
// period, the avoidance steer of the three kinds of encounter, braking or escaping behind a slower
// racer, the obstacle and rear sensors. The subject is the fixture car standing at the origin facing
// +z with its driver switched off; each radar cycle is run by hand.

#include <gtest/gtest.h>

#include <optional>

#include "control/vtr_racer_ai_awareness.h"
#include "drivers/vtr_racer_pro_ai.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/project_settings.h"
#include "platform/core/template.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "tests/drivers/driver_scene_support.h"

namespace vtr::test {
namespace {

using nlohmann::json;

class SceneBrainRadar : public DriverScene {
protected:
    void SetUp() override {
        DriverScene::SetUp();
        LoadOval([](json& scene) {
            json kept = json::array();
            for (json& object : scene["objects"]) {
                if (object["name"] == "Ground") kept.push_back(object);
            }
            scene["objects"] = kept;
        });
        Object& car = Instantiate(*LoadTemplate("templates/ai_car"), Vector3::zero, Quaternion::Identity());
        Steps(1);
        brain = car.GetComponent<Vtr_Racer_Pro_AI>();
        brain->SetEnabled(false);
        brain->VehicleSpeed = 100.0f;
        ai = ProjectSettings::Current().NameToIndex("AI");
        obstacle = ProjectSettings::Current().NameToIndex("OBSTACLE");
    }

    // A box collider on LAYER at POSITION (its node's centre), SIZE metres, facing YAW degrees.
    static Object& Box(const char* name, int layer, const Vector3& position, const Vector3& size,
                       float yaw = 0.0f, Object* parent = nullptr) {
        Object& object = CreateObject(name);
        if (parent != nullptr) object.GetNode().SetParent(&parent->GetNode(), false);
        object.GetNode().SetPositionAndRotation(position, Quaternion::Euler(0.0f, yaw, 0.0f));
        object.SetLayer(layer);
        object.AddComponent<BoxCollider>().SetSize(size);
        return object;
    }
    // A car-sized rival with a brain of its own driving SPEED km/h.
    Object& Rival(const Vector3& position, float yaw, float speed) const {
        Object& rival = Box("Rival", ai, position + Vector3(0.0f, 0.5f, 0.0f), {1.6f, 0.6f, 4.2f}, yaw);
        rival.AddComponent<AI_Brain>().VehicleSpeed = speed;
        return rival;
    }
    void Cycle() const {
        brain->NextDedectionCycle = 0.0f;
        brain->ExecuteRadar();
    }

    Vtr_Racer_Pro_AI* brain = nullptr;
    int ai = 0;
    int obstacle = 0;
};

TEST_F(SceneBrainRadar, NothingAroundNothingSeen) {
    Cycle();
    EXPECT_EQ(brain->DedectedRacerCount, 0.0f) << "its own colliders are not rivals";
    EXPECT_EQ(brain->AIStressBehavior, eAIStress::Normal);
    EXPECT_EQ(brain->SteerFactor, 0.0f);
    EXPECT_EQ(brain->ForwardSensorDistance, brain->ForwardSensorDistanceOriginal);
    EXPECT_FALSE(brain->AISoftBraking);
    EXPECT_FLOAT_EQ(brain->DedectionFrequency, brain->DedectionFrequencyOriginal);
}

TEST_F(SceneBrainRadar, StressAndRadarPeriodFollowTheEntries) {
    // One rival car standing beside, made of two colliders: two entries.
    Object& rival = CreateObject("Rival");
    rival.AddComponent<AI_Brain>();
    Object& front = Box("Front", ai, {3.0f, 0.5f, 1.0f}, {1.6f, 0.6f, 2.0f}, 0.0f, &rival);
    Cycle();
    EXPECT_EQ(brain->DedectedRacerCount, 1.0f);
    EXPECT_EQ(brain->AIStressBehavior, eAIStress::Awared);
    EXPECT_FLOAT_EQ(brain->DedectionFrequency, brain->DedectionFrequencyOriginal * 0.5f);
    EXPECT_FLOAT_EQ(brain->NextDedectionCycle, brain->DedectionFrequencyOriginal)
        << "the next cycle was set first";
    Box("Back", ai, {3.0f, 0.5f, -1.0f}, {1.6f, 0.6f, 2.0f}, 0.0f, &rival);
    Cycle();
    EXPECT_EQ(brain->DedectedRacerCount, 2.0f);
    EXPECT_EQ(brain->AIStressBehavior, eAIStress::Stressed);
    // Two entries keep the base period; only more than two cut it to a third.
    EXPECT_FLOAT_EQ(brain->DedectionFrequency, brain->DedectionFrequencyOriginal);
    Box("Side", ai, {-3.0f, 0.5f, 0.0f}, {1.6f, 0.6f, 4.0f}, 0.0f, &rival);
    Cycle();
    EXPECT_EQ(brain->DedectedRacerCount, 3.0f);
    EXPECT_FLOAT_EQ(brain->DedectionFrequency, brain->DedectionFrequencyOriginal / 3.0f);
    (void)front;
    // Between cycles nothing is re-evaluated.
    brain->NextDedectionCycle = 1.0f;
    brain->DedectedRacerCount = 7.0f;
    brain->ExecuteRadar();
    EXPECT_EQ(brain->DedectedRacerCount, 7.0f);
}

TEST_F(SceneBrainRadar, HeadOnRivalOnTheRightMakesItSteerLeft) {
    Rival({2.0f, 0.0f, 3.0f}, 180.0f, 60.0f);
    brain->VehicleSpeed = 60.0f;
    Cycle();
    EXPECT_FLOAT_EQ(brain->SteerFactor, -brain->CollisionAvoidFactor);
    EXPECT_TRUE(brain->AIWillAvoid);
}

TEST_F(SceneBrainRadar, SlowerRivalAheadOnTheLeftMakesItSteerRight) {
    Object& rival = Rival({-2.2f, 0.0f, 3.0f}, 0.0f, 50.0f);
    rival.GetComponent<AI_Brain>()->AICurrentRoadPosition = eAIRoadPosition::Left;
    brain->VehicleSpeed = 60.0f;
    Cycle();
    EXPECT_FLOAT_EQ(brain->SteerFactor, brain->CollisionAvoidFactor);
    EXPECT_EQ(brain->AIAvoidingRivalAvoidPosition, eAIRivalPosition::Left);
    EXPECT_EQ(brain->AIAvoidingRivalRoadPosition, eAIRoadPosition::Left);
}

TEST_F(SceneBrainRadar, CrossingAtEqualSpeedTheSmallerIdentityGivesWay) {
    // A rival from the right, crossing the car's path; created after the car, so its identity
    // number is the larger one.
    Object& rivalObject = Rival({3.0f, 0.0f, 3.0f}, -90.0f, 60.0f);
    AI_Brain& rival = *rivalObject.GetComponent<AI_Brain>();
    rival.AIRacerDedectionLayer = brain->AIRacerDedectionLayer;
    ASSERT_LT(brain->GetObject().InstanceId(), rivalObject.InstanceId());
    brain->VehicleSpeed = 60.0f;
    Cycle();
    rival.NextDedectionCycle = 0.0f;
    rival.ExecuteRadar();
    // The car turns away from the rival's direction of travel (it comes from the right going left).
    EXPECT_EQ(brain->SteerFactor, 1.0f);
    EXPECT_EQ(rival.SteerFactor, 0.0f) << "the rival keeps its line";
}

TEST_F(SceneBrainRadar, FasterCarEscapesUntilBothSidesWereBlockedOnce) {
    Rival({0.0f, 0.0f, 11.0f}, 0.0f, 40.0f);
    // Free sides: an escape is planned.
    Cycle();
    EXPECT_LT(brain->ForwardSensorDistance, 10.0f) << "shortened to the racer ahead";
    EXPECT_TRUE(brain->AIWillEscape);
    EXPECT_TRUE(brain->AICanEscape);
    EXPECT_FALSE(brain->AISoftBraking);
    // Both sides blocked: it gives up escaping and brakes.
    Object& left = Box("Left", ai, {-4.0f, 0.5f, 8.0f}, {2.0f, 1.0f, 2.0f});
    Object& right = Box("Right", ai, {4.0f, 0.5f, 8.0f}, {2.0f, 1.0f, 2.0f});
    brain->ForwardSensorDistance = brain->ForwardSensorDistanceOriginal;
    Cycle();
    EXPECT_FALSE(brain->LeftSensorOK);
    EXPECT_FALSE(brain->RightSensorOK);
    EXPECT_FALSE(brain->AICanEscape);
    EXPECT_FALSE(brain->AIWillEscape);
    EXPECT_TRUE(brain->AISoftBraking);
    // Free again: still braking, for the rest of the race.
    Destroy(left);
    Destroy(right);
    Steps(1);
    brain->ForwardSensorDistance = brain->ForwardSensorDistanceOriginal;
    Cycle();
    EXPECT_FALSE(brain->AIWillEscape);
    EXPECT_TRUE(brain->AISoftBraking);
}

TEST_F(SceneBrainRadar, UnconfidentDriverBrakesHardWhenClose) {
    brain->AIStateBehavior = eAIBehavior::UnConfident;
    Rival({0.0f, 0.0f, 12.0f}, 0.0f, 40.0f);
    Cycle();
    EXPECT_TRUE(brain->AISoftBraking);
    EXPECT_FALSE(brain->AIHardBraking);
    EXPECT_FALSE(brain->AIWillEscape);
    // At most DedectionRadius ahead: hard braking too.
    Object& close = Rival({0.0f, 0.0f, 6.5f}, 0.0f, 40.0f);
    (void)close;
    Cycle();
    EXPECT_LE(brain->ForwardSensorDistance, brain->DedectionRadius);
    EXPECT_TRUE(brain->AIHardBraking);
}

TEST_F(SceneBrainRadar, APlayersCarAheadCountsAsARival) {
    // The player's car, at rest 11 m ahead, seen through its awareness component.
    Object& player = Box("Player", ai, {0.0f, 0.5f, 11.0f}, {1.6f, 0.6f, 4.2f});
    player.AddComponent<Vtr_Racer_AI_Awareness>();
    brain->VehicleSpeed = 0.0f;
    Cycle();
    EXPECT_LT(brain->ForwardSensorDistance, brain->ForwardSensorDistanceOriginal);
    EXPECT_FALSE(brain->AIClosingBraking) << "both at rest, well apart";
    EXPECT_FALSE(brain->AIWillEscape);
    // Closing on it at 40 km/h: the way round is planned and, that close, a full stop asked for.
    brain->VehicleSpeed = 40.0f;
    brain->ForwardSensorDistance = brain->ForwardSensorDistanceOriginal;
    Cycle();
    EXPECT_TRUE(brain->AIWillEscape);
    EXPECT_TRUE(brain->AIClosingBraking);
    // Once the way is clear the sensor returns to its own length and the stop is called off.
    Destroy(player);
    Steps(1);
    Cycle();
    EXPECT_EQ(brain->ForwardSensorDistance, brain->ForwardSensorDistanceOriginal);
    EXPECT_FALSE(brain->AIClosingBraking);
}

TEST_F(SceneBrainRadar, ARacerStandingAheadIsRoundedOnTheSideAwayFromItsMiddle) {
    // Standing 14 m ahead, a little right of the car's line: the way round is on the left.
    Object& player = Box("Player", ai, {0.4f, 0.5f, 14.0f}, {1.6f, 0.6f, 4.2f});
    player.AddComponent<Vtr_Racer_AI_Awareness>();
    Cycle();
    EXPECT_TRUE(brain->AIPassingStopped);
    EXPECT_EQ(brain->PassSide, -1.0f);
    EXPECT_GT(brain->PassHoldTime, 0.0f);
    EXPECT_EQ(brain->CloseRivalSide, 0.0f) << "14 m is not close";
    Destroy(player);
    Steps(1);
    // Close ahead on the right: the driver is not to steer right.
    Object& near = Box("Near", ai, {0.4f, 0.5f, 6.0f}, {1.6f, 0.6f, 4.2f});
    near.AddComponent<Vtr_Racer_AI_Awareness>();
    brain->ForwardSensorDistance = brain->ForwardSensorDistanceOriginal;
    Cycle();
    EXPECT_EQ(brain->CloseRivalSide, 1.0f);
}

TEST_F(SceneBrainRadar, ObstacleAheadIsPassedOnTheFreeSideEveryOtherCycle) {
    brain->AICurrentRoadPosition = eAIRoadPosition::Right;
    // Blocked on the left at the side sensor's reach.
    Box("Obstacle", obstacle, {0.0f, 0.5f, 10.0f}, {1.0f, 1.0f, 1.0f});
    Box("LeftWall", obstacle, {-4.0f, 0.5f, 8.0f}, {2.0f, 1.0f, 2.0f});
    Cycle();
    EXPECT_TRUE(brain->ObstacleIsAvoiding);
    EXPECT_FALSE(brain->ObstacleAvoidToLeft);
    EXPECT_TRUE(brain->ObstacleAvoidToRight);
    EXPECT_FLOAT_EQ(brain->SteerFactor, brain->ObstacleAvoidFactor) << "pass on the right";
    EXPECT_NE(brain->PredictedCollisionTimeOld, 0.0f);
    // The next cycle rests: the latch is cleared, the sides are not looked at again.
    brain->ObstacleAvoidToRight = false;
    Cycle();
    EXPECT_EQ(brain->PredictedCollisionTimeOld, 0.0f);
    EXPECT_TRUE(brain->AIHardBraking) << "the stale sides now read as both blocked";
    Cycle();
    EXPECT_TRUE(brain->ObstacleAvoidToRight) << "evaluated again";
}

TEST_F(SceneBrainRadar, RacerAndObstacleSensorsEachSeeTheirOwnLayersToTheirOwnLengths) {
    // Both sensors look along the same front rays; what each finds must not depend on the other.
    const Node& point = *brain->CachedDistancePoint;
    const float from = point.Position().z;  // m, where the front rays start
    brain->ForwardSensorDistanceOriginal = 20.0f;
    struct Case {
        const char* what;
        float racerAhead;     // m from the ray start to the racer's near face; 0: none
        float obstacleAhead;  // m to the obstacle's near face; 0: none
        float obstacleLength;
        bool racerSeen;
        bool obstacleSeen;
    };
    const Case cases[] = {
        {"an obstacle behind a racer", 9.0f, 12.0f, 15.0f, true, true},
        {"an obstacle past its sensor's length, within the racer length", 0.0f, 17.0f, 15.0f, false, false},
        {"a racer past its sensor's length, within the obstacle length", 22.0f, 0.0f, 30.0f, false, false},
        {"a racer behind an obstacle, past the obstacle length", 17.0f, 6.0f, 15.0f, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        brain->ObstacleDetectionDistance = c.obstacleLength;
        brain->ForwardSensorDistance = brain->ForwardSensorDistanceOriginal;
        brain->PredictedCollisionTimeOld = 0.0f;
        brain->ObstacleIsAvoiding = false;
        Object* racer = nullptr;
        Object* post = nullptr;
        if (c.racerAhead > 0.0f) {
            racer = &Box("Player", ai, {0.0f, 0.5f, from + c.racerAhead + 2.1f}, {1.6f, 0.6f, 4.2f});
            racer->AddComponent<Vtr_Racer_AI_Awareness>();
        }
        if (c.obstacleAhead > 0.0f) {
            post = &Box("Post", obstacle, {0.0f, 0.5f, from + c.obstacleAhead + 0.5f}, {1.0f, 1.0f, 1.0f});
        }
        Steps(1);
        const float length = brain->ForwardSensorDistance;
        const std::optional<RaycastHit> own = Physics::Raycast(
            point.Position(), point.Forward(), length, brain->AIRacerDedectionLayer, QueryTriggers::Ignore);
        Cycle();
        EXPECT_EQ(brain->ForwardSensorDistance < length, c.racerSeen);
        if (c.racerSeen) {
            ASSERT_TRUE(own.has_value());
            EXPECT_EQ(brain->ForwardSensorDistance, own->distance)
                << "the racer sensor's own ray, to the bit";
        }
        EXPECT_EQ(brain->ObstacleIsAvoiding, c.obstacleSeen);
        if (racer != nullptr) Destroy(*racer);
        if (post != nullptr) Destroy(*post);
        Steps(1);
    }
}

TEST_F(SceneBrainRadar, ObstacleBehindStopsReversing) {
    brain->AIReversing = true;
    Box("Post", obstacle, {0.0f, 0.5f, -2.6f}, {1.0f, 1.0f, 0.4f});
    Cycle();
    EXPECT_FALSE(brain->AIReversing);
    EXPECT_TRUE(brain->ReverseLockedbyObstacle);
    EXPECT_FALSE(brain->ObstacleIsAvoiding) << "the front sensors were off while reversing";
}

}  // namespace
}  // namespace vtr::test
