/*
 * Keeps a computer-driven car clear of rivals by producing an avoidance steer and a set of state
 * flags. Initialize_AI stores the base values, loads the configuration and prepares the sensors,
 * and must run before ExecuteRadar. Each due radar cycle works in a fixed order: Detect fills
 * DedectedObjects, FilterDetected reduces them to ThreatRivals, and that list then feeds the
 * stress level, the steer and the next period. Between cycles the results stay as they were. The
 * approach functions near the end only pass positions and motion to ClosestApproach and change no
 * field of the car.
 */
#include "drivers/ai_brain.h"

#include <cmath>

#include "drivers/closest_approach.h"
#include "drivers/racer_radar.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/core/gizmos.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/math/mathf.h"
#include "platform/physics/physics.h"
#include "vehicle/step_order.h"

namespace vtr {

VTR_COMPONENT_ORDERED(AI_Brain, StepOrder::kCarDriver);

namespace {

constexpr std::string_view kDistancePointMissing =
    "VANTOR WARNING\nDistance checker object not found! Be sure _DistancePoint named object placed under "
    "child!";
// Colliders on one front ray over both sensors' layers: a few barrier boxes and racers.
constexpr size_t kExpectedFrontRayHits = 32;

}  // namespace

void AI_Brain::Fields(FieldVisitor& f) {
    f("AiConfigFile", AiConfigFile);
    f("EnableDebugMessages", EnableDebugMessages);
    f("CachedDistancePoint", CachedDistancePoint);
    f("CachedReversePoint", CachedReversePoint);
    f("myTransform", myTransform);
    f("ShowNavDebugLines", ShowNavDebugLines);
    f("DrawCollisonGizmo", DrawCollisonGizmo);
    f("RandomizeBehaviors", RandomizeBehaviors);
    f("AILevelBehavior", AILevelBehavior);
    f("AIStateBehavior", AIStateBehavior);
    f("AIStressBehavior", AIStressBehavior);
    f("AIRacerDedectionLayer", AIRacerDedectionLayer);
    f("ObstacleDedectionLayer", ObstacleDedectionLayer);
    f("DetectDisabledVehicles", DetectDisabledVehicles);
    f("DedectionRadius", DedectionRadius);
    f("DedectionFrequency", DedectionFrequency);
    f("DedectionFrequencyOriginal", DedectionFrequencyOriginal);
    f("NextDedectionCycle", NextDedectionCycle);
    f("CollisionAvoidAngle", CollisionAvoidAngle);
    f("CollisionAvoidAngleCos", CollisionAvoidAngleCos);
    f("CollisionAvoidTime", CollisionAvoidTime);
    f("CollisionAvoidFactor", CollisionAvoidFactor);
    f("CollisionAvoidSteer", CollisionAvoidSteer);
    f("WillReCalculate", WillReCalculate);
    f("AICurrentRoadPosition", AICurrentRoadPosition);
    f("AIOldRoadPosition", AIOldRoadPosition);
    f("AIAvoidingRivalAvoidPosition", AIAvoidingRivalAvoidPosition);
    f("AIAvoidingRivalRoadPosition", AIAvoidingRivalRoadPosition);
    f("AISpeedFactor", AISpeedFactor);
    f("AISteerFactor", AISteerFactor);
    f("AIEscapeFactor", AIEscapeFactor);
    f("AISoftBrakeFactor", AISoftBrakeFactor);
    f("AIHardBrakeFactor", AIHardBrakeFactor);
    f("AISoftBraking", AISoftBraking);
    f("AIHardBraking", AIHardBraking);
    f("AIClosingBraking", AIClosingBraking);
    f("AIPassingStopped", AIPassingStopped);
    f("PassSide", PassSide);
    f("PassHoldTime", PassHoldTime);
    f("CloseRivalSide", CloseRivalSide);
    f("ForwardSensorDistance", ForwardSensorDistance);
    f("ForwardSensorDistanceOriginal", ForwardSensorDistanceOriginal);
    f("ForwardSensorAngle", ForwardSensorAngle);
    f("ForwardSensorWide", ForwardSensorWide);
    f("SideSensorDistance", SideSensorDistance);
    f("SideSensorAngle", SideSensorAngle);
    f("SideSensorWide", SideSensorWide);
    f("WallSensorDistance", WallSensorDistance);
    f("ReverseSensorDistance", ReverseSensorDistance);
    f("AIReversing", AIReversing);
    f("ReverseLockedbyObstacle", ReverseLockedbyObstacle);
    f("AIWillAvoid", AIWillAvoid);
    f("AICanEscape", AICanEscape);
    f("AIWillEscape", AIWillEscape);
    f("SteerFactor", SteerFactor);
    f("VehicleSpeed", VehicleSpeed);
    f("PredictedCollisionTime", PredictedCollisionTime);
    f("LeftSensorOK", LeftSensorOK);
    f("RightSensorOK", RightSensorOK);
    f("ObstacleAvoidingEnabled", ObstacleAvoidingEnabled);
    f("ObstacleDetectionDistance", ObstacleDetectionDistance);
    f("ObstacleAvoidFactor", ObstacleAvoidFactor);
    f("ObstacleAvoidToLeft", ObstacleAvoidToLeft);
    f("ObstacleAvoidToRight", ObstacleAvoidToRight);
    f("ObstacleIsAvoiding", ObstacleIsAvoiding);
    f("OverlappedCount", OverlappedCount);
    f("DedectedRacerCount", DedectedRacerCount);
    f("Steer", Steer);
    f("UseSideCorrection", UseSideCorrection);
    f("NewEscape", NewEscape);
    f("CalcEscape", CalcEscape);
    f("PredictedCollisionTimeOld", PredictedCollisionTimeOld);
}

void AI_Brain::Initialize_AI() {
    // A node already set is kept; the car's own node is only the fallback.
    if (!myTransform) myTransform = &GetNode();
    AICurrentRoadPosition = eAIRoadPosition::UnKnown;
    AIOldRoadPosition = eAIRoadPosition::UnKnown;
    // Taken before the configuration loads: the radar and sensor resets return to the component's
    // own values.
    DedectionFrequencyOriginal = DedectionFrequency;
    ForwardSensorDistanceOriginal = ForwardSensorDistance;
    // Replaces the level and state set on the component. Both bounds are included, so each draw
    // gives the enumerator with value 0 or 1 and no other.
    if (RandomizeBehaviors) {
        AILevelBehavior = static_cast<eAIProLevel>(Random::Global().RangeIntInclusive(0, 1));
        AIStateBehavior = static_cast<eAIBehavior>(Random::Global().RangeIntInclusive(0, 1));
    }
    BuildAICoefficiencies();
    // Room is taken once on start so that ordinary ray casts need not grow the list; 32 is a
    // starting size, not a limit.
    frontRayHits_.reserve(kExpectedFrontRayHits);

    CachedDistancePoint = GetNode().Find("_DistancePoint");
    // A missing point is only reported: CachedDistancePoint stays empty and the start carries on,
    // so code that uses the point has to allow for that.
    if (!CachedDistancePoint) Log::Warning(kDistancePointMissing);
    PrepareRadarAndRearSensor();
}

void AI_Brain::ExecuteRadar() {
    // Worked out on every call, even when no cycle is due, so a changed angle takes effect without
    // a restart and a stored cosine is overwritten.
    CollisionAvoidAngleCos = std::cos(CollisionAvoidAngle * Mathf::Deg2Rad);
    NextDedectionCycle -= Time::FrameTime();
    // The cycle waits until the time is fully used up. With 0.1 s left and steps of 0.04 s the
    // calls leave 0.06, 0.02 and -0.02, so the third one runs.
    if (NextDedectionCycle > 0.0f) return;
    // The overrun is dropped rather than carried over, so a 0.1 s period at 0.04 s steps really
    // repeats every 0.12 s. The period is also read before ReCalculateDedection changes it, so a
    // new value counts from the following cycle.
    NextDedectionCycle = DedectionFrequency;
    Detect();
    FilterDetected();
    CalculateStress();
    SteerFactor = CalculateSteerFactor();
    // The flag follows the steer, not the presence of a rival: a threat whose steer comes out at
    // exactly 0 leaves it false.
    AIWillAvoid = SteerFactor != 0.0f;
    CalculateEscaping();
    ReCalculateDedection();
}

void AI_Brain::Detect() {
    RacerRadar::Detect(OwnTransform().Position(), DedectionRadius, AIRacerDedectionLayer, DedectedObjects);
    // Counts everything the sphere touched, before the filter, so it can be higher than
    // DedectedRacerCount.
    OverlappedCount = static_cast<float>(DedectedObjects.size());
}

// Works on the list Detect has just filled; run alone, it would judge rivals from the objects of
// an earlier cycle.
void AI_Brain::FilterDetected() {
    RacerRadar::FilterRacers(GetObject(), DedectedObjects, ThreatRivals, ShowNavDebugLines,
                             OwnTransform().Position());
    DedectedRacerCount = static_cast<float>(ThreatRivals.size());
}

// Depends only on the number of filtered rivals, not on their distance or speed. Five overlapped
// objects with one racer left after the filter give Awared; a second racer makes it Stressed.
void AI_Brain::CalculateStress() {
    if (ThreatRivals.empty()) {
        AIStressBehavior = eAIStress::Normal;
    } else if (ThreatRivals.size() == 1) {
        AIStressBehavior = eAIStress::Awared;
    } else {
        AIStressBehavior = eAIStress::Stressed;
    }
}

void AI_Brain::ReCalculateDedection() {
    // A period of 0 or less stays as it is, which makes the radar run on every call. The negated
    // test also stops here when the value is not a number.
    if (!(DedectionFrequency > 0.0f)) return;
    // Starts from the base period each time, so repeated cycles with rivals around do not compound
    // the change.
    DedectionFrequency = RacerRadar::NextPeriod(DedectionFrequencyOriginal, ThreatRivals.size());
}

// Stores the steer and records where the avoided rival is. Without a threat only the avoid
// position is reset, to NoRival, and the road position keeps its last value. A threat that is not
// parallel changes neither field, so both then still describe an earlier cycle.
float AI_Brain::CalculateSteerFactor() {
    const RacerRadar::Avoidance avoidance = RacerRadar::AvoidRivals(
        {*this, OwnTransform(), GetObject(), VehicleSpeed}, ThreatRivals, CollisionAvoidTime, DedectionRadius,
        CollisionAvoidAngleCos, CollisionAvoidFactor);
    Steer = avoidance.steer;
    if (avoidance.threat == nullptr) {
        AIAvoidingRivalAvoidPosition = eAIRivalPosition::NoRival;
    } else if (avoidance.parallel) {
        // A side of exactly 0 counts as Left.
        AIAvoidingRivalAvoidPosition =
            avoidance.side > 0.0f ? eAIRivalPosition::Right : eAIRivalPosition::Left;
        AIAvoidingRivalRoadPosition = avoidance.threat->CurrentRoadPosition();
    }
    return Steer;
}

float AI_Brain::PredictNearestApproachTime(const IVtrRacer& other) const {
    return ClosestApproach::NearestApproachTime(Position(), Velocity(), other.Position(), other.Velocity());
}

float AI_Brain::PredictCollisionTime(const Object& other) const {
    const Node& obstacle = other.GetNode();
    return ClosestApproach::NearestApproachTime(Position(), Velocity(), obstacle.Position(),
                                                obstacle.Forward());
}

// Shorter form for the car as it moves now: fills in its measured speed and current heading. Use
// the other overload to test a different speed or direction.
float AI_Brain::ComputeNearestApproachPositions(const IVtrRacer& other, float time, Vector3& ourPosition,
                                                Vector3& hisPosition) const {
    return ComputeNearestApproachPositions(other, time, ourPosition, hisPosition, VehicleSpeed,
                                           OwnTransform().Forward());
}

// Writes both predicted positions to the reference parameters and returns the distance between
// them. Both speeds are applied over the same time value, so ourSpeed must be in the unit of the
// rival's Speed(), km/h.
float AI_Brain::ComputeNearestApproachPositions(const IVtrRacer& other, float time, Vector3& ourPosition,
                                                Vector3& hisPosition, float ourSpeed,
                                                const Vector3& ourForward) const {
    const Node* otherNode = other.CachedTransform();
    // A rival without a node gets a zero heading, so its speed has no direction to act along and
    // it is taken as staying where it is.
    const Vector3 otherForward = otherNode != nullptr ? otherNode->Forward() : Vector3::zero;
    const ClosestApproach::Positions positions = ClosestApproach::NearestApproachPositions(
        Position(), ourForward, ourSpeed, other.Position(), otherForward, other.Speed(), time);
    ourPosition = positions.ours;
    hisPosition = positions.his;
    return positions.distance;
}

// Climbs to the top of the hierarchy, not just one level: for a wheel under a body under a car it
// returns the car's object. A node without a parent returns its own object, so there is always a
// result.
Object& AI_Brain::GetParent(const Node& node) {
    const Node* top = &node;
    while (top->Parent() != nullptr) top = top->Parent();
    return top->GetObject();
}

}  // namespace vtr
