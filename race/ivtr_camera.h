#pragma once
// The race camera as the race sees it: the component implementing it on the scene object
// "_GameCamera". The race manager gives it every spawned car's target node, the node to follow,
// the start-up framing switch and the countdown number.

#include <vector>

#include "platform/core/ref.h"

namespace vtr {

class Node;

class IVtrCamera {
public:
    virtual ~IVtrCamera() = default;

    // The node to follow.
    virtual void SetTargetVehicle(Node* target) = 0;
    // Candidate targets of the target-change button; nullptr while the camera has no list.
    virtual std::vector<Ref<Node>>* TargetObjects() = 0;
    virtual void SetTargetObjects(std::vector<Ref<Node>> targets) = 0;
    // Play the start-up framing.
    virtual void SetIsStartupAnimationEnabled(bool enabled) = 0;
    // The countdown number now showing.
    virtual void SetCurrentCount(int count) = 0;

protected:
    IVtrCamera() = default;
    IVtrCamera(const IVtrCamera&) = default;
    IVtrCamera& operator=(const IVtrCamera&) = default;
};

}  // namespace vtr
