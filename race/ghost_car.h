#pragma once
// The car a ghost lap drives: a translucent copy of a car's drawn parts under one root object of
// its own. It has no rigid body, collider, tag or component of the race, so no query, contact,
// trigger or racer list ever meets it, and it changes nothing of the race it is shown in.
//
// A ghost lap records the car body's pose and its moving parts' (race/ghost_lap.h); the moving
// parts are the wheel models, which their wheels turn, steer and lift. The copy carries every other
// drawn part of the car where it sits on the car, except what lies below a wheel beside its model
// (the brake disc and caliper inside it, the blurred wheel shown instead of it).

#include <vector>

#include "platform/core/ref.h"
#include "race/ghost_lap.h"

namespace vtr {

class Node;
class Object;

class GhostCar {
public:
    // How much of the car shows through: the alpha of every copied material.
    static constexpr float kAlpha = 0.45f;

    // The moving parts of CAR: its wheels' models in the order of the wheels below it.
    static std::vector<Node*> MovingParts(const Object& car);
    // The pose of PART (below CAR) in CAR's frame.
    static GhostPose PoseInCar(const Node& car, const Node& part);

    // Makes the root object NAME, hidden, and with DRAWN the copies of CAR's drawn parts (without
    // it, for a run with no window, the root alone). Replaces an earlier build.
    void Build(const Object& car, bool drawn, const char* name = "_GhostCar");
    // Shows the copy with its body at BODY (world) and its moving parts at PARTS (car frame), the
    // first COUNT of them.
    void Show(const GhostPose& body, const GhostPose* parts, int count);
    void Hide();

    bool Built() const { return static_cast<bool>(root_); }
    bool Shown() const { return shown_; }
    Object* Root() const { return root_.Get(); }
    // The copies of the moving parts, in MovingParts' order; empty without drawn parts.
    const std::vector<Ref<Node>>& Parts() const { return parts_; }

private:
    Ref<Object> root_;
    std::vector<Ref<Node>> parts_;
    bool shown_ = false;
};

}  // namespace vtr
