/*
 * Moves a car's body along a list of points, one physics step at a time. The start step reads the
 * body and the position from the node once; from then on position_ is carried forward here and
 * handed to the body. Follow may swap the path at any time.
 */
#include "tests/race/race_test_doubles.h"

#include <utility>

#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/math/quaternion.h"
#include "platform/physics/rigidbody.h"

namespace vtr::test {

VTR_COMPONENT_NAMED(TestRaceHud, "TestRaceHud", 0);
VTR_COMPONENT_NAMED(TestRaceCamera, "TestRaceCamera", 0);
VTR_COMPONENT_NAMED(TestPathDriver, "TestPathDriver", 0);

void TestPathDriver::OnStart() {
    body_ = GetComponent<Rigidbody>();
    position_ = GetNode().Position();
}

void TestPathDriver::Follow(std::vector<Vector3> newPath) {
    path = std::move(newPath);
    // An index kept from a longer path could lie outside the new one.
    next_ = 0;
}

void TestPathDriver::OnPhysicsStep() {
    Rigidbody* body = body_.Get();
    if (!driving || path.empty() || body == nullptr) return;
    float travel = speed * Time::FrameTime();
    Vector3 heading = GetNode().Forward();
    // A path that leads nowhere (all its points where the car stands) ends the step.
    for (size_t visited = 0; travel > 0.0f && visited <= path.size();) {
        const Vector3 toTarget = path[next_] - position_;
        const float distance = toTarget.Magnitude();
        // Very close to a point the last heading is kept, which avoids dividing by almost zero.
        if (distance > 1e-4f) heading = toTarget / distance;
        if (distance <= travel) {
            position_ = path[next_];
            travel -= distance;
            next_ = (next_ + 1) % path.size();
            ++visited;
        } else {
            position_ += heading * travel;
            travel = 0.0f;
        }
    }
    body->MovePosition(position_);
    body->MoveRotation(Quaternion::LookRotation(heading));
}

}  // namespace vtr::test
