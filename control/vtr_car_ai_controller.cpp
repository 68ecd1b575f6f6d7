#include "control/vtr_car_ai_controller.h"

#include <string>

#include "control/ai_race_phase.h"
#include "control/car_lamps.h"
#include "platform/base/log.h"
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
    FindAiRaceLinks(*this, RaceManager, RaceRegister);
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
    if (VtrCar_Engine* engine = CarEngine.Get()) SetAiGear(*engine, gear);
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

    // The engine's throttle is written here, at the driver's step; the rest reaches it per frame.
    const AiCommands commands{throttle, brake, steer, handbrake, setup->EngineData.Automatic};
    ApplyAiRacePhase(*raceManager, RaceRegister.Get(), *this, commands, false, engine->SpeedAsKM);
    ApplyAiReverse(*this, *engine, isReversing, isPreviouslyReversed, brakeAmount, commands);
    engine->throttle = throttle;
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
