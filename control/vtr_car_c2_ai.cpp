#include "control/vtr_car_c2_ai.h"

#include <cmath>

#include "control/ai_race_phase.h"
#include "platform/base/random.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/math/mathf.h"
#include "race/race_manager.h"
#include "race/racer_register.h"
#include "vehicle/car_engine.h"
#include "vehicle/car_setup.h"
#include "vehicle/step_order.h"

namespace vtr {

VTR_COMPONENT_ORDERED(VtrCar_C2_AI, StepOrder::kCarController);

namespace {

float FiniteOrZero(float value) {
    return std::isfinite(value) ? value : 0.0f;
}

}  // namespace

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
    Object* raceManagerObject = FindObject("_RaceManager");
    RaceManager = raceManagerObject != nullptr ? raceManagerObject->GetComponent<Race_Manager>() : nullptr;
    RaceRegister = GetComponent<Racer_Register>();
    Start();
}

float VtrCar_C2_AI::Speed() const {
    return CarEngine ? CarEngine->SpeedAsKM : 0.0f;
}

float VtrCar_C2_AI::Rpm() const {
    return CarEngine ? CarEngine->RPM : 0.0f;
}

int VtrCar_C2_AI::Gear() const {
    return CarEngine ? CarEngine->CurrentGear : 0;
}

void VtrCar_C2_AI::SetGear(int newGear) {
    if (VtrCar_Engine* engine = CarEngine.Get()) engine->CurrentGear = newGear;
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

    bool& automatic = setup->EngineData.Automatic;
    switch (CurrentAiRacePhase(*raceManager, RaceRegister.Get())) {
        case AiRacePhase::Racing:
            handbrake = 0.0f;
            automatic = true;
            if (!IsFirstGearShifted) {
                CarEngine->CurrentGear = kFirstGear;
                IsFirstGearShifted = true;
            }
            break;
        case AiRacePhase::Parking:
            steer = 0.0f;
            brake = kParkingBrake;
            throttle = 0.0f;
            handbrake = kParkingHandbrake;
            automatic = true;
            SetGear(kNeutralGear);
            break;
        case AiRacePhase::Destroyed:
            steer = Random::Global().RangeFloatInclusive(-1.0f, 1.0f);
            throttle = 0.0f;
            handbrake = kFullHandbrake;
            automatic = false;
            SetGear(kNeutralGear);
            break;
        case AiRacePhase::BeforeStart:
            throttle = kBeforeStartThrottle;
            steer = 0.0f;
            automatic = false;
            SetGear(kNeutralGear);
            handbrake = kFullHandbrake;
            break;
        case AiRacePhase::Continuing:
            break;
    }

    // After the phase, so a driver asking to back up always gets reverse: its brake amount drives
    // the car backwards.
    if (isReversing) {
        isPreviouslyReversed = true;
        SetGear(kReverseGear);
        throttle = brakeAmount;
        brake = 0.0f;
    } else if (isPreviouslyReversed) {
        SetGear(kFirstGear);
        isPreviouslyReversed = false;
    }

    FeedEngine();
    ProcessLights();
}

}  // namespace vtr
