/*
 * Holds the calculations and state changes of waypoint driving, working on values and references
 * that the callers pass in. AimAt turns a position in the car's frame into the terms for steer and
 * throttle, BackUpOrSteer decides between driving forwards and backing up, and SendDrive passes
 * the result to a controller. Between steps the back-up state lives in the driver's own fields,
 * and StuckWatch keeps just the point its timer measures from.
 */
#include "drivers/waypoint_driving.h"

#include <string>

#include "control/ai_race_phase.h"
#include "control/car_recovery.h"
#include "control/ivtr_car_controller.h"
#include "platform/base/error.h"
#include "platform/base/random.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/math/mathf.h"
#include "platform/physics/rigidbody.h"
#include "race/racer_register.h"
#include "track/way_point_item.h"

namespace vtr::WaypointDriving {
namespace {

constexpr float kKmPerHourPerMetrePerSecond = 3.6f;
constexpr float kStuckSpeed = 1.0f;   // km/h
constexpr float kStuckRadius = 2.0f;  // m

}  // namespace

// For (3, 0, 4) the distance is 5, lateral 0.6 and forwardShare 0.8. The distance ahead is filled
// in even when the point is too close to be aimed at.
AimTerms AimAt(const Vector3& relative) {
    AimTerms terms;
    terms.distance = relative.Magnitude();
    terms.aimed = terms.distance > kAimPointEpsilon;
    terms.ahead = relative.z;
    if (terms.aimed) {
        terms.lateral = relative.x / terms.distance;
        terms.forwardShare = relative.z / terms.distance;
    }
    return terms;
}

// The magnitude has no sign, so a car rolling backwards at 10 m/s also reads 36.
float RoundedKmh(const Rigidbody* body) {
    return Mathf::RoundToEven(body != nullptr ? body->Velocity().Magnitude() * kKmPerHourPerMetrePerSecond
                                              : 0.0f);
}

IVtrCarController* DrivenController(const Object& car) {
    const std::vector<IVtrCarController*> controllers = car.GetComponents<IVtrCarController>();
    for (IVtrCarController* controller : controllers) {
        // The enabled flag belongs to Component, not to the interface, hence the cast across. A
        // controller that is no Component can be returned by the fallback alone.
        const auto* component = dynamic_cast<const Component*>(controller);
        if (component != nullptr && component->Enabled()) return controller;
    }
    return controllers.empty() ? nullptr : controllers.front();
}

void SendDrive(IVtrCarController& controller, float throttle, float handbrake, float steer) {
    const bool pulled = handbrake != 0.0f;
    // Zero takes this branch and releases both pedals; -0.4 goes out as brake 0.4.
    if (throttle >= 0.0f) {
        controller.ApplyDrive(throttle, 0.0f, pulled);
    } else {
        controller.ApplyDrive(0.0f, -throttle, pulled);
    }
    controller.ApplySteer(steer);
}

const WayPointItem& DefaultWaypointItem() {
    // Never destroyed: a component outlives nothing at program exit.
    static const WayPointItem* defaults = new WayPointItem();
    return *defaults;
}

Node& WaypointAt(const std::vector<Ref<Node>>& waypoints, int index) {
    // Out-of-range indices are not wrapped, so a caller counting past the last waypoint must wrap
    // first.
    if (index < 0 || index >= static_cast<int>(waypoints.size())) {
        throw Error("waypoint index " + std::to_string(index) + " is outside the " +
                    std::to_string(waypoints.size()) + " waypoints");
    }
    Node* node = waypoints[static_cast<size_t>(index)].Get();
    if (node == nullptr) throw Error("waypoint " + std::to_string(index) + " was destroyed");
    return *node;
}

float RandomBetween(float a, float b) {
    return Random::Global().RangeFloatInclusive(a, b);
}

float InterpolatedSteer(float previous, float n, float dt, float low, float high) {
    if (n * previous < 0.0f) previous = 0.0f;
    // With low 10 and high 20 the gain is 1 to 2, so a 0.02 s step covers 2 to 4 % of the gap. The
    // clamp stops a long frame from overshooting N.
    const float t = Mathf::Clamp01(dt * RandomBetween(low / 10.0f, high / 10.0f));
    return previous + (n - previous) * t;
}

void BackUpOrSteer(const BackUpFields& fields, float ahead, float steerFirst, float steerFactor,
                   eAIRoadPosition currentRoadPosition, bool mirrorOnRight) {
    if (ahead < 0.0f && !fields.ReverseLockedbyObstacle) {
        fields.AIReversing = true;
        fields.IsReversing = true;
    }
    // Between 0 and kStopReversingAhead the current mode continues, so the car does not flip
    // between forwards and backwards around 0. The road side is stored on forward steps alone and
    // thus stays that of the last one during a back-up.
    if (!fields.AIReversing) {
        fields.ReverseTimeRoadPosition = currentRoadPosition;
        fields.VtrSteer = steerFirst + steerFactor;
    } else {
        // Decided once per back-up, because VtrSteer is overwritten with the result below.
        // Repeating it with mirroring would flip the lock each step: 0.3 gives -1, which would
        // then give +1. A steer of exactly 0 counts as left.
        if (!fields.isSteeringLocked) {
            fields.VtrSteerCorrectionFactor = fields.VtrSteer > 0.0f ? 1.0f : -1.0f;
            if (mirrorOnRight && fields.ReverseTimeRoadPosition == eAIRoadPosition::Right)
                fields.VtrSteerCorrectionFactor = -fields.VtrSteerCorrectionFactor;
            fields.isSteeringLocked = true;
        }
        fields.VtrSteer = fields.VtrSteerCorrectionFactor;
        if (ahead > kStopReversingAhead) {
            fields.VtrThrottle = 0.0f;
            fields.isSteeringLocked = false;
            fields.AIReversing = false;
            fields.IsReversing = false;
        }
    }
    // Until this clears, an aim point behind the car cannot start another back-up.
    if (ahead > kStopReversingAhead) fields.ReverseLockedbyObstacle = false;
}

bool IsRacing(const Racer_Register* raceRegister) {
    return raceRegister != nullptr && raceRegister->IsRacerStarted && !raceRegister->IsRacerFinished &&
           !raceRegister->IsRacerDestroyed;
}

bool StuckWatch::Step(const Vector3& position, float speedKmh, float dt, float wait, float& timer) {
    // Both conditions must hold to move the start point, so driving quickly within the 2 m still
    // counts as standing. With wait 2 and dt 0.5, the fifth standing step returns true, at 2.5; it
    // stays true until the car gets away or Restart is called.
    if (speedKmh >= kStuckSpeed && Vector3::Distance(position, from_) > kStuckRadius) {
        timer = 0.0f;
        from_ = position;
    } else {
        timer += dt;
    }
    return timer > wait;
}

void StuckWatch::Restart(const Vector3& position, float& timer) {
    timer = 0.0f;
    from_ = position;
}

void RecoverOnLastWaypoint(CarRecovery& recovery, Node& car, Rigidbody* body, int currentWaypoint,
                           IVtrCarController* controller) {
    // The index names the waypoint ahead, so 5 recovers to 4. Looking it up first means a bad
    // index throws before the controller is touched.
    const Node& target = WaypointAt(recovery.waypoints, currentWaypoint < 1 ? 0 : currentWaypoint - 1);
    if (controller != nullptr) {
        controller->SetGear(kFirstGear);
        controller->ApplyDrive(0.0f, 0.0f, false);
    }
    recovery.RecoverCar(car, body, target);
}

}  // namespace vtr::WaypointDriving
