/*
 * Derives the race phase from the race manager and the car's registration, then forces gearbox,
 * gear and handbrake to suit it. The phase is computed afresh on each call; the only memory is the
 * caller's IsFirstGearShifted flag.
 */
#include "control/player_race_phase.h"

#include "control/ai_race_phase.h"
#include "platform/core/world.h"
#include "race/race_manager.h"
#include "race/racer_register.h"
#include "vehicle/car_engine.h"
#include "vehicle/car_setup.h"

namespace vtr {

PlayerRacePhase CurrentPlayerRacePhase(const Race_Manager& raceManager, const Racer_Register* raceRegister) {
    // Tested before the race state, so a finished car stays finished whatever IsRaceStarted says.
    if (raceRegister != nullptr && raceRegister->IsRacerFinished) return PlayerRacePhase::Finished;
    return raceManager.IsRaceStarted ? PlayerRacePhase::Racing : PlayerRacePhase::BeforeStart;
}

void ApplyPlayerRacePhase(PlayerRacePhase phase, bool automaticWhileRacing, VtrCar_Setup& setup,
                          VtrCar_Engine& engine, bool& IsFirstGearShifted, float& throttle,
                          float& handbrake) {
    // A reference into the setup, so the assignments below change the car itself.
    bool& automatic = setup.EngineData.Automatic;
    switch (phase) {
        case PlayerRacePhase::Racing:
            automatic = automaticWhileRacing;
            // Runs once per flag: later racing frames must leave gear and handbrake alone, or each
            // shift would be undone by first gear.
            if (!IsFirstGearShifted) {
                handbrake = 0.0f;
                engine.CurrentGear = kFirstGear;
                IsFirstGearShifted = true;
            }
            break;
        case PlayerRacePhase::Finished:
            throttle = 0.0f;
            handbrake = kParkingHandbrake;
            automatic = automaticWhileRacing;
            engine.CurrentGear = kNeutralGear;
            break;
        case PlayerRacePhase::BeforeStart:
            // A manual gearbox, so that revving in neutral never engages a gear.
            automatic = false;
            // Set again on every call, which cancels a shift made since the last one. Throttle is
            // left untouched so the engine can rev.
            engine.CurrentGear = kNeutralGear;
            handbrake = kFullHandbrake;
            break;
    }
}

Race_Manager* FindSceneRaceManager() {
    Object* object = FindObject("_RaceManager");
    return object != nullptr ? object->GetComponent<Race_Manager>() : nullptr;
}

}  // namespace vtr
