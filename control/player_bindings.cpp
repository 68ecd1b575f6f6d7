/*
 * Reads the bound axes and buttons and turns them into pedal decisions, steering values and gear
 * shifts. The pedal reads fetch raw axis values here and leave their meaning to KeyboardPedals and
 * GamePadPedals, adding only what the engine and setup say about the gear. Names are looked up on
 * each call, so a changed binding takes effect at the next read.
 */
#include "control/player_bindings.h"

#include "control/ai_race_phase.h"
#include "platform/core/fields.h"
#include "platform/input/input.h"
#include "vehicle/car_engine.h"
#include "vehicle/car_setup.h"

namespace vtr {

// Both BindingFields methods call this last, so the button names follow the axis names in the
// visiting order.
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

// Reacts to the press and not to holding, so one press shifts once. With both buttons pressed in
// the same frame, the upshift is requested before the downshift.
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

PlayerPedals KeyboardBindings::ReadPedals(const VtrCar_Setup& setup, const VtrCar_Engine& engine) const {
    // In a manual gearbox's reverse gear the keys keep their roles, so the throttle key still
    // drives the car.
    const bool reversing = setup.EngineData.Automatic && engine.CurrentGear == kReverseGear;
    return KeyboardPedals(Input::GetAxisRaw(ControlsThrottleBinding), Input::GetAxisRaw(ControlsBrakeBinding),
                          reversing);
}

float KeyboardBindings::SteeringInput() const {
    return Input::GetAxisRaw(ControlsSteeringBinding);
}

void GamePadBindings::BindingFields(FieldVisitor& f) {
    f("ControlsThrottleAxisBinding", ControlsThrottleAxisBinding);
    f("ControlsBrakeAxisBinding", ControlsBrakeAxisBinding);
    f("ControlsSteeringAxisBinding", ControlsSteeringAxisBinding);
    ButtonBindingFields(f);
}

PlayerPedals GamePadBindings::ReadPedals(const VtrCar_Engine& engine) const {
    // Unlike the keyboard, the pad swaps roles in reverse whatever the gearbox mode, as only the
    // gear is passed.
    return GamePadPedals(Input::GetAxisRaw(ControlsThrottleAxisBinding),
                         Input::GetAxisRaw(ControlsBrakeAxisBinding), engine.CurrentGear);
}

float GamePadBindings::SteeringInput() const {
    return Input::GetAxisRaw(ControlsSteeringAxisBinding);
}

}  // namespace vtr
