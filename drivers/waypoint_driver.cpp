#include "drivers/waypoint_driver.h"

#include "platform/core/node.h"
#include "platform/core/time.h"
#include "platform/physics/rigidbody.h"

namespace vtr {

WaypointDriving::AimTerms WaypointDriver::AimAtWaypoint(const Node& car, float zOffset) {
    const Vector3 waypoint = WaypointDriving::WaypointAt(waypoints, currentWaypoint).Position();
    ProbableWaypointPositionNew = Vector3(waypoint.x, car.Position().y, waypoint.z + zOffset);
    RelativeWaypointPositionNew = car.InverseTransformPoint(ProbableWaypointPositionNew);
    return WaypointDriving::AimAt(RelativeWaypointPositionNew);
}

void WaypointDriver::BackUpOrSteer(RacerBrain& brain, float ahead, float steerFactor, bool mirrorOnRight) {
    WaypointDriving::BackUpOrSteer(
        {brain.AIReversing, IsReversing, brain.ReverseLockedbyObstacle, isSteeringLocked,
         VtrSteerCorrectionFactor, ReverseTimeRoadPosition, VtrSteer, VtrThrottle},
        ahead, VtrSteerFirst, steerFactor, brain.AICurrentRoadPosition, mirrorOnRight);
}

void WaypointDriver::WatchStandstill(Node& car, bool watching, bool& aiReversing) {
    const float dt = Time::FrameTime();
    if (watching && stuck_.Step(car.Position(), CarSpeedKm, dt, StuckResetWait, StuckResetTimer)) {
        RecoverOnLine(car, aiReversing);
    }
    layerChangeForIgnoreProcessor(car, dt);
}

void WaypointDriver::RecoverOnLine(Node& car, bool& aiReversing) {
    WaypointDriving::RecoverOnLastWaypoint(*this, car, body_.Get(), currentWaypoint, VtrCarController.Get());
    VtrThrottle = 0.0f;
    VtrSteer = 0.0f;
    aiReversing = false;
    IsReversing = false;
    stuck_.Restart(car.Position(), StuckResetTimer);
}

}  // namespace vtr
