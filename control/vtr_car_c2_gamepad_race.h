#pragma once
// The game-pad race controller, on the player's car: the named input axes and buttons
// (player_bindings.h, pad bindings in docs/input.md) become the raw inputs of the controller
// base, unsmoothed by default so that the triggers and the stick act as they are. Unlike the
// keyboard controller the handbrake follows its button in every phase, the reset control does
// nothing, and the wheels turn before the start.
//
// Pedals: the throttle axis holds when positive, the brake axis when negative (the pad's left
// trigger is bound inverted); in reverse the throttle brakes and the brake backs up
// (player_pedals.h).
//
// Steps: start finds the race manager, the car's registration and parts; every frame ends with the
// base's DoUpdate. Without a race manager it does nothing.

#include "control/ivtr_player_controller.h"
#include "control/player_bindings.h"
#include "control/player_recovery.h"
#include "control/vtr_car_c2_controller_base.h"

namespace vtr {

class Race_Manager;
class Racer_Register;

class VtrCar_C2_GamePadRace : public VtrCar_C2_ControllerControllerBase,
                              public GamePadBindings,
                              public PlayerRecovery,
                              public IVtrPlayerController {
public:
    bool SmoothThrottle = false;       // copied into smoothThrottle every frame
    bool SmoothSteering = false;       // copied into smoothSteering every frame
    Ref<Race_Manager> RaceManager;     // of "_RaceManager", found on start
    Ref<Racer_Register> RaceRegister;  // this car's registration, found on start
    bool IsFirstGearShifted = false;   // first gear has been engaged at the start

    VtrCar_C2_GamePadRace() : PlayerRecovery(RecoveryTarget::LineToNeighbour) {}

    void Fields(FieldVisitor& f) override;
    void OnStart() override;
    void OnFrame() override;
};

}  // namespace vtr
