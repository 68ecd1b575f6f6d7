#include "control/player_recovery.h"

#include "platform/base/log.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody.h"
#include "race/race_manager.h"
#include "race/racer_register.h"
#include "track/way_point_manager.h"

namespace vtr {

void PlayerRecovery::AttachRecovery(Node& car, Rigidbody* body, Racer_Register* raceRegister,
                                    const Race_Manager* raceManager) {
    car_ = &car;
    carBody_ = body;
    carRegister_ = raceRegister;
    waypointContainer = raceManager != nullptr ? raceManager->Waypoints : Ref<Object>();
    GetWaypoints();
    const Object* container = waypointContainer.Get();
    const auto* line = container != nullptr ? container->GetComponent<WayPointManager>() : nullptr;
    closedLine_ = line != nullptr && line->CloseSpline;
}

bool PlayerRecovery::CheckIsCarStuck() {
    const Racer_Register* raceRegister = carRegister_.Get();
    if (raceRegister == nullptr || !raceRegister->IsRacerStarted || raceRegister->IsRacerFinished ||
        raceRegister->IsRacerDestroyed) {
        return false;
    }
    return RecoverCar();
}

bool PlayerRecovery::RecoverCar() {
    Node* car = car_.Get();
    if (car == nullptr) return false;
    const Node* nearest = GetClosestWP(waypoints, car->Position());
    if (nearest == nullptr) return false;
    PlaceCar(*car, carBody_.Get(), RecoveryPosition(*car, *nearest), nearest->Forward());
    return true;
}

void PlayerRecovery::RecoverCar(const Node& TargetPosition) {
    if (Node* car = car_.Get()) CarRecovery::RecoverCar(*car, carBody_.Get(), TargetPosition);
}

void PlayerRecovery::layerChangeForIgnoreProcessor() {
    if (Node* car = car_.Get()) CarRecovery::layerChangeForIgnoreProcessor(*car, Time::FrameTime());
}

Vector3 PlayerRecovery::RecoveryPosition(const Node& car, const Node& nearest) const {
    const Vector3 own = nearest.Position();
    if (target_ == RecoveryTarget::NearestWaypoint) return own;

    // The neighbour is looked up by name: the first waypoint named like the nearest one.
    int index = 0;
    const int count = static_cast<int>(waypoints.size());
    for (; index < count; ++index) {
        const Node* waypoint = waypoints[static_cast<size_t>(index)].Get();
        if (waypoint != nullptr && waypoint->GetObject().Name() == nearest.GetObject().Name()) break;
    }
    const bool ahead = car.InverseTransformPoint(own).z > 0.0f;
    int neighbour = ahead ? index - 1 : index + 1;
    if (closedLine_) {
        // Round a circuit the line goes on through the finish: before the first waypoint comes
        // the last. Sending the car to the first waypoint instead would put a car reset just
        // before the finish line past the finish trigger, and that lap would never count.
        neighbour = (neighbour + count) % count;
    } else if (neighbour < 1) {
        const Node* first = waypoints.front().Get();
        return first != nullptr ? first->Position() : own;
    }
    // Past the last waypoint there is no line to project onto; an emptied entry neither.
    const Node* other = neighbour < count ? waypoints[static_cast<size_t>(neighbour)].Get() : nullptr;
    if (other == nullptr) return own;
    return NearestPoint(own, other->Position(), car.Position());
}

void PlayerRecovery::ResetOnButtonDown(std::string_view resetButton) {
    if (Input::GetButtonDown(resetButton) && CheckIsCarStuck()) Log::Info(kResettingPlayerCar);
}

}  // namespace vtr
