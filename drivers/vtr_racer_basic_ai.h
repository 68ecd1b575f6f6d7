#pragma once
// The basic computer driver, on a car's root object, built on the reduced brain AI_Basic. A
// player's car carries it switched off, beside the older computer-driver controller
// (VtrCar_AIController), so that a finished player's car can be handed to it and keep lapping
// (the race manager's PlayerContinuesAfterFinish, Racer_Register::SwitchToAIMode).
//
// Every physics step (under the drivers' error guard, driver_step_guard.h) it measures its speed,
// runs its stuck check and the radar, and computes its decisions in its route step: the waypoint
// to head for, an aim point jittered 0.3 … 2.0 m along world z, the steer (smoothed), the throttle
// with a bonus, the waypoint's speed zones replacing the throttle by a brake factor, backing up
// when the aim point falls behind. Every frame it hands the decisions to the controller.
//
// The waypoint line is `waypoints` in scene-hierarchy order (control/car_recovery.h). Units: km/h
// for speeds, metres, seconds; VtrThrottle up to ThrottleBonus, negative values are brake amounts.

#include "control/ivtr_car_controller.h"
#include "drivers/ai_basic.h"
#include "drivers/waypoint_driver.h"
#include "drivers/waypoint_driving.h"
#include "platform/math/vector3.h"

namespace vtr {

class Race_Manager;
class Racer_Register;
class Rigidbody;

class Vtr_Racer_Basic_AI : public AI_Basic, public WaypointDriver {
public:
    bool UseSteerSmoothing = true;
    float SteerSmoothingLow = 10.0f;          // lower end of the random smoothing gain
    float SteerSmoothingHigh = 15.0f;         // upper end
    bool UseLerp = true;                      // the interpolating smoothing
    float SteerSmoothingReleaseCoef = 0.25f;  // normalised steer angle switching smoothed and direct steering
    bool UseThrottleBonus = true;             // multiply the throttle by the bonus
    bool RandomizeBonusUsage = true;          // draw the bonus in 1 … ThrottleBonus each step
    float ThrottleBonus = 1.0f;
    float VtrSteerLast = 0.0f;  // kept for scene compatibility; not read

    void Fields(FieldVisitor& f) override;
    void OnStart() override;
    void OnFrame() override;
    void OnPhysicsStep() override;

    void CalculateRoute();
    // While racing: the standstill timer and the recovery once it runs out; then the pass-through
    // period.
    void CheckIsCarStuck();
    // Back onto the waypoint last passed, in first gear, stopped.
    void RecoverCar();
    using CarRecovery::RecoverCar;

private:
    void DrivingStep();
    float SmoothedSteer(float n) const;
    float Bonus() const;
};

}  // namespace vtr
