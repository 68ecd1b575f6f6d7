#include "drivers/waypoint_driver.h"

#include "platform/core/node.h"
#include "platform/core/time.h"
#include "platform/physics/rigidbody.h"

namespace vtr {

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
