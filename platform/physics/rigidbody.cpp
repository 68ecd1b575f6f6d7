/*
 * Connects the component's settings, forces and velocities to a Bullet body held in state_, which
 * is shared with the physics scene. A change of mass, inertia, freezing or kinematic mode goes to
 * the body through ApplySettings, while a change of mass centre or kinematic mode marks the
 * compound dirty for the scene's next structure sync. Getters that depend on colliders or pose run
 * that sync first, whereas velocities are read straight from the body. Move requests are merely
 * recorded here as pending targets.
 */
#include "platform/physics/rigidbody.h"

#include <cmath>
#include <string>

#include "platform/base/log.h"
#include "platform/core/gizmos.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/physics/detail/bullet_math.h"
#include "platform/physics/detail/physics_scene.h"

namespace vtr {

using detail::FromBt;
using detail::PhysicsScene;
using detail::ToBt;

namespace {

bool IsFinite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Applies pending structure changes so that mass properties and poses are current.
void SyncStructure() {
    // With no current scene this does nothing, and callers read whatever state_ already holds.
    if (PhysicsScene* scene = PhysicsScene::Current()) scene->SyncStructure();
}

// A zero divisor gives 0 instead of infinity or NaN, for nodes flattened along an axis: (0, 0.6,
// 0.2) over a scale of (1, 2, 0) is (0, 0.3, 0).
Vector3 SafeDivide(const Vector3& a, const Vector3& b) {
    auto divide = [](float x, float y) { return y == 0.0f ? 0.0f : x / y; };
    return {divide(a.x, b.x), divide(a.y, b.y), divide(a.z, b.z)};
}

}  // namespace

// state_ is declared before the settings, so mass_ and the others are not yet initialised while
// BodyState's constructor runs; it may keep this reference but must not read them through it.
Rigidbody::Rigidbody() : state_(std::make_unique<detail::BodyState>(*this)) {}

// Runs before the members are destroyed, so state_ is still whole while the scene lets go of it.
// The scene may already be gone, hence the second test.
Rigidbody::~Rigidbody() {
    if (state_->registered) {
        if (PhysicsScene* scene = PhysicsScene::Current()) scene->Unregister(*this);
    }
}

// A visitor gets the fields themselves and can write them without passing the setters, which is
// why OnCreate checks the mass again and applies the settings.
void Rigidbody::Fields(FieldVisitor& f) {
    f("mass", mass_);
    f("drag", drag_);
    f("angularDrag", angularDrag_);
    f("useGravity", useGravity_);
    f("isKinematic", isKinematic_);
    f("freezeRotation", freezeRotation_);
}

void Rigidbody::OnCreate() {
    // The negated comparison also catches NaN, for which mass_ > 0 is false; isfinite adds
    // infinity.
    if (!(mass_ > 0.0f) || !std::isfinite(mass_)) {
        Log::Warning("Rigidbody on \"" + GetObject().Name() + "\": mass must be positive; using 1 kg");
        mass_ = 1.0f;
    }
    ApplySettings();
    if (PhysicsScene* scene = PhysicsScene::Current()) {
        scene->Register(*this);
    } else {
        Log::Warning("Rigidbody on \"" + GetObject().Name() +
                     "\" is not simulated: the engine has no physics module");
    }
}

void Rigidbody::ApplySettings() {
    // The mass properties do not depend on the world; the static helper is shared with rebuilds.
    PhysicsScene::ApplyMassProperties(*this);
}

void Rigidbody::SetMass(float kilograms) {
    // Unlike OnCreate, a bad value here leaves the previous mass in place.
    if (!(kilograms > 0.0f) || !std::isfinite(kilograms)) {
        Log::Warning("Rigidbody on \"" + GetObject().Name() + "\": mass " + std::to_string(kilograms) +
                     " refused; it must be positive");
        return;
    }
    mass_ = kilograms;
    ApplySettings();
}

void Rigidbody::SetDrag(float perSecond) {
    // A negative, NaN or infinite value becomes 0 rather than being refused. The number is just
    // stored; nothing is passed to Bullet here.
    drag_ = std::isfinite(perSecond) ? std::max(0.0f, perSecond) : 0.0f;
}
void Rigidbody::SetAngularDrag(float perSecond) {
    angularDrag_ = std::isfinite(perSecond) ? std::max(0.0f, perSecond) : 0.0f;
}

void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    PhysicsScene::ApplyGravitySetting(*this);
    // Bullet does not integrate a sleeping body, so one that fell asleep without gravity would
    // stay hanging if it were not woken.
    if (use) WakeUp();
}

void Rigidbody::SetKinematic(bool kinematic) {
    // An unchanged value must not cost a rebuild of the body's place in the world.
    if (kinematic == isKinematic_) return;
    isKinematic_ = kinematic;
    ApplySettings();
    // Bullet keeps kinematic bodies in other lists: the body re-enters the world at the next sync.
    state_->compoundDirty = true;
    if (PhysicsScene* scene = PhysicsScene::Current()) scene->MarkStructureDirty();
}

