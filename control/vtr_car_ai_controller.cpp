/*
 * Drives a computer car in two steps that share the command fields. ApplySteer and ApplyDrive
 * store the driver's decisions, and ApplyDrive also runs the race phase and the reverse logic
 * before it writes the engine's throttle. OnFrame then clamps the brake, sets the lamps and copies
 * steer, brake and handbrake into the engine. Without a set-up or engine both steps do nothing,
 * and ApplyDrive needs the race manager too.
 */
#include "control/vtr_car_ai_controller.h"

#include "control/ai_race_phase.h"
#include "platform/math/mathf.h"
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

// The entries are matched by position, so their order has to follow CarLampFields: brake meshes
// before headlight meshes, then brake lights before headlights.
CarLampFields VtrCar_AIController::Lamps() {
    return {brakeLightsObjects,       headLightObjects,    brakeLightsLightComponent,
            headLightsLightComponent, brakeLightIntensity, isHeadlightsOn};
}

void VtrCar_AIController::OnStart() {
    FindAiRaceLinks(*this, RaceManager, RaceRegister);
    // Has to stay ahead of the next line, which uses CarSetup without a check.
    if (!FindCarParts(*this)) return;
    TakeLamps(CarSetup->LightsData, Lamps());
    ApplyMassSetup(centerOfMass);
}

void VtrCar_AIController::SetGear(int gear) {
    if (VtrCar_Engine* engine = CarEngine.Get()) SetAiGear(*engine, gear);
}

// Only stores the value: the engine gets it at the next OnFrame, and an ApplyDrive in between
// includes it in its commands.
void VtrCar_AIController::ApplySteer(float Steer) {
    steer = FiniteOrZero(Steer);
}

void VtrCar_AIController::ApplyDrive(float Throttle, float Brake, bool HandBrake) {
    (void)HandBrake;
    const Race_Manager* raceManager = RaceManager.Get();
    VtrCar_Setup* setup = CarSetup.Get();
    VtrCar_Engine* engine = CarEngine.Get();
    // Leaving here keeps the previous commands and the engine's last throttle.
    if (raceManager == nullptr || setup == nullptr || engine == nullptr) return;
    throttleInput = Mathf::Clamp(FiniteOrZero(Throttle), kMinDriverThrottle, kMaxDriverThrottle);
    throttle = throttleInput;
    const float brakeAmount = FiniteOrZero(Brake);
    // Not limited to 1 here, so a Brake of 1.8 also reaches ApplyAiReverse as 1.8.
    brake = brakeAmount;

    // The engine's throttle is written here, at the driver's step; the rest reaches it per frame.
    const AiCommands commands{throttle, brake, steer, handbrake, setup->EngineData.Automatic};
    ApplyAiRacePhase(*raceManager, RaceRegister.Get(), *this, commands, false, engine->SpeedAsKM);
    ApplyAiReverse(*this, *engine, isReversing, isPreviouslyReversed, brakeAmount, commands);
    engine->throttle = throttle;
    // While braking, the engine gets the brake at this step too instead of waiting for OnFrame. It
    // is clamped here because the field itself may still be above 1.
    if (isBraking) engine->brake = Mathf::Clamp01(brake);
}

void VtrCar_AIController::OnFrame() {
    VtrCar_Setup* setup = CarSetup.Get();
    VtrCar_Engine* engine = CarEngine.Get();
    if (setup == nullptr || engine == nullptr) return;
    isHeadlightsOn = setup->LightsData.LightsOn;
    // Clamped before its uses below, so the lamps and the engine work from the same 0 … 1 value.
    brake = Mathf::Clamp01(brake);
    SetLampsEveryFrame(setup->LightsData, Lamps(), brake > 0.0f);
    engine->steer = steer;
    engine->brake = brake;
    engine->handbrake = handbrake;
}

}  // namespace vtr
