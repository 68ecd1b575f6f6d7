#pragma once
// What both computer drivers' brains (AI_Brain, AI_Basic) are to the perception of the other
// drivers: the IVtrRacer of the car they sit on. Speed is the car's rounded km/h, which the driver
// writes every physics step, so Velocity is the car's heading scaled by km/h (approach times are
// metres per km/h, see closest_approach.h).

#include <string_view>
#include <vector>

#include "control/ivtr_racer.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"

namespace vtr {

class Collider;

class RacerBrain : public Component, public IVtrRacer {
public:
    Ref<Node> myTransform;                                             // the car's node
    float VehicleSpeed = 0.0f;                                         // km/h, own speed
    eAIRoadPosition AICurrentRoadPosition = eAIRoadPosition::UnKnown;  // side of the current waypoint
    bool EnableDebugMessages = false;        // write the decision messages to the log
    Ref<Node> CachedReversePoint;            // child "_ReversePoint": origin of the rear sensor
    bool ShowNavDebugLines = true;           // draw the driver's debug lines
    bool DrawCollisonGizmo = true;           // the radar sphere in the gizmo pass
    float DedectionRadius = 4.0f;            // m, radar radius and closest-approach threshold
    LayerMask ObstacleDedectionLayer;        // obstacles: the rear sensor (and the pro brain's others)
    float ReverseSensorDistance = 1.0f;      // m
    bool AIReversing = false;                // backing up (set by the driver)
    bool ReverseLockedbyObstacle = false;    // the rear sensor stopped a reversal
    std::vector<Collider*> DedectedObjects;  // the last radar cycle's colliders; valid during that cycle
    std::vector<IVtrRacer*> ThreatRivals;    // racers among them, once per collider

    void OnGizmos(Gizmos& gizmos) override;

    // Logs TEXT when EnableDebugMessages is set.
    void WriteToConsole(std::string_view text) const;

    // IVtrRacer.
    float Speed() const override { return VehicleSpeed; }
    void SetSpeed(float kmh) override { VehicleSpeed = kmh; }
    Vector3 Position() const override;
    Node* CachedTransform() const override;
    Object* CachedSceneObject() const override;
    eAIRoadPosition CurrentRoadPosition() const override { return AICurrentRoadPosition; }
    Vector3 Velocity() const override;

protected:
    // Takes the child "_ReversePoint" as CachedReversePoint, with a warning when the car has none,
    // and reserves the radar's lists so that its cycles allocate nothing.
    void PrepareRadarAndRearSensor();
    // myTransform, or the own node while it is empty.
    const Node& OwnTransform() const;
    // While backing up: an obstacle within ReverseSensorDistance behind the car stops it and locks
    // the next back-up out.
    void CheckRear();
};

}  // namespace vtr
