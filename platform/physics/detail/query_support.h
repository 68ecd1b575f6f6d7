#pragma once
// Pieces shared by the physics layer's ray queries (physics_queries.cpp, ray_probe.cpp): the
// collider filter, the query segment, the closest-hit callback and the hit it makes. Only the
// physics layer's .cpp files include this header.

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "platform/physics/collider.h"
#include "platform/physics/detail/bullet_math.h"
#include "platform/physics/detail/physics_scene.h"
#include "platform/physics/physics.h"

namespace vtr::detail {

// Which colliders a query may report. Layers are read from the objects at query time, so a layer
// set a moment ago already counts.
struct QueryFilter {
    LayerMask mask;
    QueryTriggers triggers;

    bool Accepts(const Collider& collider) const {
        if (collider.IsTrigger() && triggers == QueryTriggers::Ignore) return false;
        return mask.Contains(collider.GetObject().Layer());
    }
    bool AcceptsObject(const btCollisionObject* object) const {
        switch (static_cast<ObjectKind>(object->getUserIndex())) {
            case ObjectKind::Static:
            case ObjectKind::BodyTrigger:
                return Accepts(*static_cast<const Collider*>(object->getUserPointer()));
            case ObjectKind::Body:
                for (const Collider* child :
                     static_cast<const BodyState*>(object->getUserPointer())->children) {
                    if (Accepts(*child)) return true;
                }
                return false;
            default:
                return false;
        }
    }
};

// A query segment: the origin, the unit direction and the length (0 when there is nothing to do).
struct Segment {
    btVector3 from;
    btVector3 to;
    float length = 0.0f;
};

inline Segment MakeSegment(const Vector3& origin, const Vector3& direction, float maxDistance) {
    Segment segment;
    const Vector3 unit = direction.Normalized();
    if (unit == Vector3::zero || !(maxDistance > 0.0f)) return segment;  // NaN distances fail too
    segment.length = std::min(maxDistance, Physics::kMaxQueryDistance);
    segment.from = ToBt(origin);
    segment.to = ToBt(origin + unit * segment.length);
    return segment;
}

inline PhysicsScene* ReadyScene() {
    PhysicsScene* scene = PhysicsScene::Current();
    if (scene == nullptr) return nullptr;
    scene->SyncStructure();
    return scene;
}

inline int ChildIndex(const btCollisionWorld::LocalShapeInfo* info) {
    return info != nullptr ? info->m_triangleIndex : -1;
}

inline btVector3 WorldNormal(const btVector3& normal, bool inWorldSpace, const btCollisionObject* object) {
    return inWorldSpace ? normal : object->getWorldTransform().getBasis() * normal;
}

inline RaycastHit MakeHit(const Segment& segment, float fraction, const btVector3& normal,
                          Collider* collider) {
    RaycastHit hit;
    hit.point = FromBt(segment.from.lerp(segment.to, fraction));
    hit.normal = FromBt(normal.normalized());
    hit.distance = fraction * segment.length;
    hit.collider = collider;
    hit.rigidbody = collider->AttachedRigidbody();
    return hit;
}

class ClosestRay : public btCollisionWorld::RayResultCallback {
public:
    explicit ClosestRay(QueryFilter filter) : filter_(filter) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter_.AcceptsObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        Collider* collider =
            PhysicsScene::ColliderOf(result.m_collisionObject, ChildIndex(result.m_localShapeInfo));
        if (collider == nullptr || !filter_.Accepts(*collider) ||
            result.m_hitFraction > m_closestHitFraction) {
            return m_closestHitFraction;
        }
        m_closestHitFraction = result.m_hitFraction;
        m_collisionObject = result.m_collisionObject;
        collider_ = collider;
        normal_ = WorldNormal(result.m_hitNormalLocal, normalInWorldSpace, result.m_collisionObject);
        return m_closestHitFraction;
    }
    Collider* collider_ = nullptr;
    btVector3 normal_;

private:
    QueryFilter filter_;
};

}  // namespace vtr::detail
