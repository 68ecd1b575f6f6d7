#pragma once
// The pro computer driver, on a computer car's root object, built on the brain AI_Brain. Every
// physics step it hands the previous step's decisions to the car's controller (IVtrCarController),
// runs its stuck check, lets the brain scan (ExecuteRadar) and computes new decisions in its route
// step: the waypoint to head for, the aim point beside it (the brain's escape point), the steer
// (smoothed), the throttle, braking for the waypoint's speed zones, backing up when the aim point
// falls behind, and putting the car back on the track after StuckResetWait seconds at a standstill.
// The whole step runs under the drivers' error guard (driver_step_guard.h).
//
// The waypoint line is `waypoints` in scene-hierarchy order (control/car_recovery.h), not the
// container order the race reads. Units: km/h for speeds, metres, seconds; steer −1 … +1 nominal
// (sums with the avoidance steer may exceed it); VtrThrottle 0 … 1.5, negative values are brake
// amounts.

#include <cstdint>
#include <vector>

#include "control/ivtr_car_controller.h"
#include "drivers/ai_brain.h"
#include "drivers/waypoint_driver.h"
#include "drivers/waypoint_driving.h"
#include "platform/math/vector3.h"

namespace vtr {

class Race_Manager;
class Racer_Register;
class Rigidbody;

enum class eSteerSmoothingMode : int32_t { Basic = 0, FPSBased = 1 };

// The range of a random smoothing gain.
struct SmoothingBase {
    float Min = 0.0f;
    float Max = 0.0f;

    void Fields(FieldVisitor& f);
};

// Gain ranges by measured frame rate: up to 30, above 30 up to 45, above 45 up to 60, above 60.
struct SmootingData {
    SmoothingBase m_0_30FPS;
    SmoothingBase m_30_45FPS;
    SmoothingBase m_45_60FPS;
    SmoothingBase m_60_NFPS;

    void Fields(FieldVisitor& f);
    // The band for FRAMESPERSECOND.
    const SmoothingBase& Band(float framesPerSecond) const;
};

class Vtr_Racer_Pro_AI : public AI_Brain, public WaypointDriver {
public:
    bool UseSteerSmoothing = true;
    eSteerSmoothingMode SteerSmoothingMode = eSteerSmoothingMode::Basic;  // with UseLerp
    SmootingData FPSBasedSmoothingdata;
    float SteerSmoothingLow = 10.0f;          // lower end of the random smoothing gain
    float SteerSmoothingHigh = 20.0f;         // upper end
    bool UseLerp = false;                     // the interpolating smoothing family
    float SteerSmoothingReleaseCoef = 0.25f;  // normalised steer angle switching smoothed and direct steering
    float NextWPDis = 0.0f;                   // m to ProbableWaypointPosition
    float EscapeDistance = 0.0f;              // m, the aim point's offset chosen by the brain

    void Fields(FieldVisitor& f) override;
    void OnStart() override;
    void OnPhysicsStep() override;

    void CalculateRoute();
    // While racing: the standstill timer (below 1 km/h, or not yet 2 m from where the timer
    // started), and the recovery once it runs out; then the pass-through period.
    void CheckIsCarStuck();
    // Back onto the waypoint last passed, in first gear, stopped.
    void RecoverCar();
    using CarRecovery::RecoverCar;

private:
    struct WaypointZone {
        float softBrakeSpeed;
        float hardBrakeSpeed;
        float leftWide;
        float rightWide;
    };

    void DrivingStep();
    void DriveController();
    Node& WaypointAt(int index) const;
    WaypointZone ZoneOf(int index);
    float SmoothedSteer(float n) const;
    // Turns a positive throttle into a brake amount by FACTOR (negative); a throttle that already
    // brakes keeps the harder of the two brakes.
    void ApplyBrakeFactor(float factor);

    bool ready_ = false;  // controller, race manager, registration and waypoints were found
    std::vector<uint8_t> missingItemWarned_;  // per waypoint: the missing WayPointItem was reported
};

}  // namespace vtr

VTR_ENUM(vtr::eSteerSmoothingMode, Basic, FPSBased);
