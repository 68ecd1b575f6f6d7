#pragma once
// What OnCollisionEnter receives. Seen from the receiving side: "other" is the collider it touched.

#include <span>

#include "platform/math/vector3.h"

namespace vtr {

class Collider;
class Object;
class Rigidbody;

struct ContactPoint {
    Vector3 point;         // world, metres, on the other collider's surface
    Vector3 normal;        // world unit vector pointing from the other collider towards this one
    float separation = 0;  // metres; negative while the shapes overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    Collider* collider = nullptr;    // the other collider
    Object* object = nullptr;        // the other collider's object (its tag is what game code reads)
    Rigidbody* rigidbody = nullptr;  // the other collider's rigid body, or null for a static collider
    // Velocity of the other side minus the velocity of this side at the first contact point, m/s,
    // taken before the step's impulses were applied (so it is the impact speed).
    Vector3 relativeVelocity;
    std::span<const ContactPoint> contacts;  // valid during the callback only
};

}  // namespace vtr
