/*
 * Measures the body's drift angle and yaw rate in every physics step and scales down the grip of
 * those front wheels that are steered towards the direction of travel. The wheels' RoadForce then
 * multiplies its tyre force by the scaled wheelGrip.
 */
#include "vehicle/car_traction_helper.h"

#include <cmath>

#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/math/mathf.h"
#include "platform/physics/rigidbody.h"
#include "vehicle/car_wheel.h"
#include "vehicle/step_order.h"

namespace vtr {

void VtrCar_TractionHelper::Fields(FieldVisitor& f) {
    f("front", front);
    f("compensationFactor", compensationFactor);
    f("oldGrip", oldGrip);
    f("angle", angle);
    f("angularVelo", angularVelo);
}

// Skips empty slots, so a partly filled list still works.
VtrCar_Wheel* VtrCar_TractionHelper::FirstFront() const {
    for (const Ref<VtrCar_Wheel>& slot : front) {
        if (slot) return slot.Get();
    }
    return nullptr;
}

void VtrCar_TractionHelper::OnStart() {
    body_ = GetObject().GetComponentInParent<Rigidbody>();
    if (const VtrCar_Wheel* first = FirstFront()) oldGrip = first->wheelGrip;
}

void VtrCar_TractionHelper::OnPhysicsStep() {
    Rigidbody* body = body_.Get();
    const VtrCar_Wheel* first = FirstFront();
    if (body == nullptr || first == nullptr) return;
    oldGrip = first->wheelGrip;
    const Node& node = GetNode();
    const Vector3 v = body->Velocity();
    const Vector3 u = node.Up();
    // The velocity along the car's floor; at standstill (or moving straight up) there is no
    // direction and no drift.
    const Vector3 floor = v - u * Vector3::Dot(v, u);
    const float speed = floor.Magnitude();
    angle = 0.0f;
    if (speed > 1e-4f) {
        const Vector3 h = floor / speed;
        // Negative when the car travels to the right of its nose, so steering right makes the
        // product tested below negative. The clamp keeps rounding from handing asin a value beyond
        // 1, which would give NaN.
        angle = -std::asin(Mathf::Clamp(Vector3::Dot(Vector3::Cross(node.Forward(), h), u), -1.0f, 1.0f));
    }
    angularVelo = body->AngularVelocity().y;
    // At factor 0.1 a yaw rate of 2 rad/s keeps 0.8 of the grip; from 10 rad/s on none is left.
    const float kept = 1.0f - Mathf::Clamp01(compensationFactor * std::fabs(angularVelo));
    for (const Ref<VtrCar_Wheel>& slot : front) {
        VtrCar_Wheel* wheel = slot.Get();
        // Steering into the slide (or straight) keeps the grip; against it, the grip drops.
        if (wheel != nullptr && angle * wheel->steering < 0.0f) wheel->wheelGrip *= kept;
    }
}

VTR_COMPONENT_ORDERED(VtrCar_TractionHelper, StepOrder::kCarAids);

}  // namespace vtr
