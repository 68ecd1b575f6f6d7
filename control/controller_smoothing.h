#pragma once
// The controller base's smoothing of raw inputs, as plain functions of the values they read.
//
// Steering moves towards the raw input at a rate of one full swing (centre to lock) per
// "steer time": the steer times when moving away from centre, the release times when moving back,
// both growing with speed, and faster in proportion to the distance to the slip-correction target
// when steering towards it. Pedals ramp by frame time / their time constant. A time constant of 0
// or less means an instant change, also while the game is paused (frame time 0).

#include <vector>

#include "platform/core/ref.h"
#include "platform/math/vector3.h"

namespace vtr {
class Rigidbody;
class VtrCar_Wheel;
}  // namespace vtr

namespace vtr::ControllerSmoothing {

// Below this speed (m/s) the slip correction is off: the direction of a near-zero velocity means
// nothing.
inline constexpr float kSlipCorrectionMinSpeed = 1.0f;
// The car counts as slipping, for the pedal rates, from this engine slip ratio on.
inline constexpr float kSlippingSlipRatio = 0.2f;

// The steer value (−1 … +1 nominal) that would turn a wheel with MAXSTEERINGANGLE degrees of lock
// to the direction of travel. 0 below kSlipCorrectionMinSpeed and for a lock of 0 or less (a rear
// wheel listed first).
float SlipCorrectionTarget(const Vector3& velocity, const Vector3& forward, float maxSteeringAngle);

// What the steering reads of a car in motion: the body's velocity (m/s; zero without a body) and
// the slip-correction target for the lock of the first wheel (an empty first slot or a wheel
// without lock, a rear wheel listed first, switches the correction off).
struct CarMotion {
    Vector3 velocity;
    float slipTarget = 0.0f;
};
CarMotion ReadCarMotion(const Rigidbody* body, const std::vector<Ref<VtrCar_Wheel>>& wheels,
                        const Vector3& forward);

// The share of a full swing covered in DT seconds by a ramp of SECONDS; unbounded (an instant
// change) for SECONDS of 0 or less, so a paused frame never divides 0 by 0.
float RampShare(float dt, float seconds);

struct SteerTimes {
    float steerSpeed = 1.2f;              // s, centre to full lock at standstill
    float steerReleaseSpeed = 0.6f;       // s, full lock back to centre at standstill
    float steerSpeedOnVel = 0.1f;         // s added per m/s
    float steerReleaseSpeedOnVel = 0.0f;  // s added per m/s
    float steerCorrectionFactor = 4.0f;   // speed-up towards the slip-correction target
};

// STEER after one frame of DT seconds towards INPUT (−1 … +1: snapped to −1, 0 or +1 for smoothed
// steering, as it is for analogue steering), at SPEED m/s, with the slip-correction TARGET. Never
// passes INPUT.
float StepSteer(float steer, float input, float target, float speed, const SteerTimes& times, float dt);

// The largest steer (0 … 1) analogue steering may ask for at SPEED m/s: 1 / (1 + (SPEED /
// HALFLOCKSPEED)²), half the lock at HALFLOCKSPEED. The grip a turn needs grows with the speed
// squared, so a tilt or stick pushed fully over asks for about the same sideways pull at any
// speed. 1 for a HALFLOCKSPEED of 0 or less (no limit).
float AnalogueSteerLimit(float speed, float halfLockSpeed);

struct PedalTimes {
    float throttleSpeed = 0.5f;              // s, throttle 0 → 1 (and brake at low slip)
    float throttleReleaseSpeed = 0.5f;       // s, 1 → 0 at low slip
    float throttleSpeedOnVel = 5.0f;         // s, brake 0 → 1 while slipping
    float throttleReleaseSpeedOnVel = 0.1f;  // s, 1 → 0 while slipping
    bool tractionControl = true;             // ramp the throttle up instead of jumping to full
};

// One frame of the smoothed pedals; both stay within 0 … 1. Brake wins when both are held.
void StepPedals(float& throttle, float& brake, bool throttlePressed, bool brakePressed, bool slipping,
                const PedalTimes& times, float dt);

// The unsmoothed pedals: a negative input is a brake amount.
void RawPedals(float& throttle, float& brake, float throttleInput);

}  // namespace vtr::ControllerSmoothing
