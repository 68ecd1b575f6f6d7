/*
 * Drives the player's car from the keyboard through a race. OnFrame lets ApplyRacePhase set
 * throttle and handbrake first, then overlays the player's controls as far as the phase permits,
 * and runs DoUpdate before the reset check.
 */
#include "control/vtr_car_c2_human.h"

#include <optional>

#include "platform/core/fields.h"
#include "touch/touch_order.h"
#include "vehicle/car_engine.h"
#include "vehicle/car_setup.h"

namespace vtr {

VTR_COMPONENT_ORDERED(VtrCar_C2_Human, TouchOrder::kController);

void VtrCar_C2_Human::Fields(FieldVisitor& f) {
    VtrCar_C2_ControllerControllerBase::Fields(f);
    BindingFields(f);
    RaceFields(f);
}

void VtrCar_C2_Human::OnStart() {
    FindRaceLinks(*this);
    Start();
}

void VtrCar_C2_Human::OnFrame() {
    VtrCar_Setup* setup = CarSetup.Get();
    VtrCar_Engine* engine = CarEngine.Get();
    const std::optional<PlayerRacePhase> phase = ApplyRacePhase(setup, engine, true, throttle, handbrake);
    if (!phase) return;
    const bool racing = *phase == PlayerRacePhase::Racing;

    ReadPedals(*setup, *engine).ApplyTo(*this);
    steerInput = SteeringInput();

    if (racing) {
        handbrake = HandbrakeInput();
        ShiftOnButtons(*engine);
    } else {
        // Zeroing the input rather than steer lets the wheels ease back to centre. The handbrake
        // keeps the value ApplyRacePhase gave it.
        steerInput = 0.0f;
    }
    if (HeadlightsToggled()) isHeadlightsOn = !isHeadlightsOn;

    DoUpdate();
    ResetOnButtonDown(ControlsResetBinding);
    if (layerChangeStarted) layerChangeForIgnoreProcessor();
}

}  // namespace vtr
