/*
 * Ties a driver's fields to the steps in WaypointDriving and to the two members that keep state
 * between steps, the standstill watch and the parking place. AimAtWaypoint has to come before
 * BackUpOrSteer, which takes the distance ahead and VtrSteerFirst, both dependent on the aim
 * point. Parking overwrites steer, throttle and the brake flag, so it belongs at the end of a
 * driving step. A recovery clears the same decisions.
 */
#include "drivers/waypoint_driver.h"

#include <vector>

#include "control/ai_race_phase.h"
#include "drivers/local_point.h"
#include "drivers/vtr_racer_basic_ai.h"
#include "drivers/vtr_racer_pro_ai.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/physics/rigidbody.h"
#include "race/race_manager.h"
#include "track/way_point_manager.h"

namespace vtr {

WaypointDriving::AimTerms WaypointDriver::AimAtWaypoint(const Node& car, float zOffset) {
    const Vector3 waypoint = WaypointDriving::WaypointAt(waypoints, currentWaypoint).Position();
    // The car's height replaces the waypoint's, so a marker placed above the road adds nothing to
    // the distance. With the car at y 2, waypoint (10, 7, 30) and offset -4 give (10, 2, 26).
    ProbableWaypointPositionNew = Vector3(waypoint.x, car.Position().y, waypoint.z + zOffset);
    RelativeWaypointPositionNew = LocalPointOf(car, ProbableWaypointPositionNew);
    return WaypointDriving::AimAt(RelativeWaypointPositionNew);
}

void WaypointDriver::BackUpOrSteer(RacerBrain& brain, float ahead, float steerFactor, bool mirrorOnRight) {
    // The braces bind by position to references, and the first four are all bool, so a swapped
    // pair would still compile.
    WaypointDriving::BackUpOrSteer(
        {brain.AIReversing, IsReversing, brain.ReverseLockedbyObstacle, isSteeringLocked,
         VtrSteerCorrectionFactor, ReverseTimeRoadPosition, VtrSteer, VtrThrottle},
        ahead, VtrSteerFirst, steerFactor, brain.AICurrentRoadPosition, mirrorOnRight);
}

bool WaypointDriver::LineIsClosed() const {
    const Object* container = waypointContainer.Get();
    const WayPointManager* line = container != nullptr ? container->GetComponent<WayPointManager>() : nullptr;
    return line == nullptr || line->CloseSpline;
}

bool WaypointDriver::IsParkingPhase() const {
    const Race_Manager* manager = RaceManager.Get();
    return manager != nullptr && CurrentAiRacePhase(*manager, RaceRegister.Get()) == AiRacePhase::Parking;
}

void WaypointDriver::Park(RacerBrain& brain, LayerMask racers, LayerMask obstacles, float leftWide,
                          float rightWide) {
    if (!parking_.Claimed()) {
        const Race_Manager* manager = RaceManager.Get();
        const Object* finish = manager != nullptr ? manager->FinishPoint.Get() : nullptr;
        // Without a finish point nothing is claimed: the step's earlier decisions stand and the
        // next call tries again.
        if (finish == nullptr) return;
        std::vector<const FinishParking*> others;
        for (const Vtr_Racer_Pro_AI* driver : FindObjectsOfType<Vtr_Racer_Pro_AI>()) {
            if (static_cast<const WaypointDriver*>(driver) != this) others.push_back(&driver->Parking());
        }
        for (const Vtr_Racer_Basic_AI* driver : FindObjectsOfType<Vtr_Racer_Basic_AI>()) {
            if (static_cast<const WaypointDriver*>(driver) != this) others.push_back(&driver->Parking());
        }
        parking_.Claim(brain.GetObject(),
                       {finish->GetNode(), waypoints, currentWaypoint, LineIsClosed(), leftWide, rightWide},
                       others, obstacles);
    }
    const FinishParking::Drive drive = parking_.Step(brain.GetObject(), racers);
    VtrSteer = drive.steer;
    // Packs two pedals into one signed value, the throttle winning if both are set: throttle 0
    // with brake 0.6 becomes -0.6.
    VtrThrottle = drive.throttle > 0.0f ? drive.throttle : -drive.brake;
    IsBraking = drive.brake > 0.0f;
    // A parking car never backs up.
    brain.AIReversing = false;
    IsReversing = false;
    isSteeringLocked = false;
}

void WaypointDriver::WatchStandstill(Node& car, bool watching, bool& aiReversing) {
    const float dt = Time::FrameTime();
    // While not watching, the timer is neither advanced nor reset.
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
    // Has to follow the move, so that the 2 m are measured from where the car now stands.
    stuck_.Restart(car.Position(), StuckResetTimer);
}

}  // namespace vtr
