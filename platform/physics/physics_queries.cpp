// Physics:: queries and settings over the current scene's Bullet world.

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/base/log.h"
#include "platform/core/time.h"
#include "platform/physics/detail/bullet_math.h"
#include "platform/physics/detail/layer_matrix.h"
#include "platform/physics/detail/physics_scene.h"
#include "platform/physics/detail/query_support.h"
#include "platform/physics/physics.h"

namespace vtr {

using detail::ChildIndex;
using detail::ClosestRay;
using detail::FromBt;
using detail::MakeHit;
using detail::MakeSegment;
using detail::ObjectKind;
using detail::PhysicsScene;
using detail::QueryFilter;
using detail::ReadyScene;
using detail::Segment;
using detail::ToBt;
using detail::WorldNormal;

namespace {

// Collects the hits of RaycastAll straight into the caller's vector, which must outlive the
// callback. The vector has to start empty, because the search for duplicates looks at everything
// in it.
class AllRays : public btCollisionWorld::RayResultCallback {
public:
    AllRays(QueryFilter filter, const Segment& segment, std::vector<RaycastHit>& hits)
        : filter_(filter), segment_(segment), hits_(hits) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter_.AcceptsObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        Collider* collider =
            PhysicsScene::ColliderOf(result.m_collisionObject, ChildIndex(result.m_localShapeInfo));
        // AcceptsObject lets a rigid body through when one child passes, so the child actually hit
        // is checked again. With children on layers 3 and 8 and a mask of layer 3 alone, a hit on
        // the layer 8 child is dropped here.
        if (collider == nullptr || !filter_.Accepts(*collider)) return m_closestHitFraction;
        const RaycastHit hit = MakeHit(
            segment_, result.m_hitFraction,
            WorldNormal(result.m_hitNormalLocal, normalInWorldSpace, result.m_collisionObject), collider);
        // A mesh reports every triangle it crosses; keep each collider once, at its nearest point.
        auto same = std::find_if(hits_.begin(), hits_.end(),
                                 [collider](const RaycastHit& h) { return h.collider == collider; });
        // The order of arrival does not matter: triangles of one mesh crossed at 12 m and then at
        // 7 m leave the 7 m hit, and so does the reverse order.
        if (same == hits_.end()) {
            hits_.push_back(hit);
        } else if (hit.distance < same->distance) {
            *same = hit;
        }
        m_collisionObject = result.m_collisionObject;
        return m_closestHitFraction;  // stays 1: every hit along the whole ray is wanted
    }

private:
    QueryFilter filter_;
    Segment segment_;
    std::vector<RaycastHit>& hits_;
};

// Keeps the nearest hit of a sphere sweep. m_closestHitFraction starts at 1 and falls to the
// fraction of each accepted hit, which lets Bullet pass over what lies farther along. A hit at an
// equal fraction replaces the earlier one.
class ClosestSweep : public btCollisionWorld::ConvexResultCallback {
public:
    explicit ClosestSweep(QueryFilter filter) : filter_(filter) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter_.AcceptsObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        Collider* collider =
            PhysicsScene::ColliderOf(result.m_hitCollisionObject, ChildIndex(result.m_localShapeInfo));
        if (collider == nullptr || !filter_.Accepts(*collider) ||
            result.m_hitFraction > m_closestHitFraction) {
            return m_closestHitFraction;
        }
        m_closestHitFraction = result.m_hitFraction;
        collider_ = collider;
        point_ = result.m_hitPointLocal;  // Bullet gives it in world space despite the name
        normal_ = WorldNormal(result.m_hitNormalLocal, normalInWorldSpace, result.m_hitCollisionObject);
        return m_closestHitFraction;
    }
    // Null until a hit is accepted. point_ and normal_ are not initialised before that, so check
    // this first.
    Collider* collider_ = nullptr;
    btVector3 point_;
    btVector3 normal_;

private:
    QueryFilter filter_;
};

// Gathers the colliders that touch the probe sphere. One collider can yield several contact
// points, hence the search before each insert.
class Overlaps : public btCollisionWorld::ContactResultCallback {
public:
    Overlaps(QueryFilter filter, const btCollisionObject& probe, std::vector<Collider*>& results)
        : filter_(filter), probe_(probe), results_(results) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter_.AcceptsObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrapper0, int, int,
                             const btCollisionObjectWrapper* wrapper1, int, int) override {
        // Bullet also reports near misses with a positive distance.
        if (point.getDistance() > 0.0f) return 0;
        // Bullet may put the probe on either side of the pair, so the other side is found by
        // comparing addresses with the probe.
        const btCollisionObjectWrapper* other =
            wrapper0->getCollisionObject() == &probe_ ? wrapper1 : wrapper0;
        Collider* collider = PhysicsScene::ColliderOfWrapper(other);
        if (collider == nullptr || !filter_.Accepts(*collider)) return 0;
        if (std::find(results_.begin(), results_.end(), collider) == results_.end())
            results_.push_back(collider);
        return 0;
    }

private:
    QueryFilter filter_;
    const btCollisionObject& probe_;
    std::vector<Collider*>& results_;
};

