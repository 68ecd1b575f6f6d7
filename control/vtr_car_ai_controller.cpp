#include "control/vtr_car_ai_controller.h"

#include <cmath>
#include <string>

#include "control/ai_race_phase.h"
#include "control/car_lamps.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/math/mathf.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/light.h"
#include "race/race_manager.h"
#include "race/racer_register.h"
#include "vehicle/car_engine.h"
#include "vehicle/car_setup.h"
#include "vehicle/car_wheel.h"
#include "vehicle/step_order.h"

namespace vtr {

VTR_COMPONENT_ORDERED(VtrCar_AIController, StepOrder::kCarController);

namespace {

float FiniteOrZero(float value) {
    return std::isfinite(value) ? value : 0.0f;
}

}  // namespace

void VtrCar_AIController::Fields(FieldVisitor& f) {
    f("CarSetup", CarSetup);
    f("CarEngine", CarEngine);
    f("RaceManager", RaceManager);
    f("RaceRegister", RaceRegister);
    f("CarWheels", CarWheels);
    f("brakeLightsObjects", brakeLightsObjects);
    f("headLightObjects", headLightObjects);
    f("headLightsLightComponent", headLightsLightComponent);
    f("brakeLightsLightComponent", brakeLightsLightComponent);
    f("brakeLightIntensity", brakeLightIntensity);
    f("isHeadlightsOn", isHeadlightsOn);
    f("centerOfMass", centerOfMass);
    f("throttle", throttle);
    f("throttleInput", throttleInput);
    f("brake", brake);
    f("steer", steer);
    f("handbrake", handbrake);
    f("isReversing", isReversing);
    f("isBraking", isBraking);
    f("isPreviouslyReversed", isPreviouslyReversed);
}

void VtrCar_AIController::OnStart() {
    Object* raceManagerObject = FindObject("_RaceManager");
    RaceManager = raceManagerObject != nullptr ? raceManagerObject->GetComponent<Race_Manager>() : nullptr;
    RaceRegister = GetComponent<Racer_Register>();
    CarSetup = GetComponent<VtrCar_Setup>();
    CarEngine = GetComponent<VtrCar_Engine>();
    VtrCar_Setup* setup = CarSetup.Get();
    if (setup == nullptr || !CarEngine) {
        Log::Warning("VANTOR WARNING\r\nVtrCar_AIController on \"" + GetObject().Name() +
                     "\" needs a VtrCar_Setup and a VtrCar_Engine on the same object; it does nothing");
        return;
    }
    CarWheels = setup->Wheels;
    const LightsDataBase& lights = setup->LightsData;
    brakeLightsObjects = lights.BrakelightsLightObjects;
    headLightObjects = lights.HeadlightsLightObjects;
    headLightsLightComponent = lights.HeadlightsLights;
    brakeLightsLightComponent = lights.BrakelightsLights;
    GiveLampsOwnMaterial(brakeLightsObjects);
    GiveLampsOwnMaterial(headLightObjects);
    if (Rigidbody* body = GetComponent<Rigidbody>()) {
        if (const Node* centre = centerOfMass.Get()) body->SetCenterOfMass(centre->LocalPosition());
        // The factor applies to the collider-derived tensor, so it never compounds with the
        // set-up's own application.
        setup->ApplyInertiaFactor();
    }
}

float VtrCar_AIController::Speed() const {
    return CarEngine ? CarEngine->SpeedAsKM : 0.0f;
}

float VtrCar_AIController::Rpm() const {
    return CarEngine ? CarEngine->RPM : 0.0f;
}

int VtrCar_AIController::Gear() const {
    return CarEngine ? CarEngine->CurrentGear : 0;
}

void VtrCar_AIController::SetGear(int gear) {
    if (VtrCar_Engine* engine = CarEngine.Get()) engine->CurrentGear = gear;
}

void VtrCar_AIController::ApplySteer(float Steer) {
    steer = FiniteOrZero(Steer);
}

void VtrCar_AIController::ApplyDrive(float Throttle, float Brake, bool HandBrake) {
    (void)HandBrake;
    const Race_Manager* raceManager = RaceManager.Get();
    VtrCar_Setup* setup = CarSetup.Get();
    VtrCar_Engine* engine = CarEngine.Get();
    if (raceManager == nullptr || setup == nullptr || engine == nullptr) return;
    throttleInput = Mathf::Clamp(FiniteOrZero(Throttle), kMinDriverThrottle, kMaxDriverThrottle);
    throttle = throttleInput;
    const float brakeAmount = FiniteOrZero(Brake);
    brake = brakeAmount;

    bool& automatic = setup->EngineData.Automatic;
    switch (CurrentAiRacePhase(*raceManager, RaceRegister.Get())) {
        case AiRacePhase::Racing:
            handbrake = 0.0f;
            automatic = true;
            break;
        case AiRacePhase::Parking:
            throttle = 0.0f;
            steer = 0.0f;
            handbrake = kParkingHandbrake;
            automatic = true;
            engine->CurrentGear = kNeutralGear;
            break;
        case AiRacePhase::Destroyed:
            steer = Random::Global().RangeFloatInclusive(-1.0f, 1.0f);
            throttle = 0.0f;
            handbrake = kFullHandbrake;
            automatic = false;
            engine->CurrentGear = kNeutralGear;
            break;
        case AiRacePhase::BeforeStart:
            throttle = kBeforeStartThrottle;
            steer = 0.0f;
            automatic = false;
            engine->CurrentGear = kNeutralGear;
            handbrake = kFullHandbrake;
            break;
        case AiRacePhase::Continuing:
            break;
    }

    if (isReversing) {
        isPreviouslyReversed = true;
        engine->CurrentGear = kReverseGear;
        engine->throttle = Mathf::Clamp01(brakeAmount);
        brake = 0.0f;
    } else {
        if (isPreviouslyReversed) {
            engine->CurrentGear = kFirstGear;
            isPreviouslyReversed = false;
        }
        engine->throttle = throttle;
    }
    if (isBraking) engine->brake = Mathf::Clamp01(brake);
}

void VtrCar_AIController::OnFrame() {
    VtrCar_Setup* setup = CarSetup.Get();
    VtrCar_Engine* engine = CarEngine.Get();
    if (setup == nullptr || engine == nullptr) return;
    isHeadlightsOn = setup->LightsData.LightsOn;
    brake = Mathf::Clamp01(brake);
    ProcessLights();
    engine->steer = steer;
    engine->brake = brake;
    engine->handbrake = handbrake;
}

void VtrCar_AIController::ProcessLights() {
    const LightsDataBase& lights = CarSetup->LightsData;
    const bool braking = brake > 0.0f;
    SetLampGlow(brakeLightsObjects, braking ? kLampGlowOn : brakeLightIntensity);
    SetLampSources(brakeLightsLightComponent, braking);
    SetLampSources(headLightsLightComponent, isHeadlightsOn);
    SetLampGlow(headLightObjects, isHeadlightsOn ? kLampGlowOn : 0.0f);
    brakeLightIntensity = isHeadlightsOn ? lights.DefaultBrakeLightIntensity : 0.0f;
}

}  // namespace vtr
