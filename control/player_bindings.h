#pragma once
// The named input axes and buttons (resources/project.json, "input"; defaults in docs/input.md)
// that the keyboard and game-pad player controllers read, and the one place that reads them: what
// the pedal and steering axes mean for each kind of controller, and what the buttons do alike on
// all of them. Each controller lists the names among its own fields; a scene may rebind them.

#include <string>

#include "control/player_pedals.h"

namespace vtr {

class FieldVisitor;
class VtrCar_Engine;
class VtrCar_Setup;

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

    // Each positive axis holds its pedal; with the automatic gearbox in reverse the two swap roles,
    // so the brake key backs the car up.
    PlayerPedals ReadPedals(const VtrCar_Setup& setup, const VtrCar_Engine& engine) const;
    // The steering axis as it reads (keys ramp it), −1 … +1.
    float SteeringInput() const;
};

// The game-pad controller's names: the pedal and steering axes (the brake axis reads negative
// while held), then the buttons.
struct GamePadBindings : PlayerButtonBindings {
    std::string ControlsThrottleAxisBinding = "Throttle";
    std::string ControlsBrakeAxisBinding = "Brake";
    std::string ControlsSteeringAxisBinding = "Horizontal";

    void BindingFields(FieldVisitor& f);

    // The pad's pedals at the engine's gear (player_pedals.h, GamePadPedals).
    PlayerPedals ReadPedals(const VtrCar_Engine& engine) const;
    // The stick as it reads, −1 … +1.
    float SteeringInput() const;
};

}  // namespace vtr
