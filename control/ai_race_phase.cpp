#include "control/ai_race_phase.h"

#include "race/race_manager.h"
#include "race/racer_register.h"

namespace vtr {

AiRacePhase CurrentAiRacePhase(const Race_Manager& raceManager, const Racer_Register* raceRegister) {
    const bool started = raceManager.IsRaceStarted;
    const bool finished = raceRegister != nullptr && raceRegister->IsRacerFinished;
    const bool destroyed = raceRegister != nullptr && raceRegister->IsRacerDestroyed;
    if (started && !finished && !destroyed) return AiRacePhase::Racing;
    if (finished && !raceManager.AiContinuesAfterFinish && !destroyed &&
        !raceManager.PlayerContinuesAfterFinish) {
        return AiRacePhase::Parking;
    }
    if (started && destroyed) return AiRacePhase::Destroyed;
    if (!started) return AiRacePhase::BeforeStart;
    return AiRacePhase::Continuing;
}

}  // namespace vtr
