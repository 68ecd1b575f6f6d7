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

#include "control/player_bindings.h"
#include "control/player_race_links.h"
#include "control/vtr_car_c2_controller_base.h"

namespace vtr {

class VtrCar_C2_GamePadRace : public VtrCar_C2_ControllerControllerBase,
                              public GamePadBindings,
                              public PlayerRaceLinks {
public:
    bool SmoothThrottle = false;  // copied into smoothThrottle every frame
    bool SmoothSteering = false;  // copied into smoothSteering every frame

    VtrCar_C2_GamePadRace() : PlayerRaceLinks(RecoveryTarget::LineToNeighbour) {}

    void Fields(FieldVisitor& f) override;
    void OnStart() override;
    void OnFrame() override;
};

}  // namespace vtr
