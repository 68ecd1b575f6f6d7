#pragma once
// A minimal wheel collider: a ray-cast suspension on a child node of a rigid body. Every physics
// step (before the game's car components) it casts a ray down the node's up axis from the wheel's
// top of travel, and where it finds ground it pushes the body up at the node with a spring and
// damper. It gives no tyre forces: grip, drive and brakes belong to whoever uses it (the car's own
// wheels, VtrCar_Wheel, cast their own rays and do not use it).
//
// Units: metres, newtons, N/m, N·s/m. The node stands at the top of the suspension travel; the
// wheel hangs up to suspensionDistance below it, with radius below that.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/vector3.h"
#include "platform/physics/physics.h"
#include "platform/physics/ray_probe.h"

namespace vtr {

class Rigidbody;

// Where a wheel collider touches the ground.
struct WheelHit {
    Vector3 point = Vector3::zero;   // world, the contact point
    Vector3 normal = Vector3::zero;  // world unit ground normal
    float force = 0.0f;              // N, the suspension force of the step
    Collider* collider = nullptr;    // the ground's collider
};

class WheelCollider : public Component {
public:
    float radius = 0.35f;                 // m
    float suspensionDistance = 0.3f;      // m of travel
    float spring = 35000.0f;              // N/m
    // N·s/m against the compression's rate; far above this the damping of a light body, applied
    // once per step, overshoots and the body shakes
    float damper = 2000.0f;
    LayerMask layers = LayerMask::All();  // what counts as ground

    void Fields(FieldVisitor& f) override;
    void OnStart() override;
    void OnPhysicsStep() override;

    // The ground hit of the last step; false (HIT untouched) while the wheel hangs free.
    bool GetGroundHit(WheelHit& hit) const;
    bool IsGrounded() const { return grounded_; }
    // Metres the suspension is compressed (0 hanging free .. suspensionDistance bottomed out).
    float Compression() const { return compression_; }

private:
    Ref<Rigidbody> body_;
    RayProbe probe_;
    WheelHit hit_;
    bool grounded_ = false;
    float compression_ = 0.0f;
};

}  // namespace vtr