void Rigidbody::SetFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    ApplySettings();
}

Vector3 Rigidbody::CenterOfMass() const {
    SyncStructure();
    if (state_->comExplicit) return state_->explicitCom;
    // comOffset includes the node's scale, so it is divided out to give a local point: 0.6 at
    // scale 2 is 0.3. An explicit centre is stored local and returned as it was set.
    return SafeDivide(state_->comOffset, GetNode().LossyScale());
}

void Rigidbody::SetCenterOfMass(const Vector3& local) {
    if (!IsFinite(local)) return;
    state_->explicitCom = local;
    state_->comExplicit = true;
    state_->compoundDirty = true;
    if (PhysicsScene* scene = PhysicsScene::Current()) {
        scene->MarkStructureDirty();
        // Syncing at once, not at the next step, makes the new centre hold for forces applied
        // right after this call.
        scene->SyncStructure();
    }
}

void Rigidbody::ResetCenterOfMass() {
    state_->comExplicit = false;
    state_->compoundDirty = true;
    if (PhysicsScene* scene = PhysicsScene::Current()) {
        scene->MarkStructureDirty();
        scene->SyncStructure();
    }
}

Vector3 Rigidbody::WorldCenterOfMass() const {
    SyncStructure();
    // The pose sync changes the body, hence the const_cast in a const getter. Other methods call
    // this one just for that effect.
    if (PhysicsScene* scene = PhysicsScene::Current()) scene->SyncBodyPose(const_cast<Rigidbody&>(*this));
    return FromBt(state_->body->getCenterOfMassPosition());
}

Vector3 Rigidbody::InertiaTensor() const {
    SyncStructure();
    // The derived tensor is kept per kilogram, so it follows the mass: 0.4 is 0.8 kg·m² at 2 kg
    // and 2 at 5 kg. An explicit tensor stays as set when the mass changes.
    return state_->inertiaExplicit ? state_->explicitInertia : state_->derivedUnitInertia * mass_;
}

void Rigidbody::SetInertiaTensor(const Vector3& diagonal) {
    if (!IsFinite(diagonal) || !(diagonal.x > 0.0f) || !(diagonal.y > 0.0f) || !(diagonal.z > 0.0f)) {
        Log::Warning("Rigidbody on \"" + GetObject().Name() +
                     "\": inertia tensor refused; each element must be positive");
        return;
    }
    state_->explicitInertia = diagonal;
    state_->inertiaExplicit = true;
    ApplySettings();
}

void Rigidbody::ResetInertiaTensor() {
    state_->inertiaExplicit = false;
    // The sync comes first so that ApplySettings works from a derived tensor that matches the
    // current colliders.
    SyncStructure();
    ApplySettings();
}

Vector3 Rigidbody::DerivedInertiaTensor() const {
    SyncStructure();
    return state_->derivedUnitInertia * mass_;
}

Vector3 Rigidbody::Velocity() const {
    return FromBt(state_->body->getLinearVelocity());
}

void Rigidbody::SetVelocity(const Vector3& metresPerSecond) {
    if (!IsFinite(metresPerSecond) || isKinematic_) return;
    state_->body->setLinearVelocity(ToBt(metresPerSecond));
    // Setting zero does not wake a sleeping body, so code may clear velocities repeatedly without
    // keeping it awake.
    if (metresPerSecond != Vector3::zero) state_->body->activate(true);
}

