#pragma once
// What both computer drivers (Vtr_Racer_Pro_AI, Vtr_Racer_Basic_AI) do alike on their waypoint
// line: measure their speed, hand a pedal decision to the controller, pick a waypoint, smooth the
// steer towards the aim point, notice a car standing still while racing and put it back on the
// waypoint last passed. Speeds in km/h, distances in metres, times in seconds.

#include <vector>

#include "control/ivtr_racer.h"
#include "platform/core/ref.h"
#include "platform/math/vector3.h"

namespace vtr {

class CarRecovery;
class IVtrCarController;
class Node;
class Object;
class Racer_Register;
class Rigidbody;
class WayPointItem;

namespace WaypointDriving {

// Below this distance (m) to the aim point its direction means nothing: steer and throttle terms
// are 0 rather than a division by (almost) nothing.
inline constexpr float kAimPointEpsilon = 1e-4f;
inline constexpr float kThrottleCutSteer = 1.5f;     // from this steer size on the throttle is cut
inline constexpr float kStopReversingAhead = 25.0f;  // m the aim point must lie ahead to stop backing up
inline constexpr float kWaypointReachSpread = 3.0f;  // m of random spread on the reach radius

// The aim point seen from the car (RELATIVE, in the car's frame).
struct AimTerms {
    float distance = 0.0f;      // m
    bool aimed = false;         // far enough for its direction to count
    float lateral = 0.0f;       // sine of the angle to it (x / distance); 0 when not aimed
    float ahead = 0.0f;         // m ahead of the car (z)
    float forwardShare = 0.0f;  // cosine of the angle to it (z / distance); 0 when not aimed
};
AimTerms AimAt(const Vector3& relative);

// |velocity| × 3.6, rounded, halves to even; 0 without a body.
float RoundedKmh(const Rigidbody* body);

// The controller a driver on CAR drives: the first switched-on one, else the first. A player's
// car carries a switched-off computer controller for the hand-over at the finish, and a car handed
// to a driver by other means drives the controller added for it.
IVtrCarController* DrivenController(const Object& car);

// A positive THROTTLE accelerates, a negative one is a brake amount.
void SendDrive(IVtrCarController& controller, float throttle, float handbrake, float steer);

// What a waypoint without a WayPointItem counts as: no speed zones, the default widths.
const WayPointItem& DefaultWaypointItem();

// The waypoint node at INDEX; an index outside the line or a destroyed node is an error.
Node& WaypointAt(const std::vector<Ref<Node>>& waypoints, int index);

// A uniformly random value in A … B (both included).
float RandomBetween(float a, float b);

// The interpolating smoothing: from PREVIOUS towards N by frame time × a random gain in
// LOW/10 … HIGH/10, restarting from 0 when the side changes.
float InterpolatedSteer(float previous, float n, float dt, float low, float high);

// A driver's own fields for backing up and steering, each named after the field it stands for.
struct BackUpFields {
    bool& AIReversing;
    bool& IsReversing;  // mirrors AIReversing
    bool& ReverseLockedbyObstacle;
    bool& isSteeringLocked;
    float& VtrSteerCorrectionFactor;  // the locked steer while backing up
    eAIRoadPosition& ReverseTimeRoadPosition;
    float& VtrSteer;
    float& VtrThrottle;
};

// One step of backing up and steering with the aim point AHEAD m in front of the car: backing up
// starts when it falls behind (unless an obstacle behind stopped the last one) with the steer
// locked to full on the side it had, mirrored when MIRRORONRIGHT and the car was on the right of
// the road; it ends, with the throttle released, once the aim point lies kStopReversingAhead in
// front. Otherwise the steer is STEERFIRST plus the avoidance STEERFACTOR and CURRENTROADPOSITION
// is remembered for the next back-up.
void BackUpOrSteer(const BackUpFields& fields, float ahead, float steerFirst, float steerFactor,
                   eAIRoadPosition currentRoadPosition, bool mirrorOnRight);

// The car is racing: started, neither finished nor knocked out.
bool IsRacing(const Racer_Register* raceRegister);

// The standstill timer: below 1 km/h, or not yet 2 m from where the timer started, counts as
// standing (a car rocking against a wall, or grinding backwards along one, shows a rounded speed
// of 1 km/h or more without getting anywhere).
class StuckWatch {
public:
    // Advances TIMER by DT while the car stands; true once it exceeds WAIT.
    bool Step(const Vector3& position, float speedKmh, float dt, float wait, float& timer);
    // After a recovery: the timer starts over from POSITION.
    void Restart(const Vector3& position, float& timer);

private:
    Vector3 from_;
};

// Back onto the waypoint last passed (the first while CURRENTWAYPOINT is 0), in first gear with
// the pedals released, stopped, with the pass-through period started.
void RecoverOnLastWaypoint(CarRecovery& recovery, Node& car, Rigidbody* body, int currentWaypoint,
                           IVtrCarController* controller);

}  // namespace WaypointDriving
}  // namespace vtr
