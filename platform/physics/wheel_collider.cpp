/*
 * Turns a suspension ray into a spring and damper push on the parent rigid body, once per physics
 * step. OnStart looks the body up before the steps use it. A step leaves its result in grounded_,
 * compression_ and hit_, which the getters read and the next step's damper compares against.
 */
#include "platform/physics/wheel_collider.h"

#include <algorithm>

#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/physics/rigidbody.h"

namespace vtr {

VTR_COMPONENT(WheelCollider);

void WheelCollider::Fields(FieldVisitor& f) {
    f("radius", radius);
    f("suspensionDistance", suspensionDistance);
    f("spring", spring);
    f("damper", damper);
    f("layers", layers);
}

void WheelCollider::OnStart() {
    body_ = GetObject().GetComponentInParent<Rigidbody>();
}

void WheelCollider::OnPhysicsStep() {
    Rigidbody* body = body_.Get();
    const Node& node = GetNode();
    const Vector3 up = node.Up();
    const float travel = std::max(suspensionDistance, 0.0f);
    // Read before it is overwritten: a hanging wheel stored 0, so on landing the whole compression
    // counts as one step's change.
    const float previous = compression_;
    const std::optional<RaycastHit> ground = probe_.Cast(node.Position(), -up, travel + radius, layers, body);
    grounded_ = ground.has_value();
    if (!grounded_) {
        compression_ = 0.0f;
        return;
    }
    // With travel 0.3 and radius 0.35, a hit at 0.5 m gives 0.15 m.
    compression_ = std::clamp(travel + radius - ground->distance, 0.0f, travel);
    const float dt = Time::FrameTime();
    const float rate = dt > 0.0f ? (compression_ - previous) / dt : 0.0f;
    // A spring pushes; it never pulls the body down onto the ground.
    const float force = std::max(0.0f, spring * compression_ + damper * rate);
    hit_ = WheelHit{ground->point, ground->normal, force, ground->collider};
    if (body != nullptr && force > 0.0f) body->AddForceAtPosition(up * force, node.Position());
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!grounded_) return false;
    hit = hit_;
    return true;
}

}  // namespace vtr