Vector3 Rigidbody::AngularVelocity() const {
    return FromBt(state_->body->getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(const Vector3& radiansPerSecond) {
    if (!IsFinite(radiansPerSecond) || isKinematic_) return;
    // Bullet's setter does not apply the angular factor itself; without this product a locked axis
    // could be given spin.
    state_->body->setAngularVelocity(ToBt(radiansPerSecond) * state_->body->getAngularFactor());
    if (radiansPerSecond != Vector3::zero) state_->body->activate(true);
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    // Despite its name, Bullet's function takes an offset from the mass centre in world axes. With
    // v = (0, 0, 10), ω = (0, 2, 0) and offset (1, 0, 0) the result is (0, 0, 8).
    const btVector3 offset = ToBt(worldPoint) - ToBt(WorldCenterOfMass());
    return FromBt(state_->body->getVelocityInLocalPoint(offset));
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (isKinematic_ || !IsFinite(force)) return;
    btRigidBody& body = *state_->body;
    // Even a zero force wakes the body, unlike a zero velocity.
    body.activate(true);
    switch (mode) {
        case ForceMode::Force:
            body.applyCentralForce(ToBt(force));
            break;
        case ForceMode::Acceleration:
            // Bullet divides by the mass again, so multiplying here cancels it: 2 m/s² on 1200 kg
            // is applied as 2400 N.
            body.applyCentralForce(ToBt(force * mass_));
            break;
        case ForceMode::Impulse:
            body.applyCentralImpulse(ToBt(force));
            break;
        case ForceMode::VelocityChange:
            body.applyCentralImpulse(ToBt(force * mass_));
            break;
    }
}

void Rigidbody::AddRelativeForce(const Vector3& localForce, ForceMode mode) {
    WorldCenterOfMass();  // brings the pose up to date
    // The basis holds rotation without the node's scale, so the force keeps its length.
    AddForce(FromBt(state_->body->getWorldTransform().getBasis() * ToBt(localForce)), mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPosition, ForceMode mode) {
    if (isKinematic_ || !IsFinite(force) || !IsFinite(worldPosition)) return;
    // Bullet wants the lever arm from the mass centre: 100 N along y at offset (1, 0, 0) adds a
    // torque of 100 N·m about z.
    const btVector3 offset = ToBt(worldPosition) - ToBt(WorldCenterOfMass());
    btRigidBody& body = *state_->body;
    body.activate(true);
    switch (mode) {
        case ForceMode::Force:
            body.applyForce(ToBt(force), offset);
            break;
        case ForceMode::Acceleration:
            body.applyForce(ToBt(force * mass_), offset);
            break;
        case ForceMode::Impulse:
            body.applyImpulse(ToBt(force), offset);
            break;
        case ForceMode::VelocityChange:
            body.applyImpulse(ToBt(force * mass_), offset);
            break;
    }
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (isKinematic_ || !IsFinite(torque)) return;
    btRigidBody& body = *state_->body;
    body.activate(true);
    // Inertia in world axes: R · diag(I) · Rᵀ applied to a vector.
    auto timesInertia = [&body](const btVector3& v) {
        // Turns the vector into body axes, where inertia is diagonal, scales it per axis and turns
        // it back. With an unrotated body and inertia (1, 2, 3), (0, 4, 0) becomes (0, 8, 0).
        const btMatrix3x3& basis = body.getWorldTransform().getBasis();
        const btVector3 inertia = body.getLocalInertia();
        return basis * ((basis.transpose() * v) * inertia);
    };
    switch (mode) {
        case ForceMode::Force:
            body.applyTorque(ToBt(torque));
            break;
        case ForceMode::Acceleration:
            body.applyTorque(timesInertia(ToBt(torque)));
            break;
        case ForceMode::Impulse:
            body.applyTorqueImpulse(ToBt(torque));
            break;
        case ForceMode::VelocityChange:
            // The change is already an angular velocity, so inertia plays no part; the factor
            // keeps locked axes still.
            body.setAngularVelocity(body.getAngularVelocity() + ToBt(torque) * body.getAngularFactor());
            break;
    }
}

void Rigidbody::AddRelativeTorque(const Vector3& localTorque, ForceMode mode) {
    // Called for its pose sync; the result is dropped.
    WorldCenterOfMass();
    AddTorque(FromBt(state_->body->getWorldTransform().getBasis() * ToBt(localTorque)), mode);
}

void Rigidbody::Sleep() {
    if (isKinematic_) return;
    btRigidBody& body = *state_->body;
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    // The forced call sets the state even where Bullet's plain setter would refuse, as on a body
    // with deactivation disabled.
    body.forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (!isKinematic_) state_->body->activate(true);
}

bool Rigidbody::IsSleeping() const {
    // A body that Bullet merely wants to deactivate still counts as awake.
    return state_->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::MovePosition(const Vector3& worldPosition) {
    if (!IsFinite(worldPosition)) return;
    // A later call before the target is consumed replaces it. Position and rotation have separate
    // flags, so either can be requested alone.
    state_->movePosition = worldPosition;
    state_->movePositionPending = true;
}

void Rigidbody::MoveRotation(const Quaternion& worldRotation) {
    state_->moveRotation = Quaternion::Normalize(worldRotation);
    state_->moveRotationPending = true;
}

void Rigidbody::OnGizmos(Gizmos& gizmos) {
    const PhysicsScene* scene = PhysicsScene::Current();
    if (scene == nullptr || !state_->inWorld) return;
    gizmos.SetColor(Color::yellow);
    gizmos.DrawWireSphere(FromBt(state_->body->getCenterOfMassPosition()), 0.05f);
    const btRigidBody* own = state_->body.get();
    gizmos.SetColor(Color::red);
    scene->ForEachManifold([&](const btPersistentManifold& manifold) {
        // A manifold may list this body on either side, so both are compared.
        if (manifold.getBody0() != own && manifold.getBody1() != own) return;
        for (int i = 0; i < manifold.getNumContacts(); ++i) {
            const btManifoldPoint& point = manifold.getContactPoint(i);
            const Vector3 at = FromBt(point.getPositionWorldOnB());
            gizmos.DrawSphere(at, 0.03f);
            // The normal points from body B towards body A, whichever of them is this one; the
            // line is 0.3 m long.
            gizmos.DrawLine(at, at + FromBt(point.m_normalWorldOnB) * 0.3f);
        }
    });
}

VTR_COMPONENT(Rigidbody);

}  // namespace vtr
