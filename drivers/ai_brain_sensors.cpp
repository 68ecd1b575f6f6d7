// The brain's ray sensors, run after each radar cycle: the racer ahead (brake or plan an escape),
// obstacles ahead (pass on a free side or brake hard) and the rear sensor of a reversing car.
//
// Geometry, in the frame of the distance point D (origin O, local x offset x): the forward ray
// runs ForwardSensorDistance ahead of O; the two outer front rays start 0.1 m either side and
// spread by ForwardSensorWide; the side rays start 0.5 m either side and spread by SideSensorWide;
// the wall rays start there too and point straight sideways for WallSensorDistance.

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "drivers/ai_brain.h"
#include "drivers/local_point.h"
#include "drivers/racer_radar.h"
#include "platform/base/text.h"
#include "platform/core/gizmos.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/math/mathf.h"
#include "platform/physics/physics.h"

namespace vtr {
namespace {

constexpr float kFrontRayOffset = 0.1f;  // m beside the distance point
constexpr float kSideRayOffset = 0.5f;   // m beside the distance point
// A full stop is asked for when the racer ahead is nearer than this gap plus the distance the gap
// closes in kClosingBrakeTime. The time covers a radar period (the sensors look once a period)
// and a car's braking from a racing pace to the rival's.
constexpr float kStandoffGap = 3.0f;       // m
constexpr float kClosingBrakeTime = 1.6f;  // s
constexpr float kMetresPerSecondPerKmh = 1.0f / 3.6f;
// A racer ahead slower than this counts as standing, and within this reach it is driven round.
constexpr float kStandingRacerKmh = 3.0f;
constexpr float kPassStandingReach = 15.0f;  // m
constexpr float kPassHold = 1.5f;            // s the heading is held after the sensor lost it
constexpr float kCloseRivalReach = 8.0f;     // m ahead within which a racer is not steered towards

std::optional<RaycastHit> Cast(const Vector3& origin, const Vector3& direction, float distance,
                               LayerMask mask) {
    return Physics::Raycast(origin, direction, distance, mask, QueryTriggers::Ignore);
}

struct SensorRays {
    Vector3 centre;
    Vector3 frontLeftOrigin, frontRightOrigin, sideLeftOrigin, sideRightOrigin;
    Vector3 forward, frontLeft, frontRight, sideLeft, sideRight, wallLeft, wallRight;
};

// The racer and the obstacle sensor cast the same three front rays (same origins and directions)
// on other layers and to other lengths. One cast over both layer sets, to the longer length, shows
// whether anything of either set lies on a ray: a sensor whose layers it did not see is spared
// its own cast, one whose layers it saw casts its own ray as before, so the hit a sensor acts on
// is always that of its own ray.
struct FrontRay {
    const Vector3& origin;
    const Vector3& direction;
};

struct FrontRaySurvey {
    bool surveyed = false;
    bool racers = false;     // something on the racer layers within the racer length
    bool obstacles = false;  // something on the obstacle layers within the obstacle length
};

// The same hit point measured along segments of other lengths differs by rounding only; within
// this much (m) past a length a hit still counts as seen, so nothing is ever skipped that the
// sensor's own cast would find.
constexpr float kSurveySlack = 0.01f;

FrontRaySurvey Survey(const FrontRay& ray, LayerMask racers, float racerLength, LayerMask obstacles,
                      float obstacleLength, std::vector<RaycastHit>& hits) {
    FrontRaySurvey survey;
    survey.surveyed = true;
    Physics::RaycastAll(ray.origin, ray.direction, std::max(racerLength, obstacleLength), hits,
                        LayerMask{racers.bits | obstacles.bits}, QueryTriggers::Ignore);
    for (const RaycastHit& hit : hits) {
        const int layer = hit.Layer();
        survey.racers =
            survey.racers || (racers.Contains(layer) && hit.distance <= racerLength + kSurveySlack);
        survey.obstacles =
            survey.obstacles || (obstacles.Contains(layer) && hit.distance <= obstacleLength + kSurveySlack);
    }
    return survey;
}

}  // namespace

void AI_Brain::CalculateEscaping() {
    const Node* point = CachedDistancePoint.Get();
    if (point == nullptr) return;

    SideSensorWide = std::tan(SideSensorAngle * Mathf::Deg2Rad) * SideSensorDistance;
    // The outer front rays spread with the side sensor's length, not the forward one.
    ForwardSensorWide = std::tan(ForwardSensorAngle * Mathf::Deg2Rad) * SideSensorDistance;

    SensorRays rays;
    rays.centre = point->Position();
    const Vector3 right = point->Right();
    const float x = point->LocalPosition().x;
    auto beside = [&](float offset) { return rays.centre + right * (x + offset); };
    rays.frontLeftOrigin = beside(-kFrontRayOffset);
    rays.frontRightOrigin = beside(kFrontRayOffset);
    rays.sideLeftOrigin = beside(-kSideRayOffset);
    rays.sideRightOrigin = beside(kSideRayOffset);
    rays.forward = point->TransformDirection({0.0f, 0.0f, ForwardSensorDistance});
    rays.frontLeft = point->TransformDirection({-ForwardSensorWide, 0.0f, ForwardSensorDistance});
    rays.frontRight = point->TransformDirection({ForwardSensorWide, 0.0f, ForwardSensorDistance});
    rays.sideLeft = point->TransformDirection({-SideSensorWide, 0.0f, SideSensorDistance});
    rays.sideRight = point->TransformDirection({SideSensorWide, 0.0f, SideSensorDistance});
    rays.wallLeft = point->TransformDirection({-WallSensorDistance, 0.0f, 0.0f});
    rays.wallRight = point->TransformDirection({WallSensorDistance, 0.0f, 0.0f});
    if (ShowNavDebugLines) {
        DebugDraw::Line(rays.centre, rays.centre + rays.forward, Color::blue);
        DebugDraw::Line(rays.frontLeftOrigin, rays.frontLeftOrigin + rays.frontLeft, Color::blue);
        DebugDraw::Line(rays.frontRightOrigin, rays.frontRightOrigin + rays.frontRight, Color::blue);
        DebugDraw::Line(rays.sideLeftOrigin, rays.sideLeftOrigin + rays.wallLeft, Color::magenta);
        DebugDraw::Line(rays.sideRightOrigin, rays.sideRightOrigin + rays.wallRight, Color::magenta);
    }

    const FrontRay front[] = {{rays.centre, rays.forward},
                              {rays.frontLeftOrigin, rays.frontLeft},
                              {rays.frontRightOrigin, rays.frontRight}};
    FrontRaySurvey surveys[3];
    const bool obstaclesLook = ObstacleAvoidingEnabled && !AIReversing;

    // 1. A racer ahead: the forward ray, else the front left, else the front right one.
    const float racerLength = ForwardSensorDistance;
    auto racerCast = [&](int i) -> std::optional<RaycastHit> {
        if (obstaclesLook) {
            surveys[i] = Survey(front[i], AIRacerDedectionLayer, racerLength, ObstacleDedectionLayer,
                                ObstacleDetectionDistance, frontRayHits_);
            if (!surveys[i].racers) return std::nullopt;
        }
        return Cast(front[i].origin, front[i].direction, racerLength, AIRacerDedectionLayer);
    };
    std::optional<RaycastHit> ahead = racerCast(0);
    if (!ahead) ahead = racerCast(1);
    if (!ahead) ahead = racerCast(2);
    if (ahead) {
        // The sensor shortens to the racer ahead until the way is clear.
        ForwardSensorDistance = ahead->distance;
        // Any racer counts, the player's car (seen through its awareness component) as much as
        // another computer car: a driver that saw only brains ran into the player from behind.
        Object& holder = GetParent(ahead->GetNode());
        const IVtrRacer* other = &holder != &GetObject() ? holder.GetComponent<IVtrRacer>() : nullptr;
        const float closing =
            other != nullptr ? (VehicleSpeed - other->Speed()) * kMetresPerSecondPerKmh : 0.0f;
        AIClosingBraking = other != nullptr && closing >= 0.0f &&
                           ahead->distance < kStandoffGap + closing * kClosingBrakeTime;
        CloseRivalSide = 0.0f;
        if (other != nullptr && ahead->distance < kCloseRivalReach) {
            CloseRivalSide = LocalPointOf(*point, other->Position()).x > 0.0f ? 1.0f : -1.0f;
        }
        if (other != nullptr && other->Speed() < kStandingRacerKmh && ahead->distance < kPassStandingReach) {
            // Round it on the side away from its middle.
            if (!AIPassingStopped) {
                const Vector3 at = LocalPointOf(*point, other->Position());
                PassSide = at.x > 0.0f ? -1.0f : 1.0f;
            }
            AIPassingStopped = true;
            PassHoldTime = kPassHold;
        }
        if (other != nullptr && VehicleSpeed - other->Speed() > 0.0f) {
            PredictedCollisionTime = PredictNearestApproachTime(*other);
            if (!DecideBreaking()) {
                LeftSensorOK =
                    !Cast(rays.sideLeftOrigin, rays.sideLeft, SideSensorDistance, AIRacerDedectionLayer);
                RightSensorOK =
                    !Cast(rays.sideRightOrigin, rays.sideRight, SideSensorDistance, AIRacerDedectionLayer);
                if (ShowNavDebugLines) {
                    DebugDraw::Line(rays.sideLeftOrigin, rays.sideLeftOrigin + rays.sideLeft, Color::blue);
                    DebugDraw::Line(rays.sideRightOrigin, rays.sideRightOrigin + rays.sideRight, Color::blue);
                }
                if (LeftSensorOK || RightSensorOK) {
                    WriteToConsole("I'm faster - looking for escape! ");
                    AIWillAvoid = true;
                    AICanEscape = true;
                    AIWillEscape = true;
                } else {
                    // Escaping is given up for good: from now on this brain brakes behind slower racers.
                    WriteToConsole("I'm faster - Sensors sux");
                    AICanEscape = false;
                    AIWillEscape = false;
                }
            }
            if (DecideBreaking()) {
                WriteToConsole("I'm faster - breaking!");
                AISoftBraking = true;
                if (ForwardSensorDistance <= DedectionRadius) {
                    AIHardBraking = true;
                    WriteToConsole("I'm faster - HARD  breaking!");
                }
            }
        }
    } else {
        ForwardSensorDistance = ForwardSensorDistanceOriginal;
        AISoftBraking = false;
        AIHardBraking = false;
        AIClosingBraking = false;
        CloseRivalSide = 0.0f;
    }

    // 2. Obstacles ahead and beside. While one stays in view the sensor evaluates on every other
    // cycle and rests on the ones between.
    if (obstaclesLook) {
        const LayerMask mask = ObstacleDedectionLayer;
        auto obstacleCast = [&](int i) -> std::optional<RaycastHit> {
            if (surveys[i].surveyed && !surveys[i].obstacles) return std::nullopt;
            return Cast(front[i].origin, front[i].direction, ObstacleDetectionDistance, mask);
        };
        std::optional<RaycastHit> obstacle = obstacleCast(0);
        if (!obstacle) obstacle = obstacleCast(1);
        if (!obstacle) obstacle = obstacleCast(2);
        if (!obstacle) obstacle = Cast(rays.sideLeftOrigin, rays.wallLeft, WallSensorDistance, mask);
        if (!obstacle) obstacle = Cast(rays.sideRightOrigin, rays.wallRight, WallSensorDistance, mask);
        if (obstacle) {
            const float time = PredictCollisionTime(obstacle->GetObject());
            if (PredictedCollisionTimeOld != 0.0f) {
                PredictedCollisionTimeOld = 0.0f;
            } else {
                ObstacleIsAvoiding = true;
                PredictedCollisionTimeOld = time;
                if (EnableDebugMessages) WriteToConsole("Going to hit something in " + FloatText(time));
                ObstacleAvoidToLeft = !Cast(rays.sideLeftOrigin, rays.sideLeft, SideSensorDistance, mask);
                ObstacleAvoidToRight = !Cast(rays.sideRightOrigin, rays.sideRight, SideSensorDistance, mask);
                if (ShowNavDebugLines) {
                    DebugDraw::Line(rays.sideLeftOrigin, rays.sideLeftOrigin + rays.sideLeft, Color::magenta);
                    DebugDraw::Line(rays.sideRightOrigin, rays.sideRightOrigin + rays.sideRight,
                                    Color::magenta);
                }
            }
        } else {
            ObstacleIsAvoiding = false;
        }
        if (ObstacleIsAvoiding) DecideObsticleAvoid(false, false, AIAvoidingRivalAvoidPosition);
    }

    // 3. Behind a reversing car.
    CheckRear();
}

bool AI_Brain::DecideBreaking() const {
    // An aggressive driver never brakes for stress.
    return AIStateBehavior == eAIBehavior::UnConfident || !AICanEscape ||
           (AIStateBehavior == eAIBehavior::Normal && AIStressBehavior == eAIStress::Stressed);
}

void AI_Brain::DecideObsticleAvoid(bool CanAvoidToLeft, bool CaAvoidToRight,
                                   eAIRivalPosition AvoidingRivalPosition) {
    (void)CanAvoidToLeft;
    (void)CaAvoidToRight;
    const bool leftBlocked = !ObstacleAvoidToLeft || AvoidingRivalPosition == eAIRivalPosition::Left;
    const bool rightBlocked = !ObstacleAvoidToRight || AvoidingRivalPosition == eAIRivalPosition::Right;
    const float f = ObstacleAvoidFactor;
    if (!leftBlocked && !rightBlocked) {
        if (AICurrentRoadPosition == eAIRoadPosition::Right) {
            SteerFactor -= f;
        } else if (AICurrentRoadPosition == eAIRoadPosition::Left) {
            // Replaces the rival-avoidance steer.
            SteerFactor = f;
        }
    } else if (leftBlocked && !rightBlocked) {
        SteerFactor += f;  // pass on the right
    } else if (!leftBlocked && rightBlocked) {
        SteerFactor -= f;  // pass on the left
    } else {
        AIHardBraking = true;
    }
}

}  // namespace vtr
