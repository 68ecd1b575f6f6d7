/*
 * Turns the player's keys into engine commands once a frame. OnStart collects the race links, car
 * parts and lamps that OnFrame relies on, and ApplyRacePhase decides whether a frame goes on at
 * all. Input is stored in fields first, then Smooth moves throttle, brake and steer on from their
 * values of the last frame, and only then are they copied to the engine. Those three fields are
 * the state carried between frames, so code that writes them elsewhere also shifts the next ramp.
 */
#include "control/vtr_car_human_controller.h"

#include <optional>

#include "control/car_lamps.h"
#include "control/controller_smoothing.h"
#include "platform/core/fields.h"
#include "platform/core/node.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/math/mathf.h"
#include "platform/render/light.h"
#include "race/race_manager.h"
#include "race/racer_register.h"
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

// There is no dead zone: an axis of 0.05 already gives 1, and only an exact 0 counts as centred.
float Snapped(float axis) {
    if (axis < 0.0f) return -1.0f;
    return axis > 0.0f ? 1.0f : 0.0f;
}

}  // namespace

void VtrCar_HumanController::Fields(FieldVisitor& f) {
    CarPartFields(f);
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
    KeyboardLampFields(f, Lamps());
    RecoveryFields(f);
}

CarLampFields VtrCar_HumanController::Lamps() {
    // The order must match the members of CarLampFields: the two texture lists share one type, as
    // do the two light lists, so a swapped pair would still compile.
    return {brakeLightsTextures,    headLightTextures,   brakeLightsLightObject,
            headLightsLightObjects, brakeLightIntensity, isHeadlightsOn};
}

void VtrCar_HumanController::OnStart() {
    FindRaceLinks(*this);
    if (!FindCarParts(*this)) return;
    TakeLamps(CarSetup->LightsData, Lamps());
    ApplyMassSetup(centerOfMass);
}

void VtrCar_HumanController::OnFrame() {
    VtrCar_Setup* setup = CarSetup.Get();
    VtrCar_Engine* engine = CarEngine.Get();
    handbrake = HandbrakeInput();
    // The handbrake is read beforehand because it is passed in here. Set-up and engine go in as
    // pointers, and only a returned phase lets the code below dereference them.
    const std::optional<PlayerRacePhase> phase = ApplyRacePhase(setup, engine, true, throttle, handbrake);
    if (!phase) return;
    const bool racing = *phase == PlayerRacePhase::Racing;
    const PlayerPedals pedals = ReadPedals(*setup, *engine);
    ThrottlePressed = pedals.ThrottlePressed;
    BrakePressed = pedals.BrakePressed;
    steerInput = Snapped(SteeringInput());
    if (racing) ShiftOnButtons(*engine);

    Smooth(*engine);

    // The bonus goes only into the value sent: with throttle 0.5 and bonus 1.2 the engine gets
    // 0.6, while the field stays 0.5 and the next release starts from there.
    engine->throttle = throttle * throttleBonus;
    engine->brake = brake;
    engine->handbrake = handbrake;
    // Smoothing runs on outside the racing phase, so a steering key held before the start takes
    // effect at once when racing begins.
    engine->steer = racing ? steer : 0.0f;

    ResetOnButtonDown(ControlsResetBinding);
    if (layerChangeStarted) layerChangeForIgnoreProcessor();
    ProcessLights();
}

void VtrCar_HumanController::Smooth(const VtrCar_Engine& engine) {
    const float dt = Time::FrameTime();
    const ControllerSmoothing::CarMotion motion = ReadMotion(GetNode());
    const ControllerSmoothing::SteerTimes times{steerTime, steerReleaseTime, veloSteerTime,
                                                veloSteerReleaseTime, steerCorrectionFactor};
    steer = ControllerSmoothing::StepSteer(steer, steerInput, motion.slipTarget, motion.velocity.Magnitude(),
                                           times, dt);

    const bool slipping = engine.slipRatio >= ControllerSmoothing::kSlippingSlipRatio;
    if (ThrottlePressed || Input::GetKey(KeyCode::LeftShift)) {
        throttle = 1.0f;
    } else {
        // With the default times and a 0.02 s frame the throttle loses 0.04 a frame, or 0.2 while
        // slipping.
        throttle -= RampShare(dt, slipping ? throttleReleaseTimeTraction : throttleReleaseTime);
    }
    throttle = Mathf::Clamp01(throttle);
    if (BrakePressed) {
        // A slipping car builds up its brake ten times more slowly at the defaults, 10 s instead
        // of 1 s.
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
    // The brake lamps follow the smoothed brake, which is 0 in the very frame of release, so they
    // do not linger.
    SetLampsEveryFrame(lights, Lamps(), brake > 0.0f);
}

}  // namespace vtr
