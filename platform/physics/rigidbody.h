#pragma once
// A rigid body simulated by the physics world. Its colliders are those on its own object and on
// child objects that have no rigid body of their own. Units: kilograms, metres, seconds, newtons,
// radians per second for angular velocity; every vector is in world axes unless its name says
// "local" or "relative".
//
// Timing: forces and torques added in a physics step act in that step's integration (and forces
// added outside one act in the next). After each step the node takes the body's pose; moving the
// node from code (or one of its parents) teleports the body at the start of the next step, keeping
// its velocities. Reads of velocity inside a physics step see the state after the previous step.
//
// Drag: each step, after forces and gravity were integrated and before positions move,
//   v ← v · max(0, 1 − drag · dt)   and   ω ← ω · max(0, 1 − angularDrag · dt).
//
// Mass distribution: by default the centre of mass is the volume-weighted centroid of the solid
// colliders and the inertia tensor their summed tensor about it (diagonal in the body's axes);
// both may be set instead. DerivedInertiaTensor() always returns the derived value, so that a
// caller can scale it repeatedly without compounding.

#include <memory>

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

namespace vtr {

namespace detail {
struct BodyState;
class PhysicsScene;
}  // namespace detail

enum class ForceMode {
    Force,          // newtons, spread over the step: Δv = F/m · dt
    Acceleration,   // m/s², independent of mass: Δv = a · dt
    Impulse,        // N·s, applied at once: Δv = J/m
    VelocityChange  // m/s, applied at once: Δv = v
};

class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    void Fields(FieldVisitor& f) override;
    void OnCreate() override;
    void OnGizmos(Gizmos& gizmos) override;  // the contacts of the last step

    float Mass() const { return mass_; }
    void SetMass(float kilograms);  // positive and finite, otherwise refused with a warning
    float Drag() const { return drag_; }
    void SetDrag(float perSecond);
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float perSecond);
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    // A kinematic body is moved only by code (node or MovePosition/MoveRotation) and pushes
    // dynamic bodies without being pushed; forces on it are ignored.
    bool IsKinematic() const { return isKinematic_; }
    void SetKinematic(bool kinematic);
    bool FreezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);

    // Centre of mass in the node's local frame (it scales with the node); setting it keeps the
    // node where it is. ResetCenterOfMass returns to the derived centroid.
    Vector3 CenterOfMass() const;
    void SetCenterOfMass(const Vector3& local);
    void ResetCenterOfMass();
    Vector3 WorldCenterOfMass() const;

    // Diagonal inertia tensor in the body's axes, kg·m².
    Vector3 InertiaTensor() const;
    void SetInertiaTensor(const Vector3& diagonal);  // each element positive and finite
    void ResetInertiaTensor();
    Vector3 DerivedInertiaTensor() const;

    Vector3 Velocity() const;  // of the centre of mass
    void SetVelocity(const Vector3& metresPerSecond);
    Vector3 AngularVelocity() const;  // world axes, rad/s; .y is the yaw rate
    void SetAngularVelocity(const Vector3& radiansPerSecond);
    // v + ω × (p − world centre of mass).
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;

    // Forces act at the centre of mass unless a position is given; every call wakes the body.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& localForce, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& worldPosition,
                            ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& localTorque, ForceMode mode = ForceMode::Force);

    // A sleeping body is not simulated until a force, a velocity, a teleport or a touching awake
    // body wakes it. Putting a body to sleep clears its velocities.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    // Moves the body's node to the pose at the next step: a kinematic body sweeps there (pushing
    // what is in the way), a dynamic one is placed there.
    void MovePosition(const Vector3& worldPosition);
    void MoveRotation(const Quaternion& worldRotation);

private:
    friend class detail::PhysicsScene;

    // Applies a change of mass, inertia, kinematic, gravity or freeze settings to the body.
    void ApplySettings();

    std::unique_ptr<detail::BodyState> state_;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool freezeRotation_ = false;
};

}  // namespace vtr

VTR_ENUM(vtr::ForceMode, Force, Acceleration, Impulse, VelocityChange);
