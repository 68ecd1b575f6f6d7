#pragma once
// The shared base of the second-generation controllers, on the car's root object beside
// VtrCar_Setup and VtrCar_Engine. A subclass fills the raw inputs (throttleInput, steerInput, the
// pedal flags, handbrake) from its source of intent and calls DoUpdate, which smooths them with a
// slip correction, writes the four commands into the engine and switches the lamps. The base owns
// nothing beyond references: set-up, engine, wheels, lamp meshes and light sources are the car's.
//
// Steps: start finds the car's parts (Start; subclasses call it from their own start step); every
// frame runs DoUpdate (subclasses replace the frame step with their own, ending in DoUpdate).
// Runs at the controller slot of vehicle/step_order.h, before the engine.
//
// Unsmoothed steering is analogue: it keeps the size of its input, optionally at the steering
// rates and within a lock that shrinks with speed.
//
// Units: speeds m/s inside the smoothing, times in seconds; throttle, brake, handbrake 0 … 1,
// steer −1 (left) … +1 (right).

#include <cstdint>
#include <vector>

#include "control/car_parts.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vtr {

class Light;
class Node;

// The set-up, wheels and engine (CarParts) are found on start.
class VtrCar_C2_ControllerControllerBase : public Component, public CarParts {
public:
    // ---- Raw inputs of this frame, written by the subclass.
    float throttleInput = 0.0f;  // −1 … +1, negative brakes
    float steerInput = 0.0f;     // −1 … +1

    // ---- Commands after smoothing.
    float brake = 0.0f;      // 0 … 1
    float throttle = 0.0f;   // 0 … 1 (a computer driver's up to 1.5)
    float steer = 0.0f;      // −1 … +1
    int32_t gear = 0;        // gear index mirror, written only by the computer-driver controller
    float handbrake = 0.0f;  // 0, 0.5 or 1
    bool ThrottlePressed = false;
    bool BrakePressed = false;

    // ---- Smoothing, set per car in the scene.
    float throttleSpeed = 0.5f;              // s, throttle (and brake at low slip) 0 → 1
    float throttleReleaseSpeed = 0.5f;       // s, throttle and brake 1 → 0 at low slip
    float throttleSpeedOnVel = 5.0f;         // s, brake 0 → 1 while the driven wheels slip
    float throttleReleaseSpeedOnVel = 0.1f;  // s, throttle and brake 1 → 0 while slipping
    float steerSpeed = 1.2f;                 // s, centre to full lock
    float steerReleaseSpeed = 0.6f;          // s, full lock to centre
    float steerSpeedOnVel = 0.1f;            // s per m/s, added to steerSpeed
    float steerReleaseSpeedOnVel = 0.0f;     // s per m/s, added to steerReleaseSpeed
    float steerCorrectionFactor = 4.0f;      // speed-up towards the slip-correction target
    bool tractionControl = true;             // ramp the throttle up instead of jumping to full

    // ---- Lamps, taken from CarSetup.LightsData on start.
    std::vector<Ref<Node>> brakeLightsTextures;
    std::vector<Ref<Node>> headLightTextures;
    std::vector<Ref<Node>> reverseLightTextures;
    std::vector<Ref<Light>> headLightsLightObjects;
    std::vector<Ref<Light>> brakeLightsLightObject;
    std::vector<Ref<Light>> reverseLightsLightObject;
    float brakeLightIntensity = 0.0f;  // tail-lamp glow of a released brake lamp
    bool isHeadlightsOn = false;       // requested headlight state
    bool isBrakeLightsOn = false;
    bool isReverseLightsOn = false;
    bool headLightOldState = false;  // states last applied: lamps change only on transitions
    bool brakeLightOldstate = false;
    bool reverseLightOldState = false;

    bool smoothThrottle = true;  // smooth the pedals (else use throttleInput as it is)
    bool smoothSteering = true;  // smooth the steering (else use steerInput as it is)
    // Unsmoothed (analogue: tilt, the touch wheel, a stick) steering: with analogueSteerRate the
    // steer follows steerInput at the steer and release times above, so a tilt flicked over turns
    // the wheels as a held key does and a wheel springing back lets them go as fast; its size is
    // held to 1 / (1 + (speed / analogueHalfLockSpeed)²) of the lock (0: no limit), so full input
    // at speed asks for about as much lock as the tyres can take.
    bool analogueSteerRate = false;
    float analogueHalfLockSpeed = 0.0f;  // m/s at which full analogue input asks for half the lock

    void Fields(FieldVisitor& f) override;
    void OnStart() override;
    void OnFrame() override;

    // The set-up: the car's parts and lamps, the headlight state from LightsData.
    void Start();
    // Smoothing, FeedEngine, ProcessLights.
    void DoUpdate();
    // throttle, brake, steer and handbrake into the engine.
    void FeedEngine();
    // Brake lamps, headlights and reversing lamps, each on its transitions.
    void ProcessLights();

private:
    void SmoothInputs();
};

}  // namespace vtr
