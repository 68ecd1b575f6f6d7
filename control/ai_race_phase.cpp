/*
 * Turns race flags into a phase and rewrites a computer driver's commands and gear to suit it.
 * Nothing is remembered here between calls: the phase is worked out afresh, and the one flag that
 * must last, isPreviouslyReversed, belongs to the caller. Links are looked up first, then the
 * phase is applied, then reverse, whose gear and throttle override what the phase chose.
 */
#include "control/ai_race_phase.h"

#include <algorithm>

#include "control/ivtr_car_controller.h"
#include "platform/base/random.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/math/mathf.h"
#include "race/race_manager.h"
#include "race/racer_register.h"
#include "vehicle/car_engine.h"

namespace vtr {

AiRacePhase CurrentAiRacePhase(const Race_Manager& raceManager, const Racer_Register* raceRegister) {
    const bool started = raceManager.IsRaceStarted;
    const bool finished = raceRegister != nullptr && raceRegister->IsRacerFinished;
    const bool destroyed = raceRegister != nullptr && raceRegister->IsRacerDestroyed;
    if (started && !finished && !destroyed) return AiRacePhase::Racing;
    // Does not ask for a started race, so a finished car still parks once IsRaceStarted is false.
    // A car both finished and destroyed falls through to the tests below.
    if (finished && !raceManager.AiContinuesAfterFinish && !destroyed &&
        !raceManager.PlayerContinuesAfterFinish) {
        return AiRacePhase::Parking;
    }
    if (started && destroyed) return AiRacePhase::Destroyed;
    if (!started) return AiRacePhase::BeforeStart;
    // Left here: started, finished, not destroyed, and at least one continue flag set.
    return AiRacePhase::Continuing;
}

void FindAiRaceLinks(const Component& controller, Ref<Race_Manager>& raceManager,
                     Ref<Racer_Register>& raceRegister) {
    // Without the scene object the manager link becomes null; the phase functions take a
    // reference, so callers must check it first.
    Object* raceManagerObject = FindObject("_RaceManager");
    raceManager = raceManagerObject != nullptr ? raceManagerObject->GetComponent<Race_Manager>() : nullptr;
    raceRegister = controller.GetComponent<Racer_Register>();
}

void SetAiGear(VtrCar_Engine& engine, int32_t gear) {
    engine.CurrentGear = gear;
    engine.isClutch = false;
    engine.gearToChange = gear;
}

// AiCommands is passed by value but holds references, so each assignment below changes the
// caller's own variables.
AiRacePhase ApplyAiRacePhase(const Race_Manager& raceManager, const Racer_Register* raceRegister,
                             IVtrCarController& car, AiCommands commands, bool driverParks, float speedKmh) {
    const AiRacePhase phase = CurrentAiRacePhase(raceManager, raceRegister);
    switch (phase) {
        case AiRacePhase::Racing:
            commands.handbrake = 0.0f;
            commands.automatic = true;
            break;
        case AiRacePhase::Parking: {
            if (driverParks && commands.throttle > 0.0f) {
                // Short of its parking place, the driver creeps on to it in gear.
                commands.handbrake = 0.0f;
                commands.automatic = true;
                // Only neutral is replaced, so a car already in a higher gear keeps it.
                if (car.Gear() == kNeutralGear) car.SetGear(kFirstGear);
                break;
            }
            // Exactly 15 km/h counts as slow: a parking driver's brake of 0.2 rises to 0.5, while
            // 0.7 stays.
            const bool rolling = speedKmh > kParkingRollSpeed;
            // Rolling, the driver brakes as hard as the way to its parking place needs; slow, the
            // parking brakes hold the car, or the driver's if harder.
            if (driverParks && !rolling) commands.brake = std::max(commands.brake, kParkingBrake);
            commands.throttle = 0.0f;
            commands.handbrake = rolling ? 0.0f : kParkingHandbrake;
            commands.automatic = true;
            car.SetGear(kNeutralGear);
            break;
        }
        case AiRacePhase::Destroyed:
            // Drawn anew on every call, so the wheels keep twitching; the driver's brake is left
            // as it was.
            commands.steer = Random::Global().RangeFloatInclusive(-1.0f, 1.0f);
            commands.throttle = 0.0f;
            commands.handbrake = kFullHandbrake;
            commands.automatic = false;
            car.SetGear(kNeutralGear);
            break;
        case AiRacePhase::BeforeStart:
            commands.throttle = kBeforeStartThrottle;
            commands.steer = 0.0f;
            commands.automatic = false;
            car.SetGear(kNeutralGear);
            commands.handbrake = kFullHandbrake;
            break;
        case AiRacePhase::Continuing:
            break;
    }
    return phase;
}

void ApplyAiReverse(IVtrCarController& car, const VtrCar_Engine& engine, bool isReversing,
                    bool& isPreviouslyReversed, float brakeAmount, AiCommands commands) {
    if (isReversing) {
        isPreviouslyReversed = true;
        car.SetGear(kReverseGear);
        // A brakeAmount of 1.3 gives throttle 1 and brake 0, so the car does not brake against its
        // own reversing.
        commands.throttle = Mathf::Clamp01(brakeAmount);
        commands.brake = 0.0f;
    } else if (isPreviouslyReversed || engine.CurrentGear == kReverseGear ||
               (engine.isClutch && engine.gearToChange == kReverseGear)) {
        // Also catches a change to reverse still waiting on the clutch. Neutral alone does not
        // lead here, so a parked car normally stays in it.
        car.SetGear(kFirstGear);
        isPreviouslyReversed = false;
    }
}

}  // namespace vtr
