/*
 * Keeps one collider's trigger flag and material, and tells the current physics scene when they
 * change. The setters do no physics work themselves: MarkShapeChanged raises a flag on the state
 * shared with the scene, and the scene rebuilds from it before the next step. OnCreate registers
 * the collider and the destructor takes it out again. OnGizmos draws from the shape that was last
 * built, so it shows what the simulation uses and not edits still waiting.
 */
#include "platform/physics/collider.h"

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

Collider::Collider() : state_(std::make_unique<detail::ColliderState>()) {}

Collider::~Collider() {
    // The scene clears this flag when it is destroyed itself, so a collider that outlives its
    // scene does not try to leave a later one.
    if (state_->registered) {
        if (PhysicsScene* scene = PhysicsScene::Current()) scene->Unregister(*this);
    }
}

void Collider::Fields(FieldVisitor& f) {
    f("isTrigger", isTrigger_);
    f("material", material_);
}

void Collider::OnCreate() {
    if (PhysicsScene* scene = PhysicsScene::Current()) {
        scene->Register(*this);
    } else {
        Log::Warning("Collider on \"" + GetObject().Name() +
                     "\" takes no part: the engine has no physics module");
    }
}

void Collider::SetTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    // The trigger flag decides whether the collider is a compound child or an object of its own,
    // so the scene has to resolve it again.
    MarkShapeChanged();
}

void Collider::SetMaterial(const PhysicMaterial& material) {
    // No flag is raised: friction and bounciness are read from here whenever Bullet adds a contact
    // point.
    material_ = material;
}

Rigidbody* Collider::AttachedRigidbody() const {
    return state_->body;
}

void Collider::MarkShapeChanged() {
    state_->shapeDirty = true;
    if (PhysicsScene* scene = PhysicsScene::Current()) scene->MarkStructureDirty();
}

void Collider::OnGizmos(Gizmos& gizmos) {
    const detail::ColliderState& state = *state_;
    // The shape pointer is dereferenced below, so a collider whose build gave no shape must leave
    // here.
    if (!state.shapeValid || !state.participating) return;
    gizmos.SetColor(isTrigger_ ? Color::cyan : Color::green);
    const Node& node = GetNode();
    const Quaternion rotation = node.Rotation();
    const Vector3 center = node.Position() + rotation * state.build.offset;
    const btCollisionShape& shape = *state.build.shape;
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const Vector3 half = FromBt(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin());
            Vector3 corners[8];
            // Bits 0, 1 and 2 of i pick the sign of x, y and z: i = 5 (binary 101) is the corner
            // +x, -y, +z.
            for (int i = 0; i < 8; ++i) {
                const Vector3 local{(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                                    (i & 4) ? half.z : -half.z};
                corners[i] = center + rotation * local;
            }
            for (int i = 0; i < 8; ++i) {
                // Corners whose numbers differ in one bit share an edge. Drawing only from the end
                // with the bit clear gives the 12 edges once each; corner 0 goes to 1, 2 and 4.
                for (int bit = 1; bit < 8; bit <<= 1) {
                    if ((i & bit) == 0) gizmos.DrawLine(corners[i], corners[i | bit]);
                }
            }
            break;
        }
        case SPHERE_SHAPE_PROXYTYPE:
            gizmos.DrawWireSphere(center, static_cast<const btSphereShape&>(shape).getRadius());
            break;
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            Vector3 axis = Vector3::zero;
            Vector3 side = Vector3::zero;
            if (capsule.getUpAxis() == 0) {
                axis = Vector3::right;
                side = Vector3::up;
            } else if (capsule.getUpAxis() == 1) {
                axis = Vector3::up;
                side = Vector3::right;
            } else {
                axis = Vector3::forward;
                side = Vector3::up;
            }
            const float radius = capsule.getRadius();
            // Bullet's half height leaves out the caps, so these are the cap centres: half height
            // 0.5 and radius 0.5 draw a capsule 2 long.
            const Vector3 top = center + rotation * (axis * capsule.getHalfHeight());
            const Vector3 bottom = center - rotation * (axis * capsule.getHalfHeight());
            gizmos.DrawWireSphere(top, radius);
            gizmos.DrawWireSphere(bottom, radius);
            const Vector3 other = Vector3::Cross(axis, side);
            for (const Vector3& offset : {side, -side, other, -other}) {
                const Vector3 d = rotation * (offset * radius);
                gizmos.DrawLine(top + d, bottom + d);
            }
            break;
        }
        default: {
            // Meshes and height fields: their world bounds.
            btVector3 min, max;
            shape.getAabb(detail::MakeTransform(center, rotation), min, max);
            gizmos.DrawWireCube(FromBt((min + max) * 0.5f), FromBt(max - min));
            break;
        }
    }
}

}  // namespace vtr
