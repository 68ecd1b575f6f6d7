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

#include "control/car_recovery.h"
#include "control/ivtr_car_controller.h"
#include "drivers/ai_basic.h"
#include "drivers/waypoint_driving.h"
#include "platform/math/vector3.h"

namespace vtr {

class Race_Manager;
class Racer_Register;
class Rigidbody;

class Vtr_Racer_Basic_AI : public AI_Basic, public CarRecovery {
public:
    Ref<Race_Manager> RaceManager;
    Ref<Racer_Register> RaceRegister;
    Ref<IVtrCarController> VtrCarController;
    int32_t currentWaypoint = 0;  // index in `waypoints` of the waypoint driven to
    bool UseSteerSmoothing = true;
    float SteerSmoothingLow = 10.0f;          // lower end of the random smoothing gain
    float SteerSmoothingHigh = 15.0f;         // upper end
    bool UseLerp = true;                      // the interpolating smoothing
    float SteerSmoothingReleaseCoef = 0.25f;  // normalised steer angle switching smoothed and direct steering
    float StuckResetTimer = 0.0f;             // s below 1 km/h while racing
    float StuckResetWait = 2.0f;              // s of standstill before the car is put back on the track
    bool UseThrottleBonus = true;             // multiply the throttle by the bonus
    bool RandomizeBonusUsage = true;          // draw the bonus in 1 … ThrottleBonus each step
    float ThrottleBonus = 1.0f;
    bool IsBraking = false;                 // in a speed zone
    float CarSpeedKm = 0.0f;                // km/h, rounded
    float SoftBrakeSpeed = 0.0f;            // km/h, start of the current waypoint's soft braking zone
    float HardBrakeSpeed = 0.0f;            // km/h, start of its hard braking zone
    float VtrSteer = 0.0f;                  // steer decision for the controller
    float VtrThrottle = 0.0f;               // pedal decision; negative values are brake amounts
    float VtrHandbrake = 0.0f;              // never changed by the driver; set in the scene
    Vector3 ProbableWaypointPosition;       // the current waypoint at the car's height
    Vector3 RelativeWaypointPosition;       // the same in the car's frame
    Vector3 ProbableWaypointPositionNew;    // the aim point
    Vector3 RelativeWaypointPositionNew;    // the aim point in the car's frame
    float VtrSteerFirst = 0.0f;             // steer towards the aim point before avoidance
    float VtrSteerCorrectionFactor = 0.0f;  // the locked steer while backing up
    eAIRoadPosition ReverseTimeRoadPosition = eAIRoadPosition::UnKnown;
    bool IsReversing = false;       // mirrors AIReversing
    bool isSteeringLocked = false;  // backing up or escaping an obstacle
    float nextWPCoef = 10.0f;       // m, base radius for reaching a waypoint
    float VtrSteerLast = 0.0f;      // kept for scene compatibility; not read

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

    Ref<Rigidbody> body_;
    WaypointDriving::StuckWatch stuck_;
};

}  // namespace vtr
