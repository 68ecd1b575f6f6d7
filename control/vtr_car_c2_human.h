#pragma once
// The keyboard race controller, on the player's car: the named input axes and buttons
// (player_bindings.h) become the raw inputs of the controller base, with the base's smoothing on.
// It applies the race phases with the automatic gearbox while racing (player_race_phase.h), shifts
// on the shift buttons and releases the handbrake only while racing, toggles the headlights, and
// resets the car on the reset button (logging "Resetting Player Car").
//
// Pedals: each positive axis holds its pedal; with the automatic gearbox in reverse the two swap
// roles, so the brake key backs the car up (player_pedals.h).
//
// Steps: start finds the race manager, the car's registration and parts; every frame runs the
// base's DoUpdate, then the reset check and the pass-through period. Without a race manager it
// does nothing.

#include "control/player_bindings.h"
#include "control/player_race_links.h"
#include "control/vtr_car_c2_controller_base.h"

namespace vtr {

class VtrCar_C2_Human : public VtrCar_C2_ControllerControllerBase, public KeyboardBindings, public PlayerRaceLinks {
public:
    VtrCar_C2_Human() : PlayerRaceLinks(RecoveryTarget::LineToNeighbour) {}

    void Fields(FieldVisitor& f) override;
    void OnStart() override;
    void OnFrame() override;
};

}  // namespace vtr
