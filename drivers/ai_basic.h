#pragma once
// The basic computer driver's reduced brain, on the car's root object. It is an IVtrRacer, so the
// other brains see it, and it runs only the racer radar (racer_radar.h): a periodic overlap
// sphere, the threat with the soonest close approach and a small avoidance steer (SteerFactor),
// and the rear sensor of a reversing car. No configuration file, no forward, side, wall or
// obstacle sensors, no escape points and no stress: the road side stays UnKnown.
//
// The driver (Vtr_Racer_Basic_AI) calls Initialize_AI on start and ExecuteRadar every physics
// step. Speeds are km/h (approach times metres per km/h), distances metres, angles degrees.

#include <vector>

#include "drivers/racer_brain.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"

namespace vtr {

class Collider;

class AI_Basic : public RacerBrain {
public:
    float AISoftBrakeFactor = -0.1f;          // throttle in the soft braking zone
    float AIHardBrakeFactor = -0.3f;          // throttle in the hard braking zone
    bool AICanAvoid = false;                  // kept for scene compatibility; not read
    bool AIWillAvoid = false;                 // forces a waypoint recalculation every step while set
    float DedectionFrequency = 0.4f;          // s, current radar period
    float DedectionFrequencyOriginal = 0.0f;  // s, base period, taken on start
    float NextDedectCycle = 0.0f;             // s to the next radar cycle
    LayerMask AIRacerDedectionLayer;          // racers: the radar
    bool DetectDisabledVehicles = false;      // kept for scene compatibility; not read
    float CollisionAvoidAngle = 10.0f;        // degrees separating head-on, parallel and crossing encounters
    float CollisionAvoidAngleCos = 0.707f;
    float CollisionAvoidTime = 1.0f;     // look-ahead horizon, approach-time units
    float CollisionAvoidFactor = 0.02f;  // avoidance steer, head-on and parallel
    bool WillReCalculate = true;         // the driver must recompute its waypoint target
    float OverlappedCount = 0.0f;
    float DedectedRacerCount = 0.0f;
    float Steer = 0.0f;        // result of the last rival-avoidance calculation
    float SteerFactor = 0.0f;  // avoidance steer added to the driver's steer

    void Fields(FieldVisitor& f) override;

    // Called by the driver on start.
    void Initialize_AI();
    // Every physics step: one radar cycle whenever the time to the next one falls below 0.1 s.
    void ExecuteRadar();
};

}  // namespace vtr
