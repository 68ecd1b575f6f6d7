/*
 * Feeds the compression difference of two wheels into their suspensionForceInput, which each wheel
 * adds in its SuspensionForce.
 */
#include "vehicle/car_sway_bar.h"

#include "vehicle/car_wheel.h"
#include "vehicle/step_order.h"

namespace vtr {

void VtrCar_SwayBar::Fields(FieldVisitor& f) {
    f("wheel1", wheel1);
    f("wheel2", wheel2);
    f("coefficient", coefficient);
}

void VtrCar_SwayBar::OnPhysicsStep() {
    VtrCar_Wheel* first = wheel1.Get();
    VtrCar_Wheel* second = wheel2.Get();
    if (first == nullptr || second == nullptr) return;
    // The compressions of the wheels' last step, clamped there to 0..1.
    const float force = (first->compression - second->compression) * coefficient;
    // Assigned, not added up: compressions 0.6 and 0.4 at 5000 give +1000 N here and −1000 N on
    // the other wheel.
    first->suspensionForceInput = force;
    second->suspensionForceInput = -force;
}

VTR_COMPONENT_ORDERED(VtrCar_SwayBar, StepOrder::kCarAids);

}  // namespace vtr
