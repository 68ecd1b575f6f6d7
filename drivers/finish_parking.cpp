#include "drivers/finish_parking.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "control/ivtr_racer.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/math/mathf.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

namespace vtr {
namespace {

// The farthest slot stands this far past the line, or this short of a barrier across the road
// (the walled end of a sprint's run-out) when that is nearer.
constexpr float kFarthestSlot = 150.0f;  // m
constexpr float kEndClearance = 10.0f;   // m
constexpr float kSlotSpacing = 8.0f;     // m: the longest car (4.7 m) and a margin
constexpr float kLeastRun = 25.0f;       // m a slot stands at least ahead of the car
constexpr float kLeastSegment = 1.0f;    // m: points of the parking line closer than this are one
constexpr float kEdgeInset = 0.7f;       // m inside the usable width that a parked car's middle stands
// A slot is within reach when the car stops there at no more than this deceleration; the brakes
// give about 15 m/s² at full pressure on tarmac.
constexpr float kPlannedDecel = 12.0f;       // m/s²
constexpr float kCloseGap = 6.5f;            // m between the middles of two cars one behind the other
constexpr float kTrajectoryStep = 0.1f;      // s
constexpr float kTrajectoryHorizon = 20.0f;  // s
// The deceleration per unit of brake is learnt while the car brakes.
constexpr float kLearnFromBrake = 0.3f;
constexpr float kLearnAboveSpeed = 5.0f;  // m/s
constexpr float kLearnRate = 0.2f;        // share of a step's measurement
constexpr float kLeastBrakeDecel = 7.0f;  // m/s²
constexpr float kMostBrakeDecel = 14.0f;  // m/s²
// Creeping on to a slot short of which the car has slowed.
constexpr float kCreepSpeed = 20.0f / 3.6f;  // m/s
constexpr float kCreepDecel = 4.0f;          // m/s²: the creep speed falls as for a stop at this rate
constexpr float kCreepStop = 1.0f;           // m short of the slot the creep speed is 0
constexpr float kCreepMargin = 1.0f;         // m/s below the creep speed before the throttle opens
constexpr float kCreepThrottle = 0.25f;
// Steering: onto the edge line within a look-ahead that grows with the speed.
constexpr float kLeastLookAhead = 12.0f;    // m
constexpr float kLookAheadTime = 1.2f;      // s
constexpr float kSteerGain = 2.0f;          // on the sine of the angle to the look-ahead point
constexpr float kLeastAimDistance = 1e-4f;  // m: nearer, the look-ahead point gives no direction
// A racer in the car's path makes it slow to that racer's speed this far short of it.
constexpr float kPathHalfWidth = 2.3f;      // m either side of the car's middle
constexpr float kStandoff = 6.5f;           // m between the middles
constexpr float kLeastRoom = 0.5f;          // m: less than this counts as no room at all
constexpr float kLookRound = 45.0f;         // m
constexpr size_t kExpectedNeighbours = 32;  // colliders in the look-round, room kept for them
// A racer beside the car, within this length and on the side it moves to, holds it in its lane.
constexpr float kBesideLength = 6.0f;  // m
constexpr float kBesideWidth = 4.0f;   // m between the middles
// With a racer this close behind in its lane the car slows gently for its slot, leaving its lane
// first: braking hard in front of a car in its slipstream had that car run into it.
constexpr float kBehindReach = 25.0f;  // m
constexpr float kGentleDecel = 3.0f;   // m/s²
// Only while the slot asks for less than this: gentle braking must not leave the car unable to stop
// at its slot.
constexpr float kGentleWhileBelow = 6.0f;  // m/s²
constexpr float kOnEdge = 1.5f;            // m from the edge line within which the car has left its lane

Vector3 Horizontal(const Vector3& v) {
    const Vector3 flat(v.x, 0.0f, v.z);
    const float length = flat.Magnitude();
    return length > 1e-6f ? flat / length : Vector3(0.0f, 0.0f, 1.0f);
}

// The horizontal direction to the right of FORWARD (+X right of +Z, Y up).
Vector3 RightOf(const Vector3& forward) {
    return Vector3(forward.z, 0.0f, -forward.x);
}

const Object& TopObject(const Node& node) {
    const Node* top = &node;
    while (top->Parent() != nullptr) top = top->Parent();
    return top->GetObject();
}

// Where a car at ALONG with SPEED (m/s), braking evenly to stop after DISTANCE, is after T s.
float AlongAfter(float along, float speed, float distance, float t) {
    if (speed <= 0.0f || distance <= 0.0f) return along;
    const float decel = speed * speed / (2.0f * distance);
    const float stopTime = speed / decel;
    const float time = std::min(t, stopTime);
    return along + speed * time - 0.5f * decel * time * time;
}

}  // namespace

FinishParking::OnLine FinishParking::Locate(const Vector3& point) const {
    OnLine best;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (int i = 0; i + 1 < linePoints_; ++i) {
        const Vector3 from = line_[static_cast<size_t>(i)];
        const Vector3 segment = line_[static_cast<size_t>(i) + 1] - from;
        const float length = lineAlong_[static_cast<size_t>(i) + 1] - lineAlong_[static_cast<size_t>(i)];
        const Vector3 forward = segment / length;
        float t = Vector3::Dot(point - from, forward);
        // Before the first point and past the last the line goes on straight.
        if (i > 0) t = std::max(t, 0.0f);
        if (i + 2 < linePoints_) t = std::min(t, length);
        const Vector3 offset = point - (from + forward * t);
        const float distance = Vector3(offset.x, 0.0f, offset.z).SqrMagnitude();
        if (distance < bestDistance) {
            bestDistance = distance;
            best.along = lineAlong_[static_cast<size_t>(i)] + t;
            best.forward = forward;
            best.across = Vector3::Dot(offset, RightOf(forward));
        }
    }
    return best;
}

Vector3 FinishParking::PointAt(float along, float across) const {
    int i = 0;
    while (i + 2 < linePoints_ && along > lineAlong_[static_cast<size_t>(i) + 1]) ++i;
    const Vector3 from = line_[static_cast<size_t>(i)];
    const Vector3 forward = Horizontal(line_[static_cast<size_t>(i) + 1] - from);
    return from + forward * (along - lineAlong_[static_cast<size_t>(i)]) + RightOf(forward) * across;
}

void FinishParking::BuildLine(const Road& road, float height, const Vector3& heading) {
    const Vector3 finish = road.finish.Position();
    linePoints_ = 0;
    auto add = [&](const Vector3& point) {
        const Vector3 flat(point.x, height, point.z);
        if (linePoints_ > 0) {
            const float length = Vector3::Distance(flat, line_[static_cast<size_t>(linePoints_) - 1]);
            if (length < kLeastSegment) return;
            lineAlong_[static_cast<size_t>(linePoints_)] =
                lineAlong_[static_cast<size_t>(linePoints_) - 1] + length;
        } else {
            lineAlong_[0] = 0.0f;
        }
        line_[static_cast<size_t>(linePoints_++)] = flat;
    };
    add(finish);
    // The waypoints past the line, from the one before the car's next (the driver moves on before
    // it reaches one).
    const int count = static_cast<int>(road.waypoints.size());
    for (int k = 0; k < count && linePoints_ < kLinePoints - 1; ++k) {
        int index = road.next - 1 + k;
        if (index >= count) {
            if (!road.closed) break;
            index -= count;
        }
        if (index < 0) index += count;
        const Node* waypoint = road.waypoints[static_cast<size_t>(index)].Get();
        if (waypoint == nullptr) continue;
        if (linePoints_ == 1 && Vector3::Dot(waypoint->Position() - finish, heading) < kLeastSegment)
            continue;
        add(waypoint->Position());
        if (lineAlong_[static_cast<size_t>(linePoints_) - 1] > kFarthestSlot + kEndClearance) break;
    }
    // Straight on past the last waypoint (or along the car's heading without one).
    const Vector3 last = line_[static_cast<size_t>(linePoints_) - 1];
    const Vector3 direction =
        linePoints_ > 1 ? Horizontal(last - line_[static_cast<size_t>(linePoints_) - 2]) : heading;
    add(last + direction * (kFarthestSlot + kEndClearance));
}

void FinishParking::FindFarthest(LayerMask obstacles) {
    farthest_ = kFarthestSlot;
    for (int i = 0; i + 1 < linePoints_; ++i) {
        const float from = lineAlong_[static_cast<size_t>(i)];
        if (from >= farthest_ + kEndClearance) break;
        const Vector3 start = line_[static_cast<size_t>(i)];
        const Vector3 segment = line_[static_cast<size_t>(i) + 1] - start;
        const float length = segment.Magnitude();
        if (const auto wall =
                Physics::Raycast(start, segment / length, length, obstacles, QueryTriggers::Ignore)) {
            farthest_ = std::min(farthest_, from + wall->distance - kEndClearance);
            break;
        }
    }
}

float FinishParking::SlotAlong(int index, float ourAlong) const {
    return std::max(farthest_ - static_cast<float>(index) * kSlotSpacing, ourAlong + kLeastRun);
}

bool FinishParking::WouldCloseOn(const FinishParking& ahead, float ourAlong, float ourSpeed,
                                 float slotAlong) const {
    const Rigidbody* body = ahead.body_.Get();
    if (body == nullptr) return false;
    const OnLine them = Locate(body->GetNode().Position());
    const float theirAlong = them.along;
    const float theirSpeed = std::max(0.0f, Vector3::Dot(body->Velocity(), them.forward));
    for (float t = 0.0f; t <= kTrajectoryHorizon; t += kTrajectoryStep) {
        const float gap = AlongAfter(theirAlong, theirSpeed, ahead.slotAlong_ - theirAlong, t) -
                          AlongAfter(ourAlong, ourSpeed, slotAlong - ourAlong, t);
        if (gap < kCloseGap) return true;
    }
    return false;
}

void FinishParking::Claim(const Object& car, const Road& road,
                          const std::vector<const FinishParking*>& others, LayerMask obstacles) {
    const Node& node = car.GetNode();
    body_ = car.GetComponent<Rigidbody>();
    const Vector3 position = node.Position();
    BuildLine(road, position.y, Horizontal(node.Forward()));
    FindFarthest(obstacles);

    const OnLine us = Locate(position);
    const float ourAlong = us.along;
    const Rigidbody* body = body_.Get();
    const float speed = body != nullptr ? std::max(0.0f, Vector3::Dot(body->Velocity(), us.forward)) : 0.0f;
    const float stopping = speed * speed / (2.0f * kPlannedDecel);

    struct Choice {
        float side = 0.0f;
        int index = 0;
        float along = 0.0f;
        bool reachable = false;
        bool clear = false;
    };
    // The next free place on the edge SIDE, SKIP places further back.
    auto choose = [&](float side, int skip) {
        int next = 0;
        for (const FinishParking* other : others) {
            if (other != nullptr && other->claimed_ && other->side_ == side)
                next = std::max(next, other->index_ + 1);
        }
        Choice choice{side, next + skip, 0.0f, false, true};
        choice.along = SlotAlong(choice.index, ourAlong);
        choice.reachable = choice.along - ourAlong >= stopping;
        for (const FinishParking* other : others) {
            if (other != nullptr && other->claimed_ && other->side_ == side &&
                WouldCloseOn(*other, ourAlong, speed, choice.along)) {
                choice.clear = false;
            }
        }
        return choice;
    };
    const float ownSide = us.across >= 0.0f ? 1.0f : -1.0f;
    const Choice choices[] = {choose(ownSide, 0), choose(-ownSide, 0), choose(ownSide, 1),
                              choose(-ownSide, 1)};
    const Choice* pick = nullptr;
    for (const Choice& choice : choices) {
        if (pick == nullptr && choice.reachable && choice.clear) pick = &choice;
    }
    for (const Choice& choice : choices) {
        if (pick == nullptr && choice.reachable) pick = &choice;
    }
    if (pick == nullptr) {
        pick = &choices[0];
        if (choices[1].along > pick->along) pick = &choices[1];
    }
    side_ = pick->side;
    index_ = pick->index;
    slotAlong_ = pick->along;
    const float wide = side_ > 0.0f ? road.rightWide : road.leftWide;
    slotAcross_ = side_ * std::max(0.0f, wide - kEdgeInset);
    nearby_.reserve(kExpectedNeighbours);
    claimed_ = true;
}

FinishParking::Drive FinishParking::Step(const Object& car, LayerMask racers) {
    Drive drive;
    if (!claimed_) return drive;
    const Node& node = car.GetNode();
    const Vector3 position = node.Position();
    const Rigidbody* body = body_.Get();
    const Vector3 velocity = body != nullptr ? body->Velocity() : Vector3::zero;
    const float speed = velocity.Magnitude();
    const OnLine us = Locate(position);
    const float forwardSpeed = Vector3::Dot(velocity, us.forward);
    const float along = us.along;
    const float across = us.across;

    // The racers around: one ahead anywhere across the road between the car and its edge line
    // makes it slow to that racer's speed before the gap closes to the standoff; one close beside
    // it on the side it moves to holds it in its lane; one close behind in its lane makes it brake
    // gently while it is still in that lane.
    const float pathLeft = std::min(across, slotAcross_) - kPathHalfWidth;
    const float pathRight = std::max(across, slotAcross_) + kPathHalfWidth;
    const float towardsEdge = Mathf::Sign(slotAcross_ - across);
    Physics::OverlapSphere(position, kLookRound, nearby_, racers, QueryTriggers::Ignore);
    float pathDecel = 0.0f;
    float pathRoom = kLookRound;  // m to the standoff behind the nearest racer in the path
    bool followed = false;
    bool holdLine = false;
    for (Collider* collider : nearby_) {
        const Object& other = TopObject(collider->GetNode());
        if (&other == &car || other.GetComponent<IVtrRacer>() == nullptr) continue;
        const OnLine them = Locate(other.GetNode().Position());
        const float ahead = them.along - along;
        const float sideways = them.across - across;
        if (std::fabs(ahead) < kBesideLength && std::fabs(sideways) >= kPathHalfWidth &&
            std::fabs(sideways) < kBesideWidth && Mathf::Sign(sideways) == towardsEdge) {
            holdLine = true;
        }
        if (ahead <= 0.0f) {
            followed = followed || (ahead > -kBehindReach && std::fabs(sideways) < kPathHalfWidth);
            continue;
        }
        if (across + sideways <= pathLeft || across + sideways >= pathRight) continue;
        const float room = ahead - kStandoff;
        pathRoom = std::min(pathRoom, room);
        const Rigidbody* otherBody = other.GetComponent<Rigidbody>();
        const float otherSpeed =
            otherBody != nullptr ? std::max(0.0f, Vector3::Dot(otherBody->Velocity(), them.forward)) : 0.0f;
        const float closing = forwardSpeed - otherSpeed;
        if (closing <= 0.0f) continue;
        pathDecel =
            std::max(pathDecel, room > kLeastRoom ? closing * closing / (2.0f * room) : kMostBrakeDecel);
    }

    // Along the edge line (or its own lane while held there), a look-ahead in front of the car.
    const float lookAhead = std::max(kLeastLookAhead, speed * kLookAheadTime);
    Vector3 aim = PointAt(along + lookAhead, holdLine ? across : slotAcross_);
    aim.y = position.y;
    const Vector3 target = node.InverseTransformPoint(aim);
    const float distance = target.Magnitude();
    if (distance > kLeastAimDistance)
        drive.steer = Mathf::Clamp(target.x / distance * kSteerGain, -1.0f, 1.0f);

    // Stop at the slot: the even deceleration v² / 2d over the distance left.
    const float left = slotAlong_ - along;
    float decel = left > kLeastRoom ? speed * speed / (2.0f * left) : kMostBrakeDecel;
    const bool inLane = std::fabs(across - slotAcross_) > kOnEdge;
    if (followed && inLane && decel < kGentleWhileBelow) decel = std::min(decel, kGentleDecel);
    decel = std::max(decel, pathDecel);

    // How much the brakes of this car give, learnt from the last step: a heavy car slows less for
    // the same pressure, and would otherwise find out only at its slot.
    const float dt = Time::FrameTime();
    if (lastBrake_ > kLearnFromBrake && dt > 0.0f && speed > kLearnAboveSpeed) {
        const float measured = (lastSpeed_ - speed) / dt / lastBrake_;
        brakeDecel_ += kLearnRate * (Mathf::Clamp(measured, kLeastBrakeDecel, kMostBrakeDecel) - brakeDecel_);
    }
    drive.brake = Mathf::Clamp01(decel / brakeDecel_);
    // Slower than a gentle stop at the slot asks (the car rolls to a halt by itself within a few
    // tens of metres at low speed), it creeps on.
    const float creepRoom = std::min(left, pathRoom) - kCreepStop;
    const float creep = std::min(kCreepSpeed, std::sqrt(2.0f * kCreepDecel * std::max(0.0f, creepRoom)));
    if (speed < creep - kCreepMargin) {
        drive.throttle = kCreepThrottle;
        drive.brake = 0.0f;
    }
    lastSpeed_ = speed;
    lastBrake_ = drive.brake;
    return drive;
}

}  // namespace vtr
