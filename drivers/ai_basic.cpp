/*
 * Runs a periodic search for nearby racers and turns the result into an avoidance steer.
 * Initialize_AI has to come first, since it stores the base period from which later periods are
 * worked out. ExecuteRadar counts down on every call; a due cycle gathers the objects in range,
 * filters them into ThreatRivals, computes the steer and checks the rear. Between cycles
 * SteerFactor and the rival list keep their last values.
 */
#include "drivers/ai_basic.h"

#include <cmath>

#include "drivers/racer_radar.h"
#include "platform/base/log.h"
#include "platform/core/gizmos.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/math/mathf.h"
#include "vehicle/step_order.h"

namespace vtr {

VTR_COMPONENT_ORDERED(AI_Basic, StepOrder::kCarDriver);

namespace {

// A radar cycle runs once the time left to it falls below this (s).
constexpr float kRadarDue = 0.1f;

}  // namespace

void AI_Basic::Fields(FieldVisitor& f) {
    f("CachedReversePoint", CachedReversePoint);
    f("myTransform", myTransform);
    f("EnableDebugMessages", EnableDebugMessages);
    f("ShowNavDebugLines", ShowNavDebugLines);
    f("DrawCollisonGizmo", DrawCollisonGizmo);
    f("AISoftBrakeFactor", AISoftBrakeFactor);
    f("AIHardBrakeFactor", AIHardBrakeFactor);
    f("AICanAvoid", AICanAvoid);
    f("AIWillAvoid", AIWillAvoid);
    f("DedectionRadius", DedectionRadius);
    f("DedectionFrequency", DedectionFrequency);
    f("DedectionFrequencyOriginal", DedectionFrequencyOriginal);
    f("NextDedectCycle", NextDedectCycle);
    f("AIRacerDedectionLayer", AIRacerDedectionLayer);
    f("ObstacleDedectionLayer", ObstacleDedectionLayer);
    f("DetectDisabledVehicles", DetectDisabledVehicles);
    f("CollisionAvoidAngle", CollisionAvoidAngle);
    f("CollisionAvoidAngleCos", CollisionAvoidAngleCos);
    f("CollisionAvoidTime", CollisionAvoidTime);
    f("CollisionAvoidFactor", CollisionAvoidFactor);
    f("WillReCalculate", WillReCalculate);
    f("AICurrentRoadPosition", AICurrentRoadPosition);
    f("OverlappedCount", OverlappedCount);
    f("DedectedRacerCount", DedectedRacerCount);
    f("Steer", Steer);
    f("SteerFactor", SteerFactor);
    f("VehicleSpeed", VehicleSpeed);
    f("ReverseSensorDistance", ReverseSensorDistance);
    f("AIReversing", AIReversing);
    f("ReverseLockedbyObstacle", ReverseLockedbyObstacle);
}

void AI_Basic::Initialize_AI() {
    PrepareRadarAndRearSensor();
    if (!myTransform) myTransform = &GetNode();
    AICurrentRoadPosition = eAIRoadPosition::UnKnown;
    // A second call after the radar has run would take the period last set by the rival count as
    // the new base.
    DedectionFrequencyOriginal = DedectionFrequency;
}

void AI_Basic::ExecuteRadar() {
    // Overwrites any stored cosine, so the angle is the setting to change; the default 10 degrees
    // gives about 0.985.
    CollisionAvoidAngleCos = std::cos(CollisionAvoidAngle * Mathf::Deg2Rad);
    NextDedectCycle -= Time::FrameTime();
    // With a period of 0.4 s and steps of 0.04 s, the eighth call leaves 0.08 s and runs the
    // cycle, 0.32 s after the last one.
    if (NextDedectCycle >= kRadarDue) return;
    // Taken before the period is adapted below, so a new rival count changes the spacing one cycle
    // later.
    NextDedectCycle = DedectionFrequency;

    const Node& own = OwnTransform();
    RacerRadar::Detect(own.Position(), DedectionRadius, AIRacerDedectionLayer, DedectedObjects);
    OverlappedCount = static_cast<float>(DedectedObjects.size());
    RacerRadar::FilterRacers(GetObject(), DedectedObjects, ThreatRivals, ShowNavDebugLines, own.Position());
    DedectedRacerCount = static_cast<float>(ThreatRivals.size());

    Steer = RacerRadar::AvoidRivals({*this, own, GetObject(), VehicleSpeed}, ThreatRivals, CollisionAvoidTime,
                                    DedectionRadius, CollisionAvoidAngleCos, CollisionAvoidFactor)
                .steer;
    SteerFactor = Steer;

    CheckRear();

    // A period of 0 or less is left alone, and a cycle then runs on every call.
    if (DedectionFrequency > 0.0f)
        DedectionFrequency = RacerRadar::NextPeriod(DedectionFrequencyOriginal, ThreatRivals.size());
}

}  // namespace vtr
