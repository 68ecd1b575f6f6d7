#include "platform/physics/detail/ground_pair_skip.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include "platform/physics/collider.h"
#include "platform/physics/detail/bullet_math.h"
#include "platform/physics/detail/height_field_bounds.h"
#include "platform/physics/detail/physics_scene.h"
#include "platform/physics/terrain_collider.h"

namespace vtr::detail {
namespace {

// True when the pair's algorithm exists and none of its manifolds holds a point: a contact kept
// from before must go on through Bullet's narrow phase, which ends or refreshes it.
bool KeepsNoContact(const btBroadphasePair& pair) {
    if (pair.m_algorithm == nullptr) return false;
    thread_local btManifoldArray manifolds;  // keeps its capacity
    manifolds.resize(0);
    pair.m_algorithm->getAllContactManifolds(manifolds);
    for (int i = 0; i < manifolds.size(); ++i) {
        if (manifolds[i]->getNumContacts() > 0) return false;
    }
    return true;
}

// Every sample of the cells under the box lies below the box. A car rides on its wheels half a
// metre above the terrain under the road.
bool ClearOfHeightField(const btCollisionObject& field, const btVector3& boxMin, const btVector3& boxMax) {
    constexpr int kMostSamples = 64;
    const btTransform& pose = field.getWorldTransform();
    if (!(pose.getBasis() == btMatrix3x3::getIdentity())) return false;
    const auto* terrain =
        dynamic_cast<const TerrainCollider*>(static_cast<const Collider*>(field.getUserPointer()));
    if (terrain == nullptr || terrain->GetTerrainData() == nullptr) return false;
    const btVector3 localMin = boxMin - pose.getOrigin();
    const btVector3 localMax = boxMax - pose.getOrigin();
    return HeightFieldBelow(*static_cast<const btHeightfieldTerrainShape*>(field.getCollisionShape()),
                            terrain->GetTerrainData()->HeightResolution(), localMin, localMax, localMin.y(),
                            kMostSamples);
}

// Notices whether any triangle the mesh's tree hands out meets the box.
class AnyTriangleInBox : public btTriangleCallback {
public:
    AnyTriangleInBox(const btVector3& min, const btVector3& max) : min_(min), max_(max) {}
    void processTriangle(btVector3* triangle, int, int) override {
        if (!found && TestTriangleAgainstAabb2(triangle, min_, max_)) found = true;
    }
    bool found = false;

private:
    btVector3 min_;
    btVector3 max_;
};

// No triangle of the mesh meets the box, taken into the mesh's frame and widened by the mesh's
// margin: Bullet's own search (the moving shape's box in that frame, widened by the same margin,
// which lies inside this one) would find none either.
bool ClearOfTriangleMesh(const btCollisionObject& mesh, const btVector3& boxMin, const btVector3& boxMax) {
    const auto& shape = *static_cast<const btBvhTriangleMeshShape*>(mesh.getCollisionShape());
    btVector3 localMin;
    btVector3 localMax;
    LocalBox(mesh.getWorldTransform().inverse(), boxMin, boxMax, localMin, localMax);
    const btVector3 margin(shape.getMargin(), shape.getMargin(), shape.getMargin());
    localMin -= margin;
    localMax += margin;
    AnyTriangleInBox search(localMin, localMax);
    shape.processAllTriangles(&search, localMin, localMax);
    return !search.found;
}

bool ClearOfGround(const btCollisionObject& ground, const btVector3& boxMin, const btVector3& boxMax) {
    return ground.getCollisionShape()->getShapeType() == TERRAIN_SHAPE_PROXYTYPE
               ? ClearOfHeightField(ground, boxMin, boxMax)
               : ClearOfTriangleMesh(ground, boxMin, boxMax);
}

bool Inside(const GroundClearBoxes::Entry& entry, const btVector3& min, const btVector3& max) {
    return entry.min.x() <= min.x() && entry.min.y() <= min.y() && entry.min.z() <= min.z() &&
           max.x() <= entry.max.x() && max.y() <= entry.max.y() && max.z() <= entry.max.z();
}

// A body's clear box reaches this many steps ahead along its motion, plus a margin on every side
// (m): a car at racing speed then searches each piece of ground about once in that many steps. The
// margin is small, since a car's body rides a few tenths of a metre above the road.
constexpr float kLeadSteps = 25.0f;
constexpr float kClearMargin = 0.05f;

}  // namespace

bool GroundPairFindsNothing(const btBroadphasePair& pair, float step) {
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    auto isGround = [](const btCollisionObject* object) {
        const int type = object->getCollisionShape()->getShapeType();
        return static_cast<ObjectKind>(object->getUserIndex()) == ObjectKind::Static &&
               (type == TERRAIN_SHAPE_PROXYTYPE || type == TRIANGLE_MESH_SHAPE_PROXYTYPE);
    };
    const bool groundIsA = isGround(a);
    const btCollisionObject* ground = groundIsA ? a : b;
    if (!groundIsA && !isGround(b)) return false;
    if (!KeepsNoContact(pair)) return false;
    const btBroadphaseProxy& other = groundIsA ? *pair.m_pProxy1 : *pair.m_pProxy0;
    const auto* mover = static_cast<const btCollisionObject*>(other.m_clientObject);
    if (static_cast<ObjectKind>(mover->getUserIndex()) != ObjectKind::Body)
        return ClearOfGround(*ground, other.m_aabbMin, other.m_aabbMax);

    // The clear box only saves a search: it lies around the broadphase box, so a ground clear of
    // it is clear of the broadphase box too.
    GroundClearBoxes& boxes = static_cast<BodyState*>(mover->getUserPointer())->groundClear;
    const uint64_t version = PhysicsScene::StaticVersion();
    GroundClearBoxes::Entry* entry = nullptr;
    for (GroundClearBoxes::Entry& candidate : boxes.entries) {
        if (candidate.ground == ground) entry = &candidate;
    }
    if (entry != nullptr && entry->staticVersion == version &&
        Inside(*entry, other.m_aabbMin, other.m_aabbMax))
        return true;

    const btVector3 lead = btRigidBody::upcast(mover)->getLinearVelocity() * (step * kLeadSteps);
    const btVector3 margin(kClearMargin, kClearMargin, kClearMargin);
    btVector3 min = other.m_aabbMin - margin;
    btVector3 max = other.m_aabbMax + margin;
    min.setMin(other.m_aabbMin + lead - margin);
    max.setMax(other.m_aabbMax + lead + margin);
    if (ClearOfGround(*ground, min, max)) {
        if (entry == nullptr) {
            entry = &boxes.entries[boxes.next];
            boxes.next = static_cast<uint32_t>((boxes.next + 1) % boxes.entries.size());
        }
        *entry = {ground, min, max, version};
        return true;
    }
    return ClearOfGround(*ground, other.m_aabbMin, other.m_aabbMax);
}

}  // namespace vtr::detail