// Layers 0 and 31 pass, -1 and 32 are refused. Callers test this before they touch the layer
// matrix, and OPERATION names the public call in the warning.
bool ValidLayer(int layer, const char* operation) {
    if (layer >= 0 && layer < 32) return true;
    Log::Warning(std::string(operation) + ": layer " + std::to_string(layer) + " is outside 0..31");
    return false;
}

}  // namespace

namespace Physics {

Vector3 Gravity() {
    return {0.0f, -9.81f, 0.0f};
}

float StepLength() {
    return Time::StepLength();
}

// This is the default mask argument of the ray queries, so it runs anew at each call that leaves
// the mask out.
LayerMask DefaultRaycastLayers() {
    return LayerMask{detail::LayerMatrix::DefaultRaycastLayers()};
}

std::optional<RaycastHit> Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                  LayerMask mask, QueryTriggers triggers) {
    const Segment segment = MakeSegment(origin, direction, maxDistance);
    // ReadyScene brings the world's structure up to date before the ray is cast, and gives null
    // when no physics module exists.
    PhysicsScene* scene = ReadyScene();
    // A length of 0 marks a segment whose end points were never set, so this test must come before
    // they are used.
    if (segment.length <= 0.0f || scene == nullptr) return std::nullopt;
    ClosestRay callback(QueryFilter{mask, triggers});
    scene->World().rayTest(segment.from, segment.to, callback);
    if (callback.collider_ == nullptr) return std::nullopt;
    // The fraction is relative to the capped segment: with a maximum distance of 50 m, a hit at
    // fraction 0.2 lies 10 m from the origin.
    return MakeHit(segment, callback.m_closestHitFraction, callback.normal_, callback.collider_);
}

std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance, LayerMask mask, QueryTriggers triggers) {
    return Raycast(ray.origin, ray.direction, maxDistance, mask, triggers);
}

void RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                std::vector<RaycastHit>& hits, LayerMask mask, QueryTriggers triggers) {
    // Cleared before the early return, so a query that cannot run leaves an empty list and not the
    // hits of the last call.
    hits.clear();
    const Segment segment = MakeSegment(origin, direction, maxDistance);
    PhysicsScene* scene = ReadyScene();
    if (segment.length <= 0.0f || scene == nullptr) return;
    AllRays callback(QueryFilter{mask, triggers}, segment, hits);
    scene->World().rayTest(segment.from, segment.to, callback);
}

std::optional<RaycastHit> SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                                     float maxDistance, LayerMask mask, QueryTriggers triggers) {
    // Written as a negation so that a NaN radius also falls back to the ray.
    if (!(radius > 0.0f)) return Raycast(origin, direction, maxDistance, mask, triggers);
    const Segment segment = MakeSegment(origin, direction, maxDistance);
    PhysicsScene* scene = ReadyScene();
    if (segment.length <= 0.0f || scene == nullptr) return std::nullopt;
    btSphereShape sphere(radius);
    ClosestSweep callback(QueryFilter{mask, triggers});
    // Both ends share the identity rotation, so the sweep is a pure translation of the sphere's
    // centre.
    const btTransform from(btQuaternion::getIdentity(), segment.from);
    const btTransform to(btQuaternion::getIdentity(), segment.to);
    scene->World().convexSweepTest(&sphere, from, to, callback);
    if (callback.collider_ == nullptr) return std::nullopt;
    RaycastHit hit = MakeHit(segment, callback.m_closestHitFraction, callback.normal_, callback.collider_);
    // MakeHit gives the centre's position at impact, so the contact point replaces it. A sphere of
    // radius 0.5 dropped from height 5 over 10 m onto ground at height 0 stops at fraction 0.45:
    // the distance is 4.5, and the point is at height 0 instead of 0.5.
    hit.point = FromBt(callback.point_);
    return hit;
}

void OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& results, LayerMask mask,
                   QueryTriggers triggers) {
    results.clear();
    PhysicsScene* scene = ReadyScene();
    // A zero, negative or NaN radius finds nothing; unlike SphereCast there is no fallback.
    if (!(radius > 0.0f) || scene == nullptr) return;
    btSphereShape sphere(radius);
    // The probe lives on the stack and is never added to the world; contactTest needs just its
    // shape and transform. The shape is declared first because the probe points to it.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    Overlaps callback(QueryFilter{mask, triggers}, probe, results);
    scene->World().contactTest(&probe, callback);
}

void IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (!ValidLayer(layerA, "IgnoreLayerCollision") || !ValidLayer(layerB, "IgnoreLayerCollision")) return;
    // The matrix stores whether two layers collide, the opposite of IGNORE, hence the negation
    // here and in GetIgnoreLayerCollision.
    detail::LayerMatrix::Set(layerA, layerB, !ignore);
}

bool GetIgnoreLayerCollision(int layerA, int layerB) {
    // An invalid layer reads as not ignored, so false alone does not show that both layers were
    // valid.
    if (!ValidLayer(layerA, "GetIgnoreLayerCollision") || !ValidLayer(layerB, "GetIgnoreLayerCollision"))
        return false;
    return !detail::LayerMatrix::Collide(layerA, layerB);
}

}  // namespace Physics
}  // namespace vtr
