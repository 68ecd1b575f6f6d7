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

#include "control/ivtr_player_controller.h"
#include "control/player_bindings.h"
#include "control/player_recovery.h"
#include "control/vtr_car_c2_controller_base.h"

namespace vtr {

class Race_Manager;
class Racer_Register;

class VtrCar_C2_Human : public VtrCar_C2_ControllerControllerBase,
                        public KeyboardBindings,
                        public PlayerRecovery,
                        public IVtrPlayerController {
public:
    Ref<Race_Manager> RaceManager;     // of "_RaceManager", found on start
    Ref<Racer_Register> RaceRegister;  // this car's registration, found on start
    bool IsFirstGearShifted = false;   // first gear has been engaged at the start

    VtrCar_C2_Human() : PlayerRecovery(RecoveryTarget::LineToNeighbour) {}

    void Fields(FieldVisitor& f) override;
    void OnStart() override;
    void OnFrame() override;
};

}  // namespace vtr
