#pragma once
// The perception-and-decision base of the pro computer driver, on the computer car's root object.
// It is an IVtrRacer, so other brains see it. It owns the driver's tuning coefficients (loaded from
// a configuration file chosen by skill level, ai_brain_configuration.cpp), a periodic radar (an
// overlap sphere finds nearby racers; their predicted closest approach decides a small avoidance
// steer, SteerFactor; their number sets a stress level), ray sensors ahead, beside and behind the
// car (a faster car closing on a slower racer brakes or plans an escape; obstacles ahead are passed
// or braked for; an obstacle behind a reversing car stops the reversing), and the choice of the
// escape point beside each new waypoint (ThinkNewEscapePoint).
//
// The driver (Vtr_Racer_Pro_AI) calls Initialize_AI on start and ExecuteRadar every physics step,
// then reads the decision fields in its route step. Speeds are the racers' km/h values, so an
// approach "time" is metres per km/h (one unit is 3.6 s). Distances in metres, angles in degrees.
// Sensor queries ignore trigger volumes (checkpoints and start lines are not obstacles).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "drivers/racer_brain.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/physics/physics.h"

namespace vtr {

class Collider;

enum class eAIProLevel : int32_t { Novice = 0, Intermediate = 1, Pro = 2, Custom = 3 };
enum class eAIBehavior : int32_t { Normal = 0, UnConfident = 1, Aggresive = 2 };
enum class eAIStress : int32_t { Normal = 0, Relaxed = 1, Awared = 2, Stressed = 3 };
enum class eAIRivalPosition : int32_t { NoRival = 0, Right = 1, Left = 2 };

class AI_Brain : public RacerBrain {
public:
    std::string AiConfigFile = "ai_setup_novice";  // for Custom: the file to load
    Ref<Node> CachedDistancePoint;                 // child "_DistancePoint": origin of the front sensors
    bool RandomizeBehaviors = false;  // draw level (novice or intermediate) and temperament on start
    eAIProLevel AILevelBehavior = eAIProLevel::Novice;
    eAIBehavior AIStateBehavior = eAIBehavior::Normal;
    eAIStress AIStressBehavior = eAIStress::Normal;
    LayerMask AIRacerDedectionLayer;          // racers: radar and racer sensors
    bool DetectDisabledVehicles = false;      // kept for scene compatibility; not read
    float DedectionFrequency = 0.4f;          // s, current radar period
    float DedectionFrequencyOriginal = 0.0f;  // s, base period, taken before the configuration loads
    float NextDedectionCycle = 0.0f;          // s to the next radar cycle
    float CollisionAvoidAngle = 10.0f;        // degrees separating head-on, parallel and crossing encounters
    float CollisionAvoidAngleCos = 0.707f;
    float CollisionAvoidTime = 1.0f;     // look-ahead horizon, approach-time units
    float CollisionAvoidFactor = 0.06f;  // avoidance steer, head-on and parallel
    float CollisionAvoidSteer = 0.5f;    // kept for scene compatibility; not read
    bool WillReCalculate = true;         // the driver must recompute its waypoint target
    eAIRoadPosition AIOldRoadPosition = eAIRoadPosition::UnKnown;  // side at the previous one
    eAIRivalPosition AIAvoidingRivalAvoidPosition = eAIRivalPosition::NoRival;
    eAIRoadPosition AIAvoidingRivalRoadPosition = eAIRoadPosition::UnKnown;
    float AISpeedFactor = 1.0f;       // weight of steering in the driver's throttle cut
    float AISteerFactor = 1.0f;       // stored; no behaviour reads it
    float AIEscapeFactor = 1.0f;      // m, width limit and bound of the no-escape offset
    float AISoftBrakeFactor = -0.1f;  // throttle multiplier for soft braking
    float AIHardBrakeFactor = -0.3f;  // throttle multiplier for hard braking
    bool AISoftBraking = false;
    bool AIHardBraking = false;
    // The racer ahead is so close for the speed at which the gap closes that only a full stop
    // keeps this car off it; the driver then brakes in full whatever its skill.
    bool AIClosingBraking = false;
    // The racer ahead stands (a player waiting on the grid, a car stopped in the way): the driver
    // crawls out past it on the side PassSide (+1 right, −1 left) instead of waiting behind it,
    // and holds its heading for PassHoldTime once the sensor no longer sees it.
    bool AIPassingStopped = false;
    float PassSide = 0.0f;
    float PassHoldTime = 0.0f;  // s left
    // A racer stands close ahead on this side (+1 right, −1 left; 0 none): the driver does not
    // steer towards it, so as not to close the gap sideways into its tail.
    float CloseRivalSide = 0.0f;
    float ForwardSensorDistance = 15.0f;  // m, current forward sensor length
    float ForwardSensorDistanceOriginal = 0.0f;
    float ForwardSensorAngle = 7.0f;   // degrees
    float ForwardSensorWide = 0.0f;    // m
    float SideSensorDistance = 15.0f;  // m
    float SideSensorAngle = 30.0f;     // degrees
    float SideSensorWide = 0.0f;       // m
    float WallSensorDistance = 1.0f;   // m
    bool AIWillAvoid = false;
    bool AICanEscape = true;  // cleared for good when both side sensors were blocked
    bool AIWillEscape = false;
    float SteerFactor = 0.0f;  // avoidance steer added to the driver's steer
    float PredictedCollisionTime = 0.0f;
    bool LeftSensorOK = true;
    bool RightSensorOK = true;
    bool ObstacleAvoidingEnabled = true;
    float ObstacleDetectionDistance = 15.0f;  // m
    float ObstacleAvoidFactor = 0.2f;
    bool ObstacleAvoidToLeft = false;   // the left side is free of obstacles
    bool ObstacleAvoidToRight = false;  // the right side is free of obstacles
    bool ObstacleIsAvoiding = false;
    float OverlappedCount = 0.0f;
    float DedectedRacerCount = 0.0f;
    float Steer = 0.0f;  // result of the last rival-avoidance calculation
    bool UseSideCorrection = false;
    float NewEscape = 0.0f;   // m
    float CalcEscape = 0.0f;  // m
    float PredictedCollisionTimeOld = 0.0f;

