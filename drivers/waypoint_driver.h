#pragma once
// The part of a computer driver that the pro driver (Vtr_Racer_Pro_AI) and the basic one
// (Vtr_Racer_Basic_AI) share beside their brains: the race it drives in, its waypoint target and
// speed zones, its decisions for the controller, and the watch on a car standing still while
// racing that puts it back on the waypoint last passed. Each driver lists these fields in its own
// Fields(); after the finish both take the car to its parking place. Speeds km/h, distances metres, times
// seconds.

#include <cstdint>

#include "control/car_recovery.h"
#include "control/ivtr_car_controller.h"
#include "control/ivtr_racer.h"
#include "drivers/finish_parking.h"
#include "drivers/racer_brain.h"
#include "drivers/waypoint_driving.h"
#include "platform/core/ref.h"
#include "platform/math/vector3.h"

namespace vtr {

class Node;
class Race_Manager;
class Racer_Register;
class Rigidbody;

class WaypointDriver : public CarRecovery {
public:
    // Where the car parks once it has finished (unclaimed before).
    const FinishParking& Parking() const { return parking_; }

    Ref<Race_Manager> RaceManager;
    Ref<Racer_Register> RaceRegister;
    Ref<IVtrCarController> VtrCarController;
    int32_t currentWaypoint = 0;            // index in `waypoints` of the waypoint driven to
    float StuckResetTimer = 0.0f;           // s below 1 km/h while racing
    float StuckResetWait = 2.0f;            // s of standstill before the car is put back on the track
    bool IsBraking = false;                 // braked in this step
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

protected:
    // The aim point: the current waypoint at the car's height, shifted by ZOFFSET along the world z
    // axis, into ProbableWaypointPositionNew and, seen from CAR, RelativeWaypointPositionNew.
    WaypointDriving::AimTerms AimAtWaypoint(const Node& car, float zOffset);
    // Backs up when the aim point AHEAD metres in front has fallen behind, else steers
    // VtrSteerFirst plus the avoidance STEERFACTOR (WaypointDriving::BackUpOrSteer), with BRAIN's
    // back-up decisions and road side.
    void BackUpOrSteer(RacerBrain& brain, float ahead, float steerFactor, bool mirrorOnRight);
    // The waypoint line is a loop: its container's WayPointManager has CloseSpline set, or it has
    // none.
    bool LineIsClosed() const;
    // The end of a driving step: escaping an obstacle behind (BRAIN's rear sensor) takes full lock
    // forwards; after the finish the car goes to its parking place, between the usable widths (m)
    // left and right of the current waypoint that WIDTHS() gives as a pair (asked only then).
    template <class Widths>
    void EscapeOrPark(RacerBrain& brain, LayerMask racers, LayerMask obstacles, Widths widths) {
        if (brain.ReverseLockedbyObstacle) {
            VtrSteer = VtrSteer > 0.0f ? 1.0f : -1.0f;
            isSteeringLocked = true;
            VtrThrottle = 1.0f;
        }
        if (IsParkingPhase()) {
            const auto [leftWide, rightWide] = widths();
            Park(brain, racers, obstacles, leftWide, rightWide);
        }
    }
    // While WATCHING: the standstill timer (below 1 km/h, or not yet 2 m from where the timer
    // started), and the recovery once it runs out; then, whatever the state, the pass-through
    // period. AIREVERSING is the brain's back-up decision, which a recovery ends.
    void WatchStandstill(Node& car, bool watching, bool& aiReversing);
    // Back onto the waypoint last passed, in first gear, stopped, with the pedals and steer
    // released and the back-up ended.
    void RecoverOnLine(Node& car, bool& aiReversing);

    Ref<Rigidbody> body_;

private:
    // The car has finished and the race has it park.
    bool IsParkingPhase() const;
    // Drives BRAIN's car to its parking place past the finish line, claiming one among the other
    // finished computer cars' at the first call; LEFTWIDE and RIGHTWIDE as for EscapeOrPark.
    void Park(RacerBrain& brain, LayerMask racers, LayerMask obstacles, float leftWide, float rightWide);

    WaypointDriving::StuckWatch stuck_;
    FinishParking parking_;
};

}  // namespace vtr
