#pragma once
// Putting a car back on the track, shared by the computer drivers and the player controllers that
// offer a reset: the waypoint line in scene-hierarchy order, the nearest-point helpers, placing the
// car on a node, and the pass-through period that follows.
//
// Two orders of the waypoint nodes exist. The race, the spline and the distance points read the
// waypoint container in container order (track/container_order.h: numbered names, sorted); the
// drivers and the reset read `waypoints` here, in scene-hierarchy order (depth-first, as the
// nodes stand in the scene). The two agree when a track lists its waypoints in number order.
//
// Pass-through period: after a recovery every node below the car's root sits on the layer "IGNORE"
// (which the race makes pass through other cars) until the timer runs out; then the root's saved
// layer is put back, and the timer reloads. The period stays armed, so the saved layer is
// re-applied every layerChangeTimerValue seconds for the rest of the car's life.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ref.h"
#include "platform/math/vector3.h"

namespace vtr {

class FieldVisitor;
class Node;
class Object;
class Rigidbody;

class CarRecovery {
public:
    Ref<Object> waypointContainer;       // the track's waypoint container (the race manager's Waypoints)
    std::vector<Ref<Node>> waypoints;    // every active node below it, in scene-hierarchy order
    std::string currentLayerCache;       // name of the root's layer saved at the last recovery
    float layerChangeTimerValue = 7.0f;  // s, length of the pass-through period
    float layerChangeTimer = 0.0f;       // s left until the saved layer is re-applied
    bool layerChangeStarted = false;     // a recovery happened; the re-apply timer runs

    // The fields above, for the owning component's field list.
    void RecoveryFields(FieldVisitor& f);

    // Fills `waypoints` from `waypointContainer` (empty without one).
    void GetWaypoints();
    // The node of DPs nearest to myPosition, the first on ties; nullptr for an empty list.
    static Node* GetClosestWP(const std::vector<Ref<Node>>& DPs, const Vector3& myPosition);
    // The point nearest to POINT on the infinite line through lineStart and lineEnd.
    static Vector3 NearestPoint(const Vector3& lineStart, const Vector3& lineEnd, const Vector3& point);
    // The same, limited to the segment.
    static Vector3 NearestPointStrict(const Vector3& lineStart, const Vector3& lineEnd, const Vector3& point);
    // Every node below trans (trans itself excluded) to the named layer; an undefined layer
    // changes nothing.
    static void ChangeLayersRecursively(Node& trans, std::string_view LayerName);

    // Turns CAR to look along TargetPosition's forward axis and moves it onto that node, then
    // recovers it as PlaceCar does.
    void RecoverCar(Node& car, Rigidbody* body, const Node& TargetPosition);
    // Puts CAR at POSITION looking along LOOKALONG (world up as up), 0.1 m higher and 0.1 m along
    // world x, stops the body and starts the pass-through period.
    void PlaceCar(Node& car, Rigidbody* body, const Vector3& position, const Vector3& lookAlong);
    // Counts the pass-through period down by DT seconds while it is armed.
    void layerChangeForIgnoreProcessor(Node& car, float dt);
};

}  // namespace vtr
