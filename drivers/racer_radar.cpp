/*
 * Turns the colliders around a car into a steering decision and keeps no state between calls.
 * Detect gathers colliders, FilterRacers reduces them to rivals, and AvoidRivals picks one threat
 * from that list and derives the steer, while NextPeriod maps the rival count to the next scan
 * interval. RearBlocked needs none of the others. The caller owns both lists.
 */
#include "drivers/racer_radar.h"

#include "control/ivtr_racer.h"
#include "drivers/closest_approach.h"
#include "platform/core/gizmos.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"

namespace vtr::RacerRadar {
namespace {

// Climbs to the top of the hierarchy, so a collider on a child part resolves to the same object as
// the rest of its car.
const Object& RootObject(const Node& node) {
    const Node* top = &node;
    while (top->Parent() != nullptr) top = top->Parent();
    return top->GetObject();
}

// A point to the right gives -factor; one exactly on the axis counts as left and gives +factor.
float AwayFrom(const Vector3& position, const Vector3& right, const Vector3& point, float factor) {
    return Vector3::Dot(point - position, right) > 0.0f ? -factor : factor;
}

}  // namespace

void Detect(const Vector3& centre, float radius, LayerMask mask, std::vector<Collider*>& found) {
    Physics::OverlapSphere(centre, radius, found, mask, QueryTriggers::Ignore);
}

void FilterRacers(const Object& own, const std::vector<Collider*>& found, std::vector<IVtrRacer*>& rivals,
                  bool debugLines, const Vector3& from) {
    rivals.clear();
    for (Collider* collider : found) {
        const Object& root = RootObject(collider->GetNode());
        // Compared by address with a root object, so own must itself be the top of its car's
        // hierarchy to be skipped.
        if (&root == &own) continue;
        IVtrRacer* racer = root.GetComponent<IVtrRacer>();
        if (racer == nullptr) continue;
        rivals.push_back(racer);
        if (debugLines) DebugDraw::Line(from, collider->GetNode().Position(), Color::magenta);
    }
}

float NextPeriod(float originalPeriod, size_t rivals) {
    if (rivals == 1) return originalPeriod * 0.5f;
    if (rivals > 2) return originalPeriod / 3.0f;
    return originalPeriod;
}

Avoidance AvoidRivals(const Self& self, const std::vector<IVtrRacer*>& rivals, float horizon, float radius,
                      float avoidCos, float factor) {
    Avoidance result;
    const Vector3 position = self.racer.Position();
    const Vector3 velocity = self.racer.Velocity();
    const Vector3 forward = self.node.Forward();
    float best = horizon;
    Vector3 threatFuture;
    for (const IVtrRacer* entry : rivals) {
        if (entry == &self.racer) continue;
        const float t =
            ClosestApproach::NearestApproachTime(position, velocity, entry->Position(), entry->Velocity());
        // Also rejects a NaN time. The limit best shrinks only for a pass nearer than radius, so a
        // sooner but wide pass does not hide a later close one, and a racer listed twice cannot
        // replace itself.
        if (!(t >= 0.0f && t < best)) continue;
        const Node* entryNode = entry->CachedTransform();
        const Vector3 entryForward = entryNode != nullptr ? entryNode->Forward() : Vector3::zero;
        const ClosestApproach::Positions at = ClosestApproach::NearestApproachPositions(
            position, forward, self.speed, entry->Position(), entryForward, entry->Speed(), t);
        if (at.distance < radius) {
            result.threat = entry;
            best = t;
            threatFuture = at.his;
        }
    }
    const IVtrRacer* threat = result.threat;
    if (threat == nullptr) return result;

    const Vector3 nodePosition = self.node.Position();
    const Vector3 right = self.node.Right();
    const Node* threatNode = threat->CachedTransform();
    const Vector3 threatForward = threatNode != nullptr ? threatNode->Forward() : Vector3::zero;
    // With avoidCos 0.9, -0.95 is head-on, 0.95 parallel and 0.2 crossing. A threat without a node
    // has a zero forward, hence facing 0 and the crossing case for any positive avoidCos.
    const float facing = Vector3::Dot(forward, threatForward);
    if (facing < -avoidCos) {
        result.steer = AwayFrom(nodePosition, right, threatFuture, factor);
    } else if (facing > avoidCos) {
        result.parallel = true;
        result.side = Vector3::Dot(threat->Position() - nodePosition, right);
        result.steer = AwayFrom(nodePosition, right, threat->Position(), factor);
    } else {
        const Object* threatObject = threat->CachedSceneObject();
        const int threatId = threatObject != nullptr ? threatObject->InstanceId() : 0;
        // All three must hold: at 80 against 60 the car still turns if its id is the smaller, and
        // it turns for a standing rival whatever the ids.
        const bool keepsLine =
            self.speed >= threat->Speed() && threat->Speed() != 0.0f && self.object.InstanceId() >= threatId;
        if (!keepsLine) result.steer = Vector3::Dot(right, threat->Velocity()) > 0.0f ? -1.0f : 1.0f;
    }
    return result;
}

bool RearBlocked(const Node& reversePoint, float distance, LayerMask mask, bool debugLines) {
    const Vector3 origin = reversePoint.Position();
    const Vector3 backward = -reversePoint.Forward() * distance;
    if (debugLines) DebugDraw::Line(origin, origin + backward, Color::magenta);
    return Physics::Raycast(origin, backward, distance, mask, QueryTriggers::Ignore).has_value();
}

}  // namespace vtr::RacerRadar
