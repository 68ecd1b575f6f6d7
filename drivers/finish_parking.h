#pragma once
// Where a finished computer car parks, and how it gets there. At its first parking step the car
// claims a slot along an edge of the road past the finish line: the slots of one edge stand a car
// length and a margin apart, the first finisher's farthest down the road, each later finisher's
// behind the last one taken on that edge (so no later car has to pass a parked one to reach its
// own). A car takes the edge it finished on unless it could not stop in time there, or would close
// on the car that took the slot ahead of its own while both slow down; then it takes the other.
// On the way it steers onto the edge within a look-ahead and brakes by the distance left to its
// slot (the deceleration v² / 2d, the brakes' effect learnt as it goes), harder for a racer in its
// path, gently while a racer follows close in its lane, and creeps on in gear when it has slowed
// short of its slot.
//
// Distances are measured along the finish line's forward axis, in metres; speeds in km/h where
// the names say so, else m/s.

#include <array>
#include <vector>

#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/math/vector3.h"

namespace vtr {

class Collider;
class Node;
class Object;
class Rigidbody;

class FinishParking {
public:
    // The road where the car finished: the finish line's node, the waypoint line (NEXT the index of
    // the waypoint the car heads for; CLOSED for a loop) and the usable widths (m) to each side.
    struct Road {
        const Node& finish;
        const std::vector<Ref<Node>>& waypoints;
        int next;
        bool closed;
        float leftWide;
        float rightWide;
    };

    // What the car sends to its controller while parking.
    struct Drive {
        float steer = 0.0f;     // −1 … +1
        float throttle = 0.0f;  // 0 … 1, to creep on to a slot still ahead
        float brake = 0.0f;     // 0 … 1
    };

    bool Claimed() const { return claimed_; }

    // Claims the slot of CAR (a car that has just finished) among the slots of OTHERS (the other
    // finished cars' parking). OBSTACLES is the layer of the road's barriers.
    void Claim(const Object& car, const Road& road, const std::vector<const FinishParking*>& others,
               LayerMask obstacles);

    // One step of CAR towards the claimed slot; RACERS is the layer of the racers around.
    Drive Step(const Object& car, LayerMask racers);

private:
    // Where a point is on the parking line: metres along it from the finish line, and to its right.
    struct OnLine {
        float along = 0.0f;
        float across = 0.0f;
        Vector3 forward;  // the line's horizontal direction there
    };
    OnLine Locate(const Vector3& point) const;
    Vector3 PointAt(float along, float across) const;
    // The parking line at HEIGHT from the finish line's middle through the waypoints ahead (along
    // HEADING, the car's); an open line goes on straight past its last waypoint.
    void BuildLine(const Road& road, float height, const Vector3& heading);
    // Puts the farthest slot short of a barrier across the line (a walled end of the road).
    void FindFarthest(LayerMask obstacles);
    // A finished car's trajectory would bring it within a car's length of the slowing car ahead.
    bool WouldCloseOn(const FinishParking& ahead, float ourAlong, float ourSpeed, float slotAlong) const;
    // The slot of place INDEX on an edge, OURALONG being where the car is now.
    float SlotAlong(int index, float ourAlong) const;

    static constexpr int kLinePoints = 12;
    bool claimed_ = false;
    std::array<Vector3, kLinePoints> line_{};     // at the car's height
    std::array<float, kLinePoints> lineAlong_{};  // m from the first point
    int linePoints_ = 0;
    float side_ = 0.0f;        // +1 right edge, −1 left edge
    int index_ = 0;            // the slot's place on its edge, 0 the farthest
    float slotAlong_ = 0.0f;   // m past the finish line
    float slotAcross_ = 0.0f;  // m right of the line's middle
    float farthest_ = 0.0f;    // m past the finish line to the farthest slot
    Ref<Rigidbody> body_;
    // m/s² per unit of brake, learnt; it starts below what the brakes give on tarmac, so that a
    // car rather stops short of its slot.
    float brakeDecel_ = 11.0f;
    float lastSpeed_ = 0.0f;  // m/s
    float lastBrake_ = 0.0f;
    std::vector<Collider*> nearby_;  // reused by the look-round for racers in the path
};

}  // namespace vtr
