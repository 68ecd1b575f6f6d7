/*
 * Brackets the cars' physics step with a validation on each side and float traps in between.
 * VehicleStepOpen counts the step, validates, then turns the traps on; VehicleStepClose turns them
 * off and validates again. Both share one VehicleStepWatch through a raw pointer and do nothing
 * while it is null.
 */
#include "tests/reliability/vehicle_step_watch.h"

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "tests/reliability/finite_state.h"
#include "tests/reliability/float_traps.h"
#include "vehicle/step_order.h"

namespace vtr::test {

VTR_COMPONENT_ORDERED(VehicleStepOpen, StepOrder::kCarDriver - 1);
VTR_COMPONENT_ORDERED(VehicleStepClose, StepOrder::kCarWheel + 1);

void VehicleStepWatch::Check(const char* moment) {
    if (firstBad) return;
    for (const Ref<Object>& car : cars) {
        const Object* object = car.Get();
        if (object == nullptr) continue;
        if (std::optional<std::string> bad = FirstNonFiniteValue(*object)) {
            firstBad = "step " + std::to_string(step) + ", " + moment + ": " + *bad;
            return;
        }
    }
}

void VehicleStepOpen::OnPhysicsStep() {
    if (watch == nullptr) return;
    // Counted before the check, so the first step is 1 and both checks of a step report the same
    // number.
    ++watch->step;
    watch->Check("before the vehicle step");
    SetFloatTrapContext("the vehicle step of physics step " + std::to_string(watch->step));
    FloatTrapsOn();
}

void VehicleStepClose::OnPhysicsStep() {
    if (watch == nullptr) return;
    // Closed before the check, so the validator's own torque calculation runs outside this trap
    // window.
    FloatTrapsOff();
    watch->Check("after the vehicle step");
}

void AddVehicleStepWatch(VehicleStepWatch& watch) {
    Object& object = CreateObject("_VehicleStepWatch");
    object.AddComponent<VehicleStepOpen>().watch = &watch;
    object.AddComponent<VehicleStepClose>().watch = &watch;
}

}  // namespace vtr::test
