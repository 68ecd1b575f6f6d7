/*
 * Links a player's car to its race. At start it looks up the race manager and the car's
 * registration and hands both to the recovery; each frame it turns them into a race phase and
 * applies that to the car.
 */
#include "control/player_race_links.h"

#include "platform/base/log.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/object.h"
#include "platform/physics/rigidbody.h"
#include "race/race_manager.h"
#include "race/racer_register.h"
#include "race/vtr_messages.h"

namespace vtr {

void PlayerRaceLinks::RaceFields(FieldVisitor& f) {
    f("RaceManager", RaceManager);
    f("RaceRegister", RaceRegister);
    f("IsFirstGearShifted", IsFirstGearShifted);
    RecoveryFields(f);
}

void PlayerRaceLinks::FindRaceLinks(const Component& controller) {
    RaceManager = FindSceneRaceManager();
    RaceRegister = controller.GetComponent<Racer_Register>();
    if (!RaceManager) Log::Warning(VtrMessages::RaceManagerMissing);
    // Comes last because it passes on both links found above. A null manager leaves the recovery
    // without waypoints, and a null registration makes CheckIsCarStuck refuse the reset.
    AttachRecovery(controller.GetNode(), controller.GetComponent<Rigidbody>(), RaceRegister.Get(),
                   RaceManager.Get());
}

std::optional<PlayerRacePhase> PlayerRaceLinks::ApplyRacePhase(VtrCar_Setup* setup, VtrCar_Engine* engine,
                                                               bool automaticWhileRacing, float& throttle,
                                                               float& handbrake) {
    const Race_Manager* raceManager = RaceManager.Get();
    if (raceManager == nullptr || setup == nullptr || engine == nullptr) return std::nullopt;
    const PlayerRacePhase phase = CurrentPlayerRacePhase(*raceManager, RaceRegister.Get());
    // IsFirstGearShifted, throttle and handbrake are changed in place. The flag outlives the
    // frame, so first gear is engaged once and later shifts are kept.
    ApplyPlayerRacePhase(phase, automaticWhileRacing, *setup, *engine, IsFirstGearShifted, throttle, handbrake);
    return phase;
}

}  // namespace vtr
