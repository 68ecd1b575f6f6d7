/*
 * Couples the two wheels of an axle by turning their difference in suspension travel into opposite
 * forces on the car body. Each physics step measures both travels, scales the difference and
 * applies it at the wheels that touch the ground. The body is looked up once at start, and a step
 * without the body or either wheel does nothing.
 */
#include "vehicle/basic_car_anti_roll.h"

#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "vehicle/step_order.h"

namespace vtr {

void Vtr_BasicCar_AntiRoll::Fields(FieldVisitor& f) {
    f("AntiRoll", AntiRoll);
    f("WheelLeft", WheelLeft);
    f("WheelRight", WheelRight);
}

void Vtr_BasicCar_AntiRoll::OnStart() {
    body_ = GetObject().GetComponentInParent<Rigidbody>();
}

float Vtr_BasicCar_AntiRoll::Travel(const WheelCollider& wheel) {
    WheelHit hit;
    // Written as a negated comparison so that a zero, negative or NaN distance never reaches the
    // division.
    if (!wheel.GetGroundHit(hit) || !(wheel.suspensionDistance > 0.0f)) return 1.0f;
    const float below = -wheel.GetNode().InverseTransformPoint(hit.point).y;  // m under the wheel's node
    // With a radius of 0.3 and a suspension distance of 0.2, a contact 0.4 under the node gives
    // 0.5. The result is not clamped.
    return (below - wheel.radius) / wheel.suspensionDistance;
}

void Vtr_BasicCar_AntiRoll::OnPhysicsStep() {
    Rigidbody* body = body_.Get();
    const WheelCollider* left = WheelLeft.Get();
    const WheelCollider* right = WheelRight.Get();
    if (body == nullptr || left == nullptr || right == nullptr) return;
    // Travels of 0.8 left and 0.3 right at 5000 give 2500 N: down at the left wheel, up at the
    // right.
    const float force = (Travel(*left) - Travel(*right)) * AntiRoll;
    // An airborne wheel still counts as travel 1 in the difference, but has no ground to push
    // against and gets no force.
    if (left->IsGrounded())
        body->AddForceAtPosition(left->GetNode().Up() * -force, left->GetNode().Position());
    if (right->IsGrounded())
        body->AddForceAtPosition(right->GetNode().Up() * force, right->GetNode().Position());
}

VTR_COMPONENT_ORDERED(Vtr_BasicCar_AntiRoll, StepOrder::kCarAids);

}  // namespace vtr
