#pragma once
// The named input axes and buttons (resources/project.json, "input"; defaults in docs/input.md)
// that the keyboard and game-pad player controllers read, and what the buttons do alike on all
// of them. Each controller lists the names among its own fields; a scene may rebind them.

#include <string>

namespace vtr {

class FieldVisitor;
class VtrCar_Engine;

struct PlayerButtonBindings {
    std::string ControlsHandbrakeBinding = "Handbrake";
    std::string ControlsShiftUpBinding = "ShiftUp";
    std::string ControlsShiftDownBinding = "ShiftDown";
    std::string ControlsHeadlightsBinding = "Lights";
    std::string ControlsResetBinding = "ResetVehicle";

    void ButtonBindingFields(FieldVisitor& f);

    // 1 while the handbrake axis is positive, else 0: the handbrake has no ramp.
    float HandbrakeInput() const;
    // A gear up or down for each shift button that went down this frame.
    void ShiftOnButtons(VtrCar_Engine& engine) const;
    // The headlight button went down this frame.
    bool HeadlightsToggled() const;
};

// The keyboard controllers' names: the pedal and steering axes, then the buttons.
struct KeyboardBindings : PlayerButtonBindings {
    std::string ControlsThrottleBinding = "Throttle";
    std::string ControlsBrakeBinding = "Brake";
    std::string ControlsSteeringBinding = "Horizontal";

    void BindingFields(FieldVisitor& f);
};

}  // namespace vtr
