#include "control/vtr_car_human_controller.h"

#include <string>

#include "control/car_lamps.h"
#include "control/controller_smoothing.h"
#include "control/player_race_phase.h"
#include "platform/base/log.h"
#include "platform/core/fields.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/math/mathf.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/light.h"
#include "race/race_manager.h"
#include "race/racer_register.h"
#include "race/vtr_messages.h"
#include "vehicle/car_engine.h"
#include "vehicle/car_setup.h"
#include "vehicle/car_wheel.h"
#include "vehicle/step_order.h"

namespace vtr {

// Right after the set-up in every step: its start sees the set-up's configuration applied, so the
// centre of mass and inertia it sets are the ones that stay. It reads no touch items.
VTR_COMPONENT_ORDERED(VtrCar_HumanController, StepOrder::kCarSetup + 1);

namespace {

using ControllerSmoothing::RampShare;

float Snapped(float axis) {
    if (axis < 0.0f) return -1.0f;
    return axis > 0.0f ? 1.0f : 0.0f;
}

}  // namespace

void VtrCar_HumanController::Fields(FieldVisitor& f) {
    f("CarSetup", CarSetup);
    f("CarWheels", CarWheels);
    f("CarEngine", CarEngine);
    f("RaceManager", RaceManager);
    f("RaceRegister", RaceRegister);
    BindingFields(f);
    f("steerInput", steerInput);
    f("brake", brake);
    f("throttle", throttle);
    f("steer", steer);
    f("handbrake", handbrake);
    f("ThrottlePressed", ThrottlePressed);
    f("BrakePressed", BrakePressed);
    f("IsFirstGearShifted", IsFirstGearShifted);
    f("steerTime", steerTime);
    f("veloSteerTime", veloSteerTime);
    f("steerReleaseTime", steerReleaseTime);
    f("veloSteerReleaseTime", veloSteerReleaseTime);
    f("steerCorrectionFactor", steerCorrectionFactor);
    f("throttleSpeed", throttleSpeed);
    f("throttleTimeTraction", throttleTimeTraction);
    f("throttleReleaseTime", throttleReleaseTime);
    f("throttleReleaseTimeTraction", throttleReleaseTimeTraction);
    f("tractionControl", tractionControl);
    f("throttleBonus", throttleBonus);
    f("centerOfMass", centerOfMass);
    f("brakeLightsTextures", brakeLightsTextures);
    f("headLightTextures", headLightTextures);
    f("headLightsLightObjects", headLightsLightObjects);
    f("brakeLightsLightObject", brakeLightsLightObject);
    f("brakeLightIntensity", brakeLightIntensity);
    f("isHeadlightsOn", isHeadlightsOn);
    RecoveryFields(f);
}

void VtrCar_HumanController::OnStart() {
    RaceManager = FindSceneRaceManager();
    RaceRegister = GetComponent<Racer_Register>();
    if (!RaceManager) Log::Warning(VtrMessages::RaceManagerMissing);
    CarSetup = GetComponent<VtrCar_Setup>();
    CarEngine = GetComponent<VtrCar_Engine>();
    body_ = GetComponent<Rigidbody>();
    AttachRecovery(GetNode(), body_.Get(), RaceRegister.Get(), RaceManager.Get());
    VtrCar_Setup* setup = CarSetup.Get();
    if (setup == nullptr || !CarEngine) {
        Log::Warning("VANTOR WARNING\r\nVtrCar_HumanController on \"" + GetObject().Name() +
                     "\" needs a VtrCar_Setup and a VtrCar_Engine on the same object; it does nothing");
        return;
    }
    CarWheels = setup->Wheels;
    const LightsDataBase& lights = setup->LightsData;
    brakeLightsTextures = lights.BrakelightsLightObjects;
    headLightTextures = lights.HeadlightsLightObjects;
    headLightsLightObjects = lights.HeadlightsLights;
    brakeLightsLightObject = lights.BrakelightsLights;
    isHeadlightsOn = lights.LightsOn;
    if (Rigidbody* body = body_.Get()) {
        if (const Node* centre = centerOfMass.Get()) body->SetCenterOfMass(centre->LocalPosition());
        // The set-up scales the collider-derived tensor, never the body's current one: applying
        // it again here cannot compound the factor.
        setup->ApplyInertiaFactor();
    }
}

void VtrCar_HumanController::OnFrame() {
    const Race_Manager* raceManager = RaceManager.Get();
    VtrCar_Setup* setup = CarSetup.Get();
    VtrCar_Engine* engine = CarEngine.Get();
    if (raceManager == nullptr || setup == nullptr || engine == nullptr) return;

    const PlayerRacePhase phase = CurrentPlayerRacePhase(*raceManager, RaceRegister.Get());
    const bool racing = phase == PlayerRacePhase::Racing;
    handbrake = HandbrakeInput();
    ApplyPlayerRacePhase(phase, true, *setup, *engine, IsFirstGearShifted, throttle, handbrake);
    const PlayerPedals pedals = ReadPedals(*setup, *engine);
    ThrottlePressed = pedals.ThrottlePressed;
    BrakePressed = pedals.BrakePressed;
    steerInput = Snapped(SteeringInput());
    if (racing) ShiftOnButtons(*engine);

    Smooth(*engine);

    engine->throttle = throttle * throttleBonus;
    engine->brake = brake;
    engine->handbrake = handbrake;
    engine->steer = racing ? steer : 0.0f;

    ResetOnButtonDown(ControlsResetBinding);
    if (layerChangeStarted) layerChangeForIgnoreProcessor();
    ProcessLights();
}

void VtrCar_HumanController::Smooth(const VtrCar_Engine& engine) {
    const float dt = Time::FrameTime();
    const ControllerSmoothing::CarMotion motion =
        ControllerSmoothing::ReadCarMotion(body_.Get(), CarWheels, GetNode().Forward());
    const ControllerSmoothing::SteerTimes times{steerTime, steerReleaseTime, veloSteerTime,
                                                veloSteerReleaseTime, steerCorrectionFactor};
    steer = ControllerSmoothing::StepSteer(steer, steerInput, motion.slipTarget, motion.velocity.Magnitude(),
                                           times, dt);

    const bool slipping = engine.slipRatio >= ControllerSmoothing::kSlippingSlipRatio;
    if (ThrottlePressed || Input::GetKey(KeyCode::LeftShift)) {
        throttle = 1.0f;
    } else {
        throttle -= RampShare(dt, slipping ? throttleReleaseTimeTraction : throttleReleaseTime);
    }
    throttle = Mathf::Clamp01(throttle);
    if (BrakePressed) {
        brake += RampShare(dt, slipping ? throttleTimeTraction : throttleSpeed);
    } else {
        brake = 0.0f;
    }
    brake = Mathf::Clamp01(brake);
}

void VtrCar_HumanController::ProcessLights() {
    LightsDataBase& lights = CarSetup->LightsData;
    if (HeadlightsToggled()) isHeadlightsOn = !isHeadlightsOn;
    lights.LightsOn = isHeadlightsOn;
    brakeLightIntensity = isHeadlightsOn ? lights.DefaultBrakeLightIntensity : 0.0f;
    const bool braking = brake > 0.0f;
    SetLampGlow(brakeLightsTextures, braking ? kLampGlowOn : brakeLightIntensity);
    SetLampSources(brakeLightsLightObject, braking);
    SetLampSources(headLightsLightObjects, isHeadlightsOn);
    SetLampGlow(headLightTextures, isHeadlightsOn ? kLampGlowOn : 0.0f);
}

}  // namespace vtr
