#pragma once
// The reset of a player's car, on the player's request only: the car goes back onto the track next
// to the waypoint nearest to it, looking along that waypoint, and passes through other cars for a
// while (the pass-through period of car_recovery.h). Shared by the four player controllers, which
// attach their car on start.
//
// Where the car goes, for the nearest waypoint c (the first of equal distances) at index i of
// `waypoints`:
//   - onto the infinite line through c and a neighbour, at the point nearest to the car: the
//     previous waypoint (i − 1) when c lies ahead of the car, the next one (i + 1) when it does
//     not. On a circuit (the container's WayPointManager has CloseSpline set) the line wraps: the
//     last waypoint comes before the first and the first after the last. On an open line a
//     neighbour index below 1 sends the car to the first waypoint instead, and with no next
//     waypoint (c is the last and behind the car) the car goes to c itself;
//   - or, for the touch controller, onto c itself.
// A reset is refused unless the car's registration says started, not finished and not destroyed.

#include <string_view>

#include "control/car_recovery.h"
#include "platform/core/ref.h"

namespace vtr {

class Race_Manager;
class Racer_Register;
class Rigidbody;

// Logged by the keyboard controllers when the reset button recovers the car.
inline constexpr std::string_view kResettingPlayerCar = "Resetting Player Car";

class PlayerRecovery : public CarRecovery {
public:
    enum class RecoveryTarget { LineToNeighbour, NearestWaypoint };

    explicit PlayerRecovery(RecoveryTarget target) : target_(target) {}

    // Takes CAR (the controller's root node), its body and registration, and the waypoint line of
    // RACEMANAGER's Waypoints (none without a race manager), closed when its WayPointManager says so.
    void AttachRecovery(Node& car, Rigidbody* body, Racer_Register* raceRegister,
                        const Race_Manager* raceManager);

    // Recovers the car when its registration allows it; true when it did.
    bool CheckIsCarStuck();
    // Recovers the car now (see above); false, doing nothing, without waypoints or a car.
    bool RecoverCar();
    // Turns the car to look along TargetPosition's forward axis and puts it there, then the offsets
    // and the pass-through period of any recovery.
    void RecoverCar(const Node& TargetPosition);
    // Counts the pass-through period down by the frame time.
    void layerChangeForIgnoreProcessor();

    // Where RecoverCar puts a car standing at CAR when NEAREST is its nearest waypoint (before the
    // 0.1 m offsets).
    Vector3 RecoveryPosition(const Node& car, const Node& nearest) const;

protected:
    // The reset button went down this frame: CheckIsCarStuck, and the log line when it recovered.
    void ResetOnButtonDown(std::string_view resetButton);

private:
    RecoveryTarget target_;
    bool closedLine_ = false;  // the waypoint line is a circuit's closed loop
    Ref<Node> car_;
    Ref<Rigidbody> carBody_;
    Ref<Racer_Register> carRegister_;
};

}  // namespace vtr
