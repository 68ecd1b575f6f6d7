#include "control/player_bindings.h"

#include "platform/core/fields.h"
#include "platform/input/input.h"
#include "vehicle/car_engine.h"

namespace vtr {

void PlayerButtonBindings::ButtonBindingFields(FieldVisitor& f) {
    f("ControlsHandbrakeBinding", ControlsHandbrakeBinding);
    f("ControlsShiftUpBinding", ControlsShiftUpBinding);
    f("ControlsShiftDownBinding", ControlsShiftDownBinding);
    f("ControlsHeadlightsBinding", ControlsHeadlightsBinding);
    f("ControlsResetBinding", ControlsResetBinding);
}

float PlayerButtonBindings::HandbrakeInput() const {
    return Input::GetAxisRaw(ControlsHandbrakeBinding) > 0.0f ? 1.0f : 0.0f;
}

void PlayerButtonBindings::ShiftOnButtons(VtrCar_Engine& engine) const {
    if (Input::GetButtonDown(ControlsShiftUpBinding)) engine.ShiftUp();
    if (Input::GetButtonDown(ControlsShiftDownBinding)) engine.ShiftDown();
}

bool PlayerButtonBindings::HeadlightsToggled() const {
    return Input::GetButtonDown(ControlsHeadlightsBinding);
}

void KeyboardBindings::BindingFields(FieldVisitor& f) {
    f("ControlsThrottleBinding", ControlsThrottleBinding);
    f("ControlsBrakeBinding", ControlsBrakeBinding);
    f("ControlsSteeringBinding", ControlsSteeringBinding);
    ButtonBindingFields(f);
}

}  // namespace vtr
