#pragma once
// The older stand-alone free-drive controller, on a car with no race around it, with its own
// smoothing and fixed keys: Left and Right Arrow steer (right wins when both are held), Up Arrow
// accelerates and Down Arrow brakes (swapped while the automatic gearbox is in reverse), left
// Shift raises the throttle whatever the wheels do, Space holds the handbrake, "a" and "z" shift
// up and down; only the lights button is a named binding. The steering is always smoothed as the
// controller base's; the throttle rises over throttleTime and, with tractionControl, drops to 0 in
// any frame in which the driven wheels slip (slip ratio 0.1 or more); the brake rises and falls
// over its times. The lamps are set every frame, and there are no reversing lamps.
//
// On start it sets the body's centre of mass from centerOfMass (when set) and applies the set-up's
// CarInteria to the collider-derived inertia tensor. Without a VtrCar_Setup or a VtrCar_Engine it
// does nothing.
//
// Units: times in seconds, speeds m/s inside the smoothing; throttle, brake, handbrake 0 … 1,
// throttleInput −1 … +1, steer −1 (left) … +1 (right).

#include <string>
#include <vector>

#include "control/car_lamps.h"
#include "control/car_parts.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vtr {

class Light;
class Node;

// The set-up, wheels and engine (CarParts) are found on start.
class VtrCar_ControllerFreeDrive : public Component, public CarParts {
public:
    Ref<Node> centerOfMass;  // set in the scene; its local position becomes the centre of mass
    // Only the lights binding is read; the others are kept for scenes.
    std::string ControlsThrottleBinding = "Throttle";
    std::string ControlsBrakeBinding = "Brake";
    std::string ControlsSteeringBinding = "Horizontal";
    std::string ControlsHandbrakeBinding = "Handbrake";
    std::string ControlsShiftUpBinding = "ShiftUp";
    std::string ControlsShiftDownBinding = "ShiftDown";
    std::string ControlsHeadlightsBinding = "Lights";
    std::string ControlsResetBinding = "ResetVehicle";
    float brake = 0.0f;                          // 0 … 1
    float throttle = 0.0f;                       // 0 … 1
    float throttleInput = 0.0f;                  // running pedal position, −1 … +1
    float steering = 0.0f;                       // −1 … +1
    float lastShiftTime = -1.0f;                 // s of game time of the last shift request
    float handbrake = 0.0f;                      // 0 or 1
    float shiftSpeed = 0.8f;                     // kept for scenes; not read
    float throttleTime = 1.0f;                   // s, throttle (and brake at low slip) 0 → 1
    float throttleTimeTraction = 10.0f;          // s, throttle without traction control, brake while slipping
    float throttleReleaseTime = 0.5f;            // s, throttle and brake 1 → 0 at low slip
    float throttleReleaseTimeTraction = 0.1f;    // s, throttle and brake 1 → 0 while slipping
    bool tractionControl = true;                 // cut the throttle while the driven wheels slip
    float steerTime = 1.2f;                      // s, centre to full lock at standstill
    float veloSteerTime = 0.1f;                  // s per m/s, added to steerTime
    float steerReleaseTime = 0.6f;               // s, full lock back to centre at standstill
    float veloSteerReleaseTime = 0.0f;           // s per m/s, added to steerReleaseTime
    float steerCorrectionFactor = 4.0f;          // speed-up towards the slip-correction target
    std::vector<Ref<Node>> brakeLightsTextures;  // from LightsData on start
    std::vector<Ref<Node>> headLightTextures;
    std::vector<Ref<Light>> headLightsLightObjects;
    std::vector<Ref<Light>> brakeLightsLightObject;
    float brakeLightIntensity = 0.0f;  // tail-lamp glow of a released brake lamp
    bool isHeadlightsOn = false;       // from LightsData.LightsOn on start

    void Fields(FieldVisitor& f) override;
    void OnStart() override;
    void OnFrame() override;

private:
    void Steer(float dt);
    void Pedals(const VtrCar_Engine& engine, float dt);
    void ProcessLights();
    CarLampFields Lamps();
};

}  // namespace vtr
