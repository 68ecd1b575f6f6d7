/*
 * Drives a car straight from fixed keys, with its own pedal ramps. OnStart takes the parts, the
 * mass set-up and the lamps; each OnFrame then steers, works the pedals, shifts, writes the
 * commands into the engine and sets the lamps. Steering, throttle and brake are running values
 * moved on by the frame time, so Steer and Pedals must run once a frame. Pedals and ProcessLights
 * use CarSetup without testing it and rely on the check in OnFrame.
 */
#include "control/vtr_car_controller_free_drive.h"

#include <algorithm>
#include <utility>

#include "control/controller_smoothing.h"
#include "platform/core/fields.h"
#include "platform/core/node.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/math/mathf.h"
#include "platform/render/light.h"
#include "vehicle/car_engine.h"
#include "vehicle/car_setup.h"
#include "vehicle/car_wheel.h"
#include "vehicle/step_order.h"

namespace vtr {

// Right after the set-up, as the older keyboard race controller: its start sees the set-up's
// configuration applied.
VTR_COMPONENT_ORDERED(VtrCar_ControllerFreeDrive, StepOrder::kCarSetup + 1);

namespace {

using ControllerSmoothing::RampShare;

// The throttle is cut (traction control) or rises slowly from this slip ratio on.
constexpr float kThrottleSlipRatio = 0.1f;

}  // namespace

void VtrCar_ControllerFreeDrive::Fields(FieldVisitor& f) {
    f("CarSetup", CarSetup);
    f("CarWheels", CarWheels);
    f("centerOfMass", centerOfMass);
    f("ControlsThrottleBinding", ControlsThrottleBinding);
    f("ControlsBrakeBinding", ControlsBrakeBinding);
    f("ControlsSteeringBinding", ControlsSteeringBinding);
    f("ControlsHandbrakeBinding", ControlsHandbrakeBinding);
    f("ControlsShiftUpBinding", ControlsShiftUpBinding);
    f("ControlsShiftDownBinding", ControlsShiftDownBinding);
    f("ControlsHeadlightsBinding", ControlsHeadlightsBinding);
    f("ControlsResetBinding", ControlsResetBinding);
    f("brake", brake);
    f("throttle", throttle);
    f("throttleInput", throttleInput);
    f("steering", steering);
    f("lastShiftTime", lastShiftTime);
    f("handbrake", handbrake);
    f("CarEngine", CarEngine);
    f("shiftSpeed", shiftSpeed);
    f("throttleTime", throttleTime);
    f("throttleTimeTraction", throttleTimeTraction);
    f("throttleReleaseTime", throttleReleaseTime);
    f("throttleReleaseTimeTraction", throttleReleaseTimeTraction);
    f("tractionControl", tractionControl);
    f("steerTime", steerTime);
    f("veloSteerTime", veloSteerTime);
    f("steerReleaseTime", steerReleaseTime);
    f("veloSteerReleaseTime", veloSteerReleaseTime);
    f("steerCorrectionFactor", steerCorrectionFactor);
    KeyboardLampFields(f, Lamps());
}

// TakeLamps receives this bundle as a temporary and still has to fill the members, so the bundle
// refers to them and must not outlive the component.
CarLampFields VtrCar_ControllerFreeDrive::Lamps() {
    return {brakeLightsTextures,    headLightTextures,   brakeLightsLightObject,
            headLightsLightObjects, brakeLightIntensity, isHeadlightsOn};
}

void VtrCar_ControllerFreeDrive::OnStart() {
    if (!FindCarParts(*this)) return;
    ApplyMassSetup(centerOfMass);
    TakeLamps(CarSetup->LightsData, Lamps());
}

void VtrCar_ControllerFreeDrive::OnFrame() {
    VtrCar_Engine* engine = CarEngine.Get();
    if (!CarSetup || engine == nullptr) return;
    const float dt = Time::FrameTime();
    Steer(dt);
    Pedals(*engine, dt);
    handbrake = Input::GetKey(KeyCode::Space) ? 1.0f : 0.0f;
    // Already in the engine when a shift below runs; brake, steer and handbrake follow after the
    // shifts.
    engine->throttle = throttle;
    // GetKeyDown gives one shift for each press, however long the key is held.
    if (Input::GetKeyDown(KeyCode::A)) {
        lastShiftTime = Time::GameTime();
        engine->ShiftUp();
    }
    if (Input::GetKeyDown(KeyCode::Z)) {
        lastShiftTime = Time::GameTime();
        engine->ShiftDown();
    }
    engine->brake = brake;
    engine->steer = steering;
    engine->handbrake = handbrake;
    ProcessLights();
}

void VtrCar_ControllerFreeDrive::Steer(float dt) {
    float input = 0.0f;
    // With both arrows held, right wins; with neither, the input of 0 brings the steering back to
    // centre.
    if (Input::GetKey(KeyCode::RightArrow)) {
        input = 1.0f;
    } else if (Input::GetKey(KeyCode::LeftArrow)) {
        input = -1.0f;
    }
    const ControllerSmoothing::CarMotion motion = ReadMotion(GetNode());
    const ControllerSmoothing::SteerTimes times{steerTime, steerReleaseTime, veloSteerTime,
                                                veloSteerReleaseTime, steerCorrectionFactor};
    steering = ControllerSmoothing::StepSteer(steering, input, motion.slipTarget, motion.velocity.Magnitude(),
                                              times, dt);
}

void VtrCar_ControllerFreeDrive::Pedals(const VtrCar_Engine& engine, float dt) {
    bool accelerate = Input::GetKey(KeyCode::UpArrow);
    bool braking = Input::GetKey(KeyCode::DownArrow);
    // Gear index 0 is reverse, so with the automatic gearbox the up arrow then brakes and the down
    // arrow backs the car up. The boost key below is not swapped.
    if (CarSetup->EngineData.Automatic && engine.CurrentGear == 0) std::swap(accelerate, braking);
    const float slip = engine.slipRatio;
    const bool slipping = slip >= ControllerSmoothing::kSlippingSlipRatio;

    if (Input::GetKey(KeyCode::LeftShift)) {
        // The boost key: neither the accelerate key nor traction control is consulted.
        throttle += RampShare(dt, throttleTime);
        throttleInput += RampShare(dt, throttleTime);
    } else if (!accelerate) {
        throttle -= RampShare(dt, slipping ? throttleReleaseTimeTraction : throttleReleaseTime);
    } else {
        // At a slip ratio of 0.15 and a throttle of 0.8, traction control drops the throttle to 0
        // in one frame, and it climbs again from there once the slip is below 0.1. Without
        // traction control it goes on rising from 0.8, at the traction time.
        if (slip < kThrottleSlipRatio) {
            throttle += RampShare(dt, throttleTime);
        } else if (tractionControl) {
            throttle = 0.0f;
        } else {
            throttle += RampShare(dt, throttleTimeTraction);
        }
        brake = 0.0f;
        // A leftover brake amount is dropped at once: from −0.6 the accelerate key starts at 0,
        // while the boost key above climbs from −0.6.
        throttleInput = std::max(throttleInput, 0.0f) + RampShare(dt, throttleTime);
    }
    throttle = Mathf::Clamp01(throttle);

    if (braking) {
        brake += RampShare(dt, slipping ? throttleTimeTraction : throttleTime);
        // Comes after the throttle's own step, so the brake key beats both the accelerate and the
        // boost key.
        throttle = 0.0f;
        throttleInput -= RampShare(dt, throttleTime);
    } else {
        brake -= RampShare(dt, slipping ? throttleReleaseTimeTraction : throttleReleaseTime);
    }
    brake = Mathf::Clamp01(brake);
    throttleInput = Mathf::Clamp(throttleInput, -1.0f, 1.0f);
}

void VtrCar_ControllerFreeDrive::ProcessLights() {
    LightsDataBase& lights = CarSetup->LightsData;
    if (Input::GetButtonDown(ControlsHeadlightsBinding)) {
        isHeadlightsOn = !isHeadlightsOn;
        lights.LightsOn = isHeadlightsOn;
    }
    // The lamps are set from the current state in every frame, so no old states are kept for them
    // here.
    SetLampsEveryFrame(lights, Lamps(), brake > 0.0f);
}

}  // namespace vtr
