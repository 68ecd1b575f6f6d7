#include "platform/physics/detail/fast_body_sweep.h"

#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <LinearMath/btTransformUtil.h>

#include <algorithm>

#include "platform/physics/detail/layer_matrix.h"
#include "platform/physics/detail/physics_scene.h"

namespace vtr::detail {
namespace {

// A body is swept when it would move more than this share of its half thickness towards the
// ground (world down) in a step: a car 0.72 m tall above 9 m/s downwards, which a race meets only
// in a fall or a jump.
constexpr float kSweepAbove = 0.5f;

// Static solids (not triggers, not other bodies) that the body's layers collide with, met while
// moving towards them.
class GroundHit : public btCollisionWorld::ClosestConvexResultCallback {
public:
    GroundHit(const btVector3& from, const btVector3& to, uint32_t layers)
        : ClosestConvexResultCallback(from, to), motion_(to - from), layers_(layers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object->getUserIndex() != static_cast<int>(ObjectKind::Static)) return false;
        if ((object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0) return false;
        return LayerMatrix::AnyCollide(layers_, static_cast<uint32_t>(object->getUserIndex2()));
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        const btVector3 normal =
            normalInWorldSpace
                ? result.m_hitNormalLocal
                : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        // A surface met from behind, or one the motion leaves, does not stop the body.
        if (normal.dot(motion_) >= 0.0f) return 1.0f;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }

private:
    btVector3 motion_;
    uint32_t layers_;
};

}  // namespace

void FastBodySweep::Sweep(btCollisionWorld& world, const btAlignedObjectArray<btRigidBody*>& bodies,
                          float dt) {
    stopped_.clear();
    for (int i = 0; i < bodies.size(); ++i) {
        btRigidBody* body = bodies[i];
        if (body->isStaticOrKinematicObject() || !body->isActive() ||
            (body->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0)
            continue;
        const float down = -body->getLinearVelocity().y() * dt;
        if (down <= 0.0f) continue;
        btVector3 low, high;
        body->getCollisionShape()->getAabb(btTransform::getIdentity(), low, high);
        const btVector3 half = (high - low) * 0.5f;
        const float thickness = std::min({half.x(), half.y(), half.z()});
        if (!(thickness > 0.0f) || down <= kSweepAbove * thickness) continue;

        // A sphere of the body's half thickness centred at the height of its lowest point (a
        // tumbling car meets the ground with a corner first) moves as the body's box centre does.
        // Where it meets a surface the body stops its half thickness above it, its speed into it
        // gone, and settles onto it as from a short drop (0.36 m for a car, 2.7 m/s): stopped with
        // its body touching the road, a car would have its wheels' rays starting below the road
        // and sit on its belly.
        const btTransform& start = body->getWorldTransform();
        btTransform end;
        body->predictIntegratedTransform(dt, end);
        const btVector3 centre = (low + high) * 0.5f;  // of the shape's box, in the body's frame
        btVector3 lowest, highest;
        body->getCollisionShape()->getAabb(start, lowest, highest);
        btVector3 from = start * centre;
        from.setY(lowest.y());
        const btVector3 to = from + (end * centre - start * centre);
        btSphereShape sphere(thickness);
        GroundHit hit(from, to, static_cast<uint32_t>(body->getUserIndex2()));
        world.convexSweepTest(&sphere, btTransform(btMatrix3x3::getIdentity(), from),
                              btTransform(btMatrix3x3::getIdentity(), to), hit, 0.0f);
        if (hit.hasHit())
            stopped_.push_back(
                {body, start, static_cast<float>(hit.m_closestHitFraction), hit.m_hitNormalWorld});
    }
}

void FastBodySweep::Stop(float dt) {
    for (const Stopped& stop : stopped_) {
        btTransform pose;
        btTransformUtil::integrateTransform(stop.start, stop.body->getLinearVelocity(),
                                            stop.body->getAngularVelocity(), dt * stop.share, pose);
        stop.body->proceedToTransform(pose);
        // The hit is inelastic: what the body had of speed into the surface is gone.
        const btVector3 velocity = stop.body->getLinearVelocity();
        const float into = velocity.dot(stop.normal);
        if (into < 0.0f) stop.body->setLinearVelocity(velocity - stop.normal * into);
    }
}

}  // namespace vtr::detail
