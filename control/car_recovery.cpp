/*
 * Puts a car back on the track and lets it pass through others for a while. An owner fills the
 * waypoint list, picks a node by distance and places the car there, which saves the root's layer
 * name and moves the nodes below to the pass-through layer. The timer method then has to be called
 * regularly with the elapsed time, or the saved layer never returns.
 */
#include "control/car_recovery.h"

#include <algorithm>

#include "platform/core/fields.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/project_settings.h"
#include "platform/math/quaternion.h"
#include "platform/physics/rigidbody.h"

namespace vtr {
namespace {

// A recovered car is put down slightly above its target, and shifted sideways so that two cars
// recovered onto the same node do not start inside each other exactly.
constexpr float kRecoveryLift = 0.1f;
constexpr float kRecoveryShift = 0.1f;
constexpr std::string_view kPassThroughLayer = "IGNORE";

// The starting node keeps its own layer, and PlaceCar relies on that when it reads the layer to
// save.
void SetLayerBelow(Node& node, int layer) {
    for (Node* child : node.Children()) {
        child->GetObject().SetLayer(layer);
        SetLayerBelow(*child, layer);
    }
}

}  // namespace

// The waypoints list is not among these fields; GetWaypoints rebuilds it from the container.
void CarRecovery::RecoveryFields(FieldVisitor& f) {
    f("waypointContainer", waypointContainer);
    f("currentLayerCache", currentLayerCache);
    f("layerChangeTimerValue", layerChangeTimerValue);
    f("layerChangeTimer", layerChangeTimer);
    f("layerChangeStarted", layerChangeStarted);
}

void CarRecovery::GetWaypoints() {
    // Cleared before the container check, so a missing container leaves no stale nodes behind.
    waypoints.clear();
    const Object* container = waypointContainer.Get();
    if (container == nullptr) return;
    std::vector<Node*> nodes;
    container->GetNode().Descendants(nodes, false);
    waypoints.reserve(nodes.size());
    for (Node* node : nodes) waypoints.emplace_back(node);
}

Node* CarRecovery::GetClosestWP(const std::vector<Ref<Node>>& DPs, const Vector3& myPosition) {
    Node* closest = nullptr;
    float closestDistance = 0.0f;
    for (const Ref<Node>& entry : DPs) {
        Node* node = entry.Get();
        if (node == nullptr) continue;
        const float distance = Vector3::Distance(node->Position(), myPosition);
        // The null test lets the first live node in whatever its distance. Distances 5, 3, 3 give
        // the second node; a list of dead references gives nullptr.
        if (closest == nullptr || distance < closestDistance) {
            closest = node;
            closestDistance = distance;
        }
    }
    return closest;
}

Vector3 CarRecovery::NearestPoint(const Vector3& lineStart, const Vector3& lineEnd, const Vector3& point) {
    const Vector3 direction = (lineEnd - lineStart).Normalized();
    const float lengthSquared = Vector3::Dot(direction, direction);
    // Guards the division when the direction has no length, as when both ends coincide.
    if (lengthSquared == 0.0f) return lineStart;
    return lineStart + direction * (Vector3::Dot(point - lineStart, direction) / lengthSquared);
}

Vector3 CarRecovery::NearestPointStrict(const Vector3& lineStart, const Vector3& lineEnd,
                                        const Vector3& point) {
    const Vector3 full = lineEnd - lineStart;
    const Vector3 direction = full.Normalized();
    const float lengthSquared = Vector3::Dot(direction, direction);
    if (lengthSquared == 0.0f) return lineStart;
    // Clamping the distance along the line keeps the result between the ends. From (0,0,0) to
    // (10,0,0), the point (14,3,0) gives 14, cut to 10, where NearestPoint would return (14,0,0).
    const float along =
        std::clamp(Vector3::Dot(point - lineStart, direction) / lengthSquared, 0.0f, full.Magnitude());
    return lineStart + direction * along;
}

void CarRecovery::ChangeLayersRecursively(Node& trans, std::string_view LayerName) {
    const int layer = ProjectSettings::Current().NameToIndex(LayerName);
    if (layer < 0) return;
    SetLayerBelow(trans, layer);
}

void CarRecovery::RecoverCar(Node& car, Rigidbody* body, const Node& TargetPosition) {
    PlaceCar(car, body, TargetPosition.Position(), TargetPosition.Forward());
}

void CarRecovery::PlaceCar(Node& car, Rigidbody* body, const Vector3& position, const Vector3& lookAlong) {
    car.SetPositionAndRotation(position + Vector3::up * kRecoveryLift + Vector3::right * kRecoveryShift,
                               Quaternion::LookRotation(lookAlong, Vector3::up));
    // The body is optional. Clearing both velocities keeps the car from carrying its old motion
    // away from the new spot.
    if (body != nullptr) {
        body->SetVelocity(Vector3::zero);
        body->SetAngularVelocity(Vector3::zero);
    }
    // Another recovery during the period restarts it at full length.
    layerChangeTimer = layerChangeTimerValue;
    // Read from the root, which the layer change skips, so a second recovery within the period
    // still saves the root's real layer and not the pass-through one.
    currentLayerCache = ProjectSettings::Current().IndexToName(car.GetObject().Layer());
    ChangeLayersRecursively(car, kPassThroughLayer);
    layerChangeStarted = true;
}

void CarRecovery::layerChangeForIgnoreProcessor(Node& car, float dt) {
    if (!layerChangeStarted) return;
    layerChangeTimer -= dt;
    if (layerChangeTimer <= 0.0f) {
        // All nodes below the root receive the root's layer, whatever layer each had before the
        // recovery.
        ChangeLayersRecursively(car, currentLayerCache);
        // Reloads the full value without carrying over the overshoot. At 7 s and steps of 0.02 s,
        // this branch runs about every 350 calls.
        layerChangeTimer = layerChangeTimerValue;
    }
}

}  // namespace vtr
