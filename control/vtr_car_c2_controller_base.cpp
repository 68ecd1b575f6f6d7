/*
 * Turns raw pedal and steering inputs into the four commands the engine reads, and switches the
 * lamps to match. Start collects the parts and lamps; after that DoUpdate runs three steps in a
 * fixed order: SmoothInputs works out throttle, brake and steer, FeedEngine copies them over with
 * the handbrake, and ProcessLights reads the new brake and the engine's gear. Smoothing continues
 * from the stored commands, so DoUpdate belongs once in a frame: a second call would advance the
 * ramps by the same frame time again.
 */
#include "control/vtr_car_c2_controller_base.h"

#include <cmath>

#include "control/car_lamps.h"
#include "control/controller_smoothing.h"
#include "platform/core/node.h"
#include "platform/core/time.h"
#include "platform/math/mathf.h"
#include "platform/render/light.h"
#include "vehicle/car_engine.h"
#include "vehicle/car_setup.h"
#include "vehicle/step_order.h"

namespace vtr {

VTR_COMPONENT_ORDERED(VtrCar_C2_ControllerControllerBase, StepOrder::kCarController);

namespace {

// The engine shows reverse as gear −1.
constexpr int kShownReverseGear = -1;

float FiniteOrZero(float value) {
    return std::isfinite(value) ? value : 0.0f;
}

}  // namespace

void VtrCar_C2_ControllerControllerBase::Fields(FieldVisitor& f) {
    CarPartFields(f);
    f("throttleInput", throttleInput);
    f("steerInput", steerInput);
    f("brake", brake);
    f("throttle", throttle);
    f("steer", steer);
    f("gear", gear);
    f("handbrake", handbrake);
    f("ThrottlePressed", ThrottlePressed);
    f("BrakePressed", BrakePressed);
    f("throttleSpeed", throttleSpeed);
    f("throttleReleaseSpeed", throttleReleaseSpeed);
    f("throttleSpeedOnVel", throttleSpeedOnVel);
    f("throttleReleaseSpeedOnVel", throttleReleaseSpeedOnVel);
    f("steerSpeed", steerSpeed);
    f("steerReleaseSpeed", steerReleaseSpeed);
    f("steerSpeedOnVel", steerSpeedOnVel);
    f("steerReleaseSpeedOnVel", steerReleaseSpeedOnVel);
    f("steerCorrectionFactor", steerCorrectionFactor);
    f("tractionControl", tractionControl);
    f("brakeLightsTextures", brakeLightsTextures);
    f("headLightTextures", headLightTextures);
    f("reverseLightTextures", reverseLightTextures);
    f("headLightsLightObjects", headLightsLightObjects);
    f("brakeLightsLightObject", brakeLightsLightObject);
    f("reverseLightsLightObject", reverseLightsLightObject);
    f("brakeLightIntensity", brakeLightIntensity);
    f("isHeadlightsOn", isHeadlightsOn);
    f("isBrakeLightsOn", isBrakeLightsOn);
    f("isReverseLightsOn", isReverseLightsOn);
    f("headLightOldState", headLightOldState);
    f("brakeLightOldstate", brakeLightOldstate);
    f("reverseLightOldState", reverseLightOldState);
    f("smoothThrottle", smoothThrottle);
    f("smoothSteering", smoothSteering);
    f("analogueSteerRate", analogueSteerRate);
    f("analogueHalfLockSpeed", analogueHalfLockSpeed);
}

void VtrCar_C2_ControllerControllerBase::OnStart() {
    Start();
}

void VtrCar_C2_ControllerControllerBase::OnFrame() {
    DoUpdate();
}

void VtrCar_C2_ControllerControllerBase::Start() {
    // On failure the lamp lists keep what they had. DoUpdate tests for the set-up and the engine
    // itself, so a failed start needs no flag.
    if (!FindCarParts(*this)) return;
    const LightsDataBase& lights = CarSetup->LightsData;
    TakeLamps(lights, {brakeLightsTextures, headLightTextures, brakeLightsLightObject, headLightsLightObjects,
                       brakeLightIntensity, isHeadlightsOn});
    reverseLightTextures = lights.ReverseLightLightObjects;
    GiveLampsOwnMaterial(reverseLightTextures);
    reverseLightsLightObject = lights.ReverselightLights;
    // Equal states: no headlight transition is applied on the first frame.
    headLightOldState = lights.LightsOn;
}

void VtrCar_C2_ControllerControllerBase::DoUpdate() {
    if (!CarSetup || !CarEngine) return;
    SmoothInputs();
    FeedEngine();
    ProcessLights();
}

void VtrCar_C2_ControllerControllerBase::SmoothInputs() {
    const float dt = Time::FrameTime();
    // Done first, since steer feeds back into its own next step: a NaN let through once could stay
    // there for good.
    throttleInput = FiniteOrZero(throttleInput);
    steerInput = FiniteOrZero(steerInput);

    const ControllerSmoothing::CarMotion motion = ReadMotion(GetNode());
    const float speed = motion.velocity.Magnitude();
    const float target = motion.slipTarget;

    const ControllerSmoothing::SteerTimes times{steerSpeed, steerReleaseSpeed, steerSpeedOnVel,
                                                steerReleaseSpeedOnVel, steerCorrectionFactor};
    if (!smoothSteering) {
        // The limit scales the clamped input rather than capping it. With analogueHalfLockSpeed at
        // 20, an input of 0.8 asks for 0.4 at 20 m/s (1 / (1 + 1) of it) and for 0.16 at 40 m/s (1
        // / (1 + 4) of it).
        const float wanted = Mathf::Clamp(steerInput, -1.0f, 1.0f) *
                             ControllerSmoothing::AnalogueSteerLimit(speed, analogueHalfLockSpeed);
        steer = analogueSteerRate ? ControllerSmoothing::StepSteer(steer, wanted, target, speed, times, dt)
                                  : wanted;
    } else {
        // Smoothed steering is three-valued: analogue input counts as full lock.
        if (steerInput < 0.0f) steerInput = -1.0f;
        // An input of 0.2 becomes 1 and −0.2 becomes −1, while exactly 0 stays 0 and lets the
        // steer return to centre. The field itself is overwritten, so a subclass has to write it
        // afresh each frame.
        if (steerInput > 0.0f) steerInput = 1.0f;
        steer = ControllerSmoothing::StepSteer(steer, steerInput, target, speed, times, dt);
    }

    if (!smoothThrottle) {
        ControllerSmoothing::RawPedals(throttle, brake, throttleInput);
    } else {
        // One flag picks the times of both pedals. With the default times the brake takes 0.5 s to
        // reach full at low slip but 5 s while slipping, and lets go in 0.1 s instead of 0.5 s.
        const bool slipping = CarEngine->slipRatio >= ControllerSmoothing::kSlippingSlipRatio;
        const ControllerSmoothing::PedalTimes times{throttleSpeed, throttleReleaseSpeed, throttleSpeedOnVel,
                                                    throttleReleaseSpeedOnVel, tractionControl};
        ControllerSmoothing::StepPedals(throttle, brake, ThrottlePressed, BrakePressed, slipping, times, dt);
    }
}

void VtrCar_C2_ControllerControllerBase::FeedEngine() {
    VtrCar_Engine* engine = CarEngine.Get();
    if (engine == nullptr) return;
    engine->throttle = throttle;
    engine->brake = brake;
    engine->steer = steer;
    engine->handbrake = handbrake;
}

void VtrCar_C2_ControllerControllerBase::ProcessLights() {
    VtrCar_Setup* setup = CarSetup.Get();
    const VtrCar_Engine* engine = CarEngine.Get();
    if (setup == nullptr || engine == nullptr) return;
    LightsDataBase& lights = setup->LightsData;

    // The brake lamps double as tail lamps: released, they glow at brakeLightIntensity.
    isBrakeLightsOn = brake > 0.0f;
    // Lamps are touched only when the state flips: a brake going 0, 0.3, 0.8, 0 switches them
    // twice, at the first rise and at the release.
    if (isBrakeLightsOn != brakeLightOldstate) {
        SetLampGlow(brakeLightsTextures, isBrakeLightsOn ? kLampGlowOn : brakeLightIntensity);
        SetLampSources(brakeLightsLightObject, isBrakeLightsOn);
        brakeLightOldstate = isBrakeLightsOn;
    }

    // Written back every frame, so isHeadlightsOn is the one to change: a LightsOn set elsewhere
    // after the start is overwritten here.
    lights.LightsOn = isHeadlightsOn;
    if (isHeadlightsOn != headLightOldState) {
        SetLampSources(headLightsLightObjects, isHeadlightsOn);
        SetLampGlow(headLightTextures, isHeadlightsOn ? kLampGlowOn : 0.0f);
        brakeLightIntensity = isHeadlightsOn ? lights.DefaultBrakeLightIntensity : 0.0f;
        headLightOldState = isHeadlightsOn;
    }

    // Taken from the engine and not from the gear field, which this class never writes.
    isReverseLightsOn = engine->Gear == kShownReverseGear;
    if (isReverseLightsOn != reverseLightOldState) {
        SetLampSources(reverseLightsLightObject, isReverseLightsOn);
        SetLampGlow(reverseLightTextures, isReverseLightsOn ? kLampGlowOn : 0.0f);
        reverseLightOldState = isReverseLightsOn;
    }
}

}  // namespace vtr
