#pragma once
// What the four player race controllers hold of the race they drive in: the race manager, the car's
// registration, the reset (player_recovery.h) and the mark of a player's controller. Every frame
// each applies the race phase (player_race_phase.h) before reading its own controls.

#include <optional>

#include "control/ivtr_player_controller.h"
#include "control/player_race_phase.h"
#include "control/player_recovery.h"
#include "platform/core/ref.h"

namespace vtr {

class Component;
class FieldVisitor;
class Race_Manager;
class Racer_Register;
class VtrCar_Engine;
class VtrCar_Setup;

class PlayerRaceLinks : public PlayerRecovery, public IVtrPlayerController {
public:
    Ref<Race_Manager> RaceManager;     // of "_RaceManager", found on start
    Ref<Racer_Register> RaceRegister;  // this car's registration, found on start
    bool IsFirstGearShifted = false;   // first gear has been engaged at the start

    using PlayerRecovery::PlayerRecovery;

    // RaceManager, RaceRegister, IsFirstGearShifted, then the recovery's fields.
    void RaceFields(FieldVisitor& f);

protected:
    // Finds the race manager (a warning without one) and the registration on CONTROLLER's car, and
    // attaches the recovery to the car.
    void FindRaceLinks(const Component& controller);
    // This frame's race phase, applied to SETUP's gearbox, ENGINE's gear and the controller's
    // THROTTLE and HANDBRAKE; nothing, changing nothing, without a race manager, set-up or engine.
    std::optional<PlayerRacePhase> ApplyRacePhase(VtrCar_Setup* setup, VtrCar_Engine* engine,
                                                  bool automaticWhileRacing, float& throttle, float& handbrake);
};

}  // namespace vtr