    void Fields(FieldVisitor& f) override;

    // Called by the driver on start.
    void Initialize_AI();
    // Picks the configuration file by AILevelBehavior and loads it.
    void BuildAICoefficiencies();
    // Reads and applies one configuration file. A missing, empty or malformed file leaves the
    // current values (or those read before the fault) with one log line.
    void LoadAiConfiguration(std::string_view ConfigurationFile);
    // Every physics step: one radar cycle every DedectionFrequency seconds.
    void ExecuteRadar();
    // The lateral offset (m) to aim for beside a new waypoint.
    float ThinkNewEscapePoint(float WideLeft, float WideRight, int CurrentWaypointIndex,
                              float CalculatedEscapeDistance, float CurrentRelativePisiton,
                              eAIRoadPosition AIRoadPosition);
    bool DecideBreaking() const;
    // The two flag arguments are not used: the sides come from ObstacleAvoidToLeft/Right.
    void DecideObsticleAvoid(bool CanAvoidToLeft, bool CaAvoidToRight,
                             eAIRivalPosition AvoidingRivalPosition);
    float PredictNearestApproachTime(const IVtrRacer& other) const;
    // A static obstacle counts as moving one unit along its forward axis.
    float PredictCollisionTime(const Object& other) const;
    float ComputeNearestApproachPositions(const IVtrRacer& other, float time, Vector3& ourPosition,
                                          Vector3& hisPosition) const;
    float ComputeNearestApproachPositions(const IVtrRacer& other, float time, Vector3& ourPosition,
                                          Vector3& hisPosition, float ourSpeed,
                                          const Vector3& ourForward) const;
    // The scene object of the topmost ancestor of NODE.
    static Object& GetParent(const Node& node);
    void SetCurrentRoadPosition(eAIRoadPosition position) { AICurrentRoadPosition = position; }

private:
    void Detect();
    void FilterDetected();
    void CalculateStress();
    float CalculateSteerFactor();
    void CalculateEscaping();
    void ReCalculateDedection();

    // Scratch for the front rays both sensors share; keeps its capacity between cycles.
    std::vector<RaycastHit> frontRayHits_;
};

}  // namespace vtr

VTR_ENUM(vtr::eAIProLevel, Novice, Intermediate, Pro, Custom);
VTR_ENUM(vtr::eAIBehavior, Normal, UnConfident, Aggresive);
VTR_ENUM(vtr::eAIStress, Normal, Relaxed, Awared, Stressed);
VTR_ENUM(vtr::eAIRivalPosition, NoRival, Right, Left);
