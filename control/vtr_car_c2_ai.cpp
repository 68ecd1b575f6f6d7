/*
 * Runs a computer car's whole control step inside ApplyDrive: limit the driver's commands, apply
 * the race phase, engage first gear once, handle reversing, then feed the engine and the lamps
 * through the base class. ApplySteer only stores its value, so a steer set before ApplyDrive is
 * part of that call's commands. A missing race manager, set-up or engine skips the step and leaves
 * the earlier commands in place.
 */
#include "control/vtr_car_c2_ai.h"

#include "control/ai_race_phase.h"
#include "platform/math/mathf.h"
#include "race/race_manager.h"
#include "race/racer_register.h"
#include "vehicle/car_engine.h"
#include "vehicle/car_setup.h"
#include "vehicle/step_order.h"

namespace vtr {

VTR_COMPONENT_ORDERED(VtrCar_C2_AI, StepOrder::kCarController);

void VtrCar_C2_AI::Fields(FieldVisitor& f) {
    VtrCar_C2_ControllerControllerBase::Fields(f);
    f("RaceManager", RaceManager);
    f("RaceRegister", RaceRegister);
    f("isReversing", isReversing);
    f("isBraking", isBraking);
    f("isPreviouslyReversed", isPreviouslyReversed);
    f("IsFirstGearShifted", IsFirstGearShifted);
}

void VtrCar_C2_AI::OnStart() {
    FindAiRaceLinks(*this, RaceManager, RaceRegister);
    Start();
}

void VtrCar_C2_AI::SetGear(int newGear) {
    if (VtrCar_Engine* engine = CarEngine.Get()) SetAiGear(*engine, newGear);
    // The controller's own gear takes the new value even when there is no engine to shift.
    gear = newGear;
}

void VtrCar_C2_AI::ApplySteer(float Steer) {
    steer = FiniteOrZero(Steer);
}

void VtrCar_C2_AI::ApplyDrive(float Throttle, float Brake, bool HandBrake) {
    (void)HandBrake;
    const Race_Manager* raceManager = RaceManager.Get();
    VtrCar_Setup* setup = CarSetup.Get();
    if (raceManager == nullptr || setup == nullptr || !CarEngine) return;
    // The engine takes brake amounts of 0 … 1; a driver's decision may be larger.
    const float brakeAmount = Mathf::Clamp01(FiniteOrZero(Brake));
    brake = brakeAmount;
    throttle = Mathf::Clamp(FiniteOrZero(Throttle), kMinDriverThrottle, kMaxDriverThrottle);

    const AiCommands commands{throttle, brake, steer, handbrake, setup->EngineData.Automatic};
    // The phase is applied on every call, but first gear is engaged only at the first racing one.
    // Without the flag each later step would force the car back into first.
    if (ApplyAiRacePhase(*raceManager, RaceRegister.Get(), *this, commands, true, CarEngine->SpeedAsKM) ==
            AiRacePhase::Racing &&
        !IsFirstGearShifted) {
        CarEngine->CurrentGear = kFirstGear;
        IsFirstGearShifted = true;
    }
    ApplyAiReverse(*this, *CarEngine, isReversing, isPreviouslyReversed, brakeAmount, commands);

    // Follows the phase and reverse steps, so the engine and the lamps are updated after both have
    // run.
    FeedEngine();
    ProcessLights();
}

}  // namespace vtr
