/*
 * Gives a computer car's brain its rear obstacle check and the position and velocity that other
 * racers read from it. The preparation step must run before the rear check can do anything, as it
 * finds the sensor's node. Position and velocity share one node lookup, and speed is whatever was
 * last stored in VehicleSpeed.
 */
#include "drivers/racer_brain.h"

#include "drivers/racer_radar.h"
#include "platform/base/log.h"
#include "platform/core/gizmos.h"
#include "platform/core/node.h"
#include "platform/core/object.h"

namespace vtr {

namespace {
// Rival lists rarely hold more entries than this; reserving them keeps the radar from allocating.
constexpr size_t kExpectedRadarEntries = 16;
}  // namespace

void RacerBrain::PrepareRadarAndRearSensor() {
    CachedReversePoint = GetNode().Find("_ReversePoint");
    // Only a warning: without the child, CheckRear returns early and reversals go unchecked.
    if (!CachedReversePoint) Log::Warning("Reverse Point Missing!");
    DedectedObjects.reserve(kExpectedRadarEntries);
    ThreatRivals.reserve(kExpectedRadarEntries);
}

void RacerBrain::OnGizmos(Gizmos& gizmos) {
    if (!DrawCollisonGizmo) return;
    gizmos.SetColor(Color::green);
    gizmos.DrawWireSphere(Position(), DedectionRadius);
}

void RacerBrain::CheckRear() {
    const Node* reversePoint = CachedReversePoint.Get();
    if (reversePoint == nullptr || !AIReversing) return;
    if (RacerRadar::RearBlocked(*reversePoint, ReverseSensorDistance, ObstacleDedectionLayer,
                                ShowNavDebugLines)) {
        // Ends the reversal, so later calls return early until AIReversing is set again; the lock
        // stays set.
        AIReversing = false;
        ReverseLockedbyObstacle = true;
    }
}

void RacerBrain::WriteToConsole(std::string_view text) const {
    if (EnableDebugMessages) Log::Info(text);
}

const Node& RacerBrain::OwnTransform() const {
    const Node* node = myTransform.Get();
    return node != nullptr ? *node : GetNode();
}

Vector3 RacerBrain::Position() const {
    return OwnTransform().Position();
}

Node* RacerBrain::CachedTransform() const {
    return &GetNode();
}

Object* RacerBrain::CachedSceneObject() const {
    return &GetObject();
}

Vector3 RacerBrain::Velocity() const {
    // Heading times speed, so sideways sliding doesn't show: facing +Z at 72 km/h gives (0, 0,
    // 72).
    return OwnTransform().Forward() * VehicleSpeed;
}

}  // namespace vtr
