#include "platform/physics/detail/physics_scene.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>

#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/physics/collider.h"
#include "platform/physics/detail/bullet_math.h"
#include "platform/physics/detail/fast_body_sweep.h"
#include "platform/physics/detail/ground_pair_skip.h"
#include "platform/physics/detail/layer_matrix.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

namespace vtr::detail {
namespace {

// The scene whose stepSimulation is running; Bullet's contact hooks are process-wide.
PhysicsScene* g_steppingScene = nullptr;
// Grows when a collider's own object enters or leaves a world and when a collider is resolved,
// even if nothing visible came of it. One counter serves all scenes.
uint64_t g_staticVersion = 1;

// Bodies slower than this (m/s, rad/s) for two seconds fall asleep.
constexpr float kSleepLinearSpeed = 0.1f;
constexpr float kSleepAngularSpeed = 0.1f;

// What Bullet's islands leave on an object that cannot move: no island, no companion, no hit.
void MarkOutsideIslands(btCollisionObject& object) {
    object.setIslandTag(-1);
    object.setCompanionId(-2);
    object.setHitFraction(1.0f);
}

bool IsOurs(const btCollisionObject* object) {
    // Bullet starts an object's user index at -1, so only objects that were given an ObjectKind
    // above zero pass.
    return object->getUserIndex() > 0;
}
bool IsTriggerObject(const btCollisionObject* object) {
    return (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}
ObjectKind KindOf(const btCollisionObject* object) {
    return static_cast<ObjectKind>(object->getUserIndex());
}
uint32_t LayerBitsOf(const btCollisionObject* object) {
    // Holds a set of layers: one bit for a collider's own object, the union of the children's
    // layers for a body. Layer 31 makes the stored int negative, and the cast brings the same bits
    // back.
    return static_cast<uint32_t>(object->getUserIndex2());
}

// FNV-1a over the chain of nodes from NODE up to STOP (exclusive) or the root: their identities
// and pose versions. It changes when code moves, re-parents or rescales anything on the chain.
uint64_t ChainSignature(const Node& node, const Node* stop, bool& reachedStop) {
    uint64_t hash = 1469598103934665603ull;
    auto mix = [&hash](uint64_t value) {
        hash ^= value;
        hash *= 1099511628211ull;
    };
    reachedStop = false;
    // The identity of STOP goes into the hash but its pose version does not. A collider measured
    // up to its body therefore keeps its signature while the body moves, and changes it when a
    // node between the two does. With a null STOP the walk covers the whole chain to the root.
    for (const Node* n = &node; n != nullptr; n = n->Parent()) {
        if (n == stop) {
            reachedStop = true;
            mix(reinterpret_cast<uintptr_t>(stop));
            return hash;
        }
        mix(reinterpret_cast<uintptr_t>(n));
        mix(n->PoseVersion());
    }
    return hash;
}

uint64_t ChainSignature(const Node& node, const Node* stop) {
    bool reached = false;
    return ChainSignature(node, stop, reached);
}

btVector3 VelocityAt(const btCollisionObject* object, const btVector3& point) {
    if (KindOf(object) != ObjectKind::Body) return btVector3(0, 0, 0);
    const btRigidBody* body = btRigidBody::upcast(object);
    // Gives the linear velocity plus the spin's share at that point. Bullet wants the offset from
    // the centre of mass in world axes, hence the subtraction. Static objects and triggers count
    // as standing still.
    return body->getVelocityInLocalPoint(point - body->getCenterOfMassPosition());
}

// Broadphase filter: layer switches plus the pairs that can never matter.
class PairFilter : public btOverlapFilterCallback {
public:
    // Bullet asks this when two boxes begin to overlap and then keeps the pair. A later change of
    // layer, flags or children has no effect on existing pairs until refreshBroadphaseProxy drops
    // them and the question is asked again.
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
        const auto* a = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
        if (!IsOurs(a) || !IsOurs(b)) return false;
        const bool dynamicA = KindOf(a) == ObjectKind::Body && !a->isStaticOrKinematicObject();
        const bool dynamicB = KindOf(b) == ObjectKind::Body && !b->isStaticOrKinematicObject();
        const bool triggerA = IsTriggerObject(a);
        const bool triggerB = IsTriggerObject(b);
        // Nothing moves in a pair of static or kinematic solids, and static pairs never change.
        if (!dynamicA && !dynamicB && !triggerA && !triggerB) return false;
        // This also drops a static trigger against a static solid, which the test above lets
        // through because one side is a trigger.
        if (a->isStaticObject() && b->isStaticObject()) return false;
        // A trigger riding on a body never reports its own body.
        if (PhysicsScene::BodyOf(a) != nullptr && PhysicsScene::BodyOf(a) == PhysicsScene::BodyOf(b))
            return false;
        // For a body the bits are a union, so a pass here means that some child may collide.
        // Children on layers 3 and 5 give 0x28, and ChildShapesMayCollide then sorts out the
        // single children.
        return LayerMatrix::AnyCollide(LayerBitsOf(a), LayerBitsOf(b));
    }
};

// Compound children carry their collider's layer; other shapes (triangles, compounds) pass.
bool ChildShapesMayCollide(const btCollisionShape* shape0, const btCollisionShape* shape1) {
    if (shape0->getUserPointer() == nullptr || shape1->getUserPointer() == nullptr) return true;
    return LayerMatrix::Collide(shape0->getUserIndex(), shape1->getUserIndex());
}

// True when WRAPPER is one triangle of a height field.
bool IsTerrainTriangle(const btCollisionObjectWrapper* wrapper) {
    // The wrapper's shape is the one triangle under test, while the object's own shape is the
    // whole height field. A triangle of a mesh collider fails the second half of the test.
    return wrapper->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE &&
           wrapper->getCollisionObject()->getCollisionShape()->getShapeType() == TERRAIN_SHAPE_PROXYTYPE;
}

// A height field is ground: solid below its surface. Bullet treats its triangles as thin sheets:
// a body more than halfway through one in a step (a car falling at 44 m/s moves 0.9 m a step)
// is pushed on down, and a body sliding across the cells is caught on the triangles' edges with
// slanted normals that throw it into the air. So every contact with a triangle pushes along the
// triangle's upward normal instead: as deep as the body's lowest point lies below the triangle
// when that point is over it, else as deep as the contact's own point; and a body that Bullet
// would push down is lifted through its middle, so that one contact point at a corner does not
// just turn it.
void KeepAboveTerrain(btManifoldPoint& point, const btCollisionObjectWrapper* terrain,
                      const btCollisionObjectWrapper* other, bool terrainIsA) {
    const auto& triangle = *static_cast<const btTriangleShape*>(terrain->getCollisionShape());
    const btTransform& pose = terrain->getWorldTransform();
    const btVector3& v0 = triangle.m_vertices1[0];
    const btVector3& v1 = triangle.m_vertices1[1];
    const btVector3& v2 = triangle.m_vertices1[2];
    btVector3 localUp = (v1 - v0).cross(v2 - v0);
    // The sign of the cross product depends on the order of the vertices, so the normal is flipped
    // to point towards the terrain's own +y.
    if (localUp.y() < 0.0f) localUp = -localUp;
    // The negated comparison also catches a triangle with no area, whose normal has length zero
    // and could not be normalized.
    if (!(localUp.y() > 1e-6f * localUp.length())) return;  // a vertical sliver: keep Bullet's
    localUp.normalize();
    const btVector3 up = pose.getBasis() * localUp;
    const btVector3 planePoint = pose * v0;
    // Bullet's normal points from B to A. It is turned here so that it points away from the
    // terrain whichever side the terrain is on.
    const btVector3 normalOnTerrain = terrainIsA ? -point.m_normalWorldOnB : point.m_normalWorldOnB;
    const bool pushedDown = normalOnTerrain.dot(up) < 0.0f;

    btVector3 onOther = terrainIsA ? point.m_positionWorldOnB : point.m_positionWorldOnA;
    if (other->getCollisionShape()->isConvex()) {
        const auto& convex = *static_cast<const btConvexShape*>(other->getCollisionShape());
        const btTransform& otherPose = other->getWorldTransform();
        // The transpose of a rotation is its inverse, so it turns the world direction into the
        // shape's own axes, where Bullet looks up the farthest point.
        const btVector3 lowest =
            otherPose * convex.localGetSupportingVertex(otherPose.getBasis().transpose() * -up);
        if (pushedDown) {
            const btVector3& centre = otherPose.getOrigin();
            // Keeps the depth of the lowest point but places it in line with the shape's origin. A
            // sphere of radius 0.5 whose centre is 0.2 below the plane gets a point 0.5 further
            // down, so the depth becomes -0.7.
            onOther = centre + up * (lowest - centre).dot(up);
        } else {
            // Inside the triangle's footprint (seen from above) the plane is the surface.
            const btVector3 local = pose.invXform(lowest);
            auto side = [&local](const btVector3& a, const btVector3& b) {
                return (b.x() - a.x()) * (local.z() - a.z()) - (b.z() - a.z()) * (local.x() - a.x());
            };
            const float s0 = side(v0, v1);
            const float s1 = side(v1, v2);
            const float s2 = side(v2, v0);
            // Equal signs on all three edges mean the point is inside, whichever way the triangle
            // is wound. Zero passes too, so a point on an edge shared by two triangles counts for
            // both.
            if ((s0 >= 0.0f && s1 >= 0.0f && s2 >= 0.0f) || (s0 <= 0.0f && s1 <= 0.0f && s2 <= 0.0f))
                onOther = lowest;
        }
    }
    const float depth = (onOther - planePoint).dot(up);  // negative below the surface
    const btVector3 onTerrain = onOther - up * depth;
    point.m_distance1 = depth;
    point.m_normalWorldOnB = terrainIsA ? -up : up;  // from B towards A
    point.m_positionWorldOnA = terrainIsA ? onTerrain : onOther;
    point.m_positionWorldOnB = terrainIsA ? onOther : onTerrain;
    // Bullet recomputes a kept contact's world points from its local ones using the poses of the
    // whole objects, not of a compound's child. The local points must match the new world points,
    // or the next refresh would bring the old contact back.
    const btTransform& poseA = (terrainIsA ? terrain : other)->getCollisionObject()->getWorldTransform();
    const btTransform& poseB = (terrainIsA ? other : terrain)->getCollisionObject()->getWorldTransform();
    point.m_localPointA = poseA.invXform(point.m_positionWorldOnA);
    point.m_localPointB = poseB.invXform(point.m_positionWorldOnB);
}

// Terrain contacts are set upright first. Contacts use the mean friction and the mean bounciness
// of the two colliders.
bool CombineMaterials(btManifoldPoint& point, const btCollisionObjectWrapper* wrapper0, int, int,
                      const btCollisionObjectWrapper* wrapper1, int, int) {
    if (IsTerrainTriangle(wrapper0)) {
        KeepAboveTerrain(point, wrapper0, wrapper1, true);
    } else if (IsTerrainTriangle(wrapper1)) {
        KeepAboveTerrain(point, wrapper1, wrapper0, false);
    }
    const Collider* a = PhysicsScene::ColliderOfWrapper(wrapper0);
    const Collider* b = PhysicsScene::ColliderOfWrapper(wrapper1);
    // Without both colliders the friction and restitution that Bullet combined stay in place. The
    // terrain correction above has been applied by then in either case.
    if (a == nullptr || b == nullptr) return true;
    // Friction 0.4 against 0.8 gives 0.6.
    point.m_combinedFriction = 0.5f * (a->Material().friction + b->Material().friction);
    point.m_combinedRestitution = 0.5f * (a->Material().bounciness + b->Material().bounciness);
    return true;
}

void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    if (GroundPairFindsNothing(pair, info.m_timeStep)) return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

void ContactStarted(btPersistentManifold* const& manifold) {
    // Bullet calls this when a manifold gets its first point. The pointer is null outside
    // stepSimulation, so contacts found at other times are ignored.
    if (g_steppingScene != nullptr) g_steppingScene->OnContactStarted(manifold);
}

void InstallBulletHooks() {
    // These are global pointers that get the same values each time, so building a second world
    // changes nothing for the first.
    gContactStartedCallback = &ContactStarted;
    gContactAddedCallback = &CombineMaterials;
    gCompoundChildShapePairCallback = &ChildShapesMayCollide;
    gCompoundCompoundChildShapePairCallback = &ChildShapesMayCollide;
}

// Bullet's islands number the objects that can move and walk every object of the world twice a
// step to do it, the track's hundreds of static colliders included, which take no part. These
// islands walk only the objects that can move, in the world's order, and do to each what Bullet
// does; the static ones keep the marks Bullet gives them, set once when they enter the world.
class MovingIslands : public btSimulationIslandManager {
public:
    explicit MovingIslands(PhysicsScene& scene) : scene_(scene) {}
    void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override {
        int index = 0;
        for (btCollisionObject* object : scene_.MovingObjects()) {
            if (!object->isStaticOrKinematicObject()) object->setIslandTag(index++);
            object->setCompanionId(-1);
            object->setHitFraction(1.0f);
        }
        initUnionFind(index);
        findUnions(dispatcher, world);
    }
    void storeIslandActivationState(btCollisionWorld*) override {
        int index = 0;
        for (btCollisionObject* object : scene_.MovingObjects()) {
            if (object->isStaticOrKinematicObject()) {
                MarkOutsideIslands(*object);
                continue;
            }
            object->setIslandTag(getUnionFind().find(index));
            getUnionFind().getElement(index).m_sz = object->getWorldArrayIndex();
            object->setCompanionId(-1);
            ++index;
        }
    }

private:
    PhysicsScene& scene_;
};

// Bullet's box update walks every object in the world and passes the sleeping static ones by; a
// track has hundreds of them. This world updates only the objects that can move, in the same order.
// Bodies falling faster than their thickness allows stop at the ground (Bullet's own swept
// motion leaves compound shapes, every body here, alone).
class SceneWorld : public btDiscreteDynamicsWorld {
public:
    SceneWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
               btCollisionConfiguration* configuration, PhysicsScene& scene)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration), scene_(scene) {
        // The world owns its island manager and frees it as it allocated it.
        m_islandManager->~btSimulationIslandManager();
        btAlignedFree(m_islandManager);
        m_islandManager = new (btAlignedAlloc(sizeof(MovingIslands), 16)) MovingIslands(scene);
    }
    void updateAabbs() override { scene_.UpdateMovingAabbs(); }
    // Bullet walks every object of the world for the kinematic bodies among them; only the bodies
    // can be, and they are fewer than the track's static colliders by far.
    void saveKinematicState(btScalar dt) override {
        for (btCollisionObject* object : scene_.BodiesInWorld()) {
            btRigidBody* body = btRigidBody::upcast(object);
            if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
                body->saveKinematicState(dt);
        }
    }
    void integrateTransforms(btScalar dt) override {
        sweep_.Sweep(*this, m_nonStaticRigidBodies, dt);
        btDiscreteDynamicsWorld::integrateTransforms(dt);
        sweep_.Stop(dt);
    }

private:
    PhysicsScene& scene_;
    FastBodySweep sweep_;
};

template <class T>
void EraseValue(std::vector<T*>& items, const T* value) {
    // The order of the remaining items is kept, which the lists sorted by serial rely on.
    items.erase(std::remove(items.begin(), items.end(), value), items.end());
}

}  // namespace

// ---- BodyState

BodyState::BodyState(Rigidbody& ownerBody)
    : owner(&ownerBody), compound(std::make_unique<btCompoundShape>(false)) {
    // The mass and inertia are placeholders until RebuildBody applies the real ones. The null
    // argument means there is no motion state, so poses are read from the body itself and written
    // to the nodes by WriteBackPoses.
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, compound.get(), btVector3(0.1f, 0.1f, 0.1f));
    info.m_linearSleepingThreshold = kSleepLinearSpeed;
    info.m_angularSleepingThreshold = kSleepAngularSpeed;
    body = std::make_unique<btRigidBody>(info);
    body->setUserIndex(static_cast<int>(ObjectKind::Body));
    body->setUserIndex2(0);
    // The pointer is a BodyState for this kind of object and a Collider for the other two. Code
    // that reads it has to look at the kind before it casts.
    body->setUserPointer(this);
    body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
}

BodyState::~BodyState() = default;

// ---- PhysicsScene: identity lookups

const BodyState* PhysicsScene::BodyOf(const btCollisionObject* object) {
    switch (KindOf(object)) {
        case ObjectKind::Body:
            return static_cast<const BodyState*>(object->getUserPointer());
        case ObjectKind::BodyTrigger: {
            const auto* collider = static_cast<const Collider*>(object->getUserPointer());
            // A trigger that rides on a body answers with that body's state, which lets the pair
            // filter see that the two belong together.
            return collider->state_->body != nullptr ? collider->state_->body->state_.get() : nullptr;
        }
        default:
            return nullptr;
    }
}

Collider* PhysicsScene::ColliderOf(const btCollisionObject* object, int childIndex) {
    switch (KindOf(object)) {
        case ObjectKind::Static:
        case ObjectKind::BodyTrigger:
            return static_cast<Collider*>(object->getUserPointer());
        case ObjectKind::Body: {
            const auto* state = static_cast<const BodyState*>(object->getUserPointer());
            // The index is Bullet's child number, so the children list must keep the same order as
            // the compound's own list. DetachFromCompound and RebuildBody both see to that.
            if (childIndex >= 0 && childIndex < static_cast<int>(state->children.size())) {
                return state->children[static_cast<size_t>(childIndex)];
            }
            // Without a usable index a single child is still a clear answer; with several children
            // there is none, and callers get null.
            return state->children.size() == 1 ? state->children.front() : nullptr;
        }
        default:
            return nullptr;
    }
}

Collider* PhysicsScene::ColliderOfWrapper(const btCollisionObjectWrapper* wrapper) {
    // Goes from the innermost shape outwards. A compound child carries its collider directly,
    // while a triangle has no owner and finds it on the mesh or height field around it.
    for (const btCollisionObjectWrapper* w = wrapper; w != nullptr; w = w->m_parent) {
        if (void* owner = w->getCollisionShape()->getUserPointer()) return static_cast<Collider*>(owner);
    }
    return ColliderOf(wrapper->getCollisionObject(), wrapper->m_index);
}

// ---- PhysicsScene: life

PhysicsScene::PhysicsScene() {
    // Room for a busy step, so that a new peak of contacts does not allocate in a race.
    constexpr size_t kEvents = 256;
    pairs_.reserve(kEvents);
    current_.reserve(kEvents);
    enters_.reserve(kEvents);
    exits_.reserve(kEvents);
    collisions_.reserve(kEvents);
    contacts_.reserve(kEvents * 2 * MANIFOLD_CACHE_SIZE);  // both views of every point
}

PhysicsScene::~PhysicsScene() {
    // Bodies and colliders are not owned here and may live longer. Clearing their flags stops a
    // Collider's destructor from unregistering again.
    for (Rigidbody* body : bodies_) {
        RemoveBodyFromWorld(*body->state_);
        body->state_->registered = false;
    }
    for (Collider* collider : colliders_) {
        RemoveObjectFromWorld(*collider->state_);
        collider->state_->registered = false;
    }
    // The world uses the solver, broadphase, dispatcher and configuration, so it goes first and
    // the rest follow in reverse order of creation.
    world_.reset();
    solver_.reset();
    broadphase_.reset();
    dispatcher_.reset();
    configuration_.reset();
}

void PhysicsScene::EnsureWorld() {
    if (world_ != nullptr) return;
    InstallBulletHooks();
    // Bullet's default pools hold 4096 contact manifolds and 4096 pair algorithms (4.4 MB); a
    // 16-car race keeps about 60 pairs with a manifold each. Beyond a pool Bullet takes the heap.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = 512;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
    configuration_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
    dispatcher_ = std::make_unique<btCollisionDispatcher>(configuration_.get());
    dispatcher_->setNearCallback(&NearCallback);
    auto broadphase = std::make_unique<btDbvtBroadphase>();
    // The moving boxes meet the static tree once a step, when the pairs are gathered, instead of
    // at each of a step's two box updates (inside the step, and after it for the queries).
    broadphase->m_deferedcollide = true;
    broadphase_ = std::move(broadphase);
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<SceneWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                          configuration_.get(), *this);
    world_->setGravity(ToBt(Physics::Gravity()));
    // Static objects keep their boxes; the sync updates the ones code moves.
    world_->setForceUpdateAllAabbs(false);
    if (filter_ == nullptr) filter_ = std::make_unique<PairFilter>();
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    matrixVersion_ = LayerMatrix::Version();
    for (Collider* collider : colliders_) collider->state_->resolveDirty = true;
    for (Rigidbody* body : bodies_) body->state_->compoundDirty = true;
    structureDirty_ = true;
}

btDiscreteDynamicsWorld& PhysicsScene::World() {
    EnsureWorld();
    return *world_;
}

void PhysicsScene::DropWorld() {
    if (world_ == nullptr) return;
    for (Rigidbody* body : bodies_) {
        RemoveBodyFromWorld(*body->state_);
        body->state_->compoundDirty = true;
    }
    for (Collider* collider : colliders_) {
        RemoveObjectFromWorld(*collider->state_);
        collider->state_->resolveDirty = true;
    }
    // No exit is sent for these pairs. Triggers that still touch after the world is rebuilt are
    // reported as new entries.
    pairs_.clear();
    world_.reset();
    solver_.reset();
    broadphase_.reset();
    dispatcher_.reset();
    configuration_.reset();
    structureDirty_ = true;
}

// ---- Registration

void PhysicsScene::Register(Collider& collider) {
    ColliderState& state = *collider.state_;
    if (state.registered) return;
    state.registered = true;
    state.owner = &collider.GetObject();
    state.ownerNode = &collider.GetNode();
    state.serial = nextSerial_++;
    state.layer = collider.GetObject().Layer();
    state.participating = collider.Enabled() && collider.GetObject().ActiveInHierarchy();
    state.resolveDirty = true;
    colliders_.push_back(&collider);  // serials grow, so the list stays sorted
    SetWatching(collider, true);
    polledChanged_ = true;
    structureDirty_ = true;
}

void PhysicsScene::Unregister(Collider& collider) {
    ColliderState& state = *collider.state_;
    if (!state.registered) return;
    DropPairsOf(collider);
    DetachFromCompound(collider);
    RemoveObjectFromWorld(state);
    if (state.body != nullptr) {
        EraseValue(state.body->state_->attached, &collider);
        state.body->state_->compoundDirty = true;
        state.body = nullptr;
    }
    EraseValue(colliders_, &collider);
    SetWatching(collider, false);
    polledChanged_ = true;
    state.registered = false;
    structureDirty_ = true;
}

void PhysicsScene::Register(Rigidbody& body) {
    BodyState& state = *body.state_;
    if (state.registered) return;
    state.registered = true;
    state.participating = body.GetObject().ActiveInHierarchy();
    state.compoundDirty = true;
    bodies_.push_back(&body);
    // A new body may adopt colliders that were static until now.
    for (Collider* collider : colliders_) collider->state_->resolveDirty = true;
    structureDirty_ = true;
}

void PhysicsScene::Unregister(Rigidbody& body) {
    BodyState& state = *body.state_;
    if (!state.registered) return;
    RemoveBodyFromWorld(state);
    for (Collider* collider : state.attached) {
        ColliderState& cs = *collider->state_;
        RemoveObjectFromWorld(cs);
        cs.body = nullptr;
        cs.compoundOwner = nullptr;
        cs.resolveDirty = true;
    }
    while (state.compound->getNumChildShapes() > 0) {
        state.compound->removeChildShapeByIndex(state.compound->getNumChildShapes() - 1);
    }
    // A collider that stopped taking part (its object switched off) has left `attached` but may
    // still be a child of the compound: it must not keep pointing at this body either.
    for (Collider* child : state.children) child->state_->compoundOwner = nullptr;
    state.attached.clear();
    state.children.clear();
    EraseValue(bodies_, &body);
    state.registered = false;
    structureDirty_ = true;
}

// ---- World membership

void PhysicsScene::AddBodyToWorld(BodyState& state, bool kinematic) {
    if (state.inWorld) return;
    // Bullet's group and mask let everything through because PairFilter makes the decision.
    world_->addRigidBody(state.body.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    bodiesInWorld_.push_back(state.body.get());
    movingChanged_ = true;
    state.inWorld = true;
    // Remembered so that RebuildBody notices a later switch between kinematic and dynamic and adds
    // the body anew.
    state.inWorldAsKinematic = kinematic;
}

void PhysicsScene::RemoveBodyFromWorld(BodyState& state) {
    if (!state.inWorld) return;
    if (world_ != nullptr) world_->removeRigidBody(state.body.get());
    EraseValue(bodiesInWorld_, static_cast<btCollisionObject*>(state.body.get()));
    // The cached list in UpdateMovingAabbs holds raw pointers and must be made again before it is
    // next walked.
    movingChanged_ = true;
    state.inWorld = false;
}

uint64_t PhysicsScene::StaticVersion() {
    return g_staticVersion;
}

void PhysicsScene::AddObjectToWorld(ColliderState& state) {
    if (state.objectInWorld) return;
    ++g_staticVersion;
    world_->addCollisionObject(state.object.get(), btBroadphaseProxy::AllFilter,
                               btBroadphaseProxy::AllFilter);
    MarkOutsideIslands(*state.object);
    state.objectInWorld = true;
    movingChanged_ = true;
}

void PhysicsScene::RemoveObjectFromWorld(ColliderState& state) {
    if (!state.objectInWorld) return;
    ++g_staticVersion;
    if (world_ != nullptr) world_->removeCollisionObject(state.object.get());
    state.objectInWorld = false;
    movingChanged_ = true;  // the world's last object takes the removed one's place
}

void PhysicsScene::DetachFromCompound(Collider& collider) {
    ColliderState& state = *collider.state_;
    if (state.compoundOwner == nullptr) return;
    BodyState& body = *state.compoundOwner->state_;
    // btCompoundShape removes a child by swapping the last one into its place; mirror that.
    for (size_t i = 0; i < body.children.size(); ++i) {
        // With children A, B, C, D, removing B leaves A, D, C on both sides.
        if (body.children[i] != &collider) continue;
        body.compound->removeChildShapeByIndex(static_cast<int>(i));
        body.children[i] = body.children.back();
        body.children.pop_back();
        break;
    }
    // Drop the pair algorithms that were built for the old child set.
    if (body.inWorld && world_ != nullptr) world_->refreshBroadphaseProxy(body.body.get());
    body.compoundDirty = true;
    state.compoundOwner = nullptr;
    structureDirty_ = true;
}

// ---- Poses

btTransform PhysicsScene::NodePose(const Node& node) {
    return MakeTransform(node.Position(), node.Rotation());
}

btTransform PhysicsScene::BodyPoseFromNode(const BodyState& state, const btTransform& nodePose) const {
    // Bullet places a body at its centre of mass, while the node's origin can be elsewhere. For an
    // unrotated node at (10, 0, 0) with an offset of (0, 0.5, 0) the body sits at (10, 0.5, 0).
    return nodePose * btTransform(btQuaternion::getIdentity(), ToBt(state.comOffset));
}

btTransform PhysicsScene::NodePoseFromBody(const BodyState& state) {
    // The inverse of BodyPoseFromNode: it steps back by the offset along the body's axes, and the
    // rotation is the same for both.
    return state.body->getWorldTransform() * btTransform(btQuaternion::getIdentity(), -ToBt(state.comOffset));
}

void PhysicsScene::SyncBodyPose(Rigidbody& body) {
    BodyState& state = *body.state_;
    if (!state.inWorld) return;
    // A differing signature means that code moved the node, or something above it, since the pose
    // was last taken over.
    if (ChainSignature(body.GetNode(), nullptr) != state.chainSignature) Teleport(body);
}

void PhysicsScene::Teleport(Rigidbody& body) {
    BodyState& state = *body.state_;
    const btTransform pose = BodyPoseFromNode(state, NodePose(body.GetNode()));
    // Both the pose and the interpolation pose: a kinematic body must not sweep from the old place.
    state.body->setCenterOfMassTransform(pose);
    // A sleeping body would otherwise hang at its new place without falling.
    if (!body.IsKinematic()) state.body->activate(true);
    // Queries made before the next step need the box at the new place.
    if (state.inWorld) world_->updateSingleAabb(state.body.get());
    // Recorded last, so that Poll does not take the same move for a new one.
    state.chainSignature = ChainSignature(body.GetNode(), nullptr);
}

// ---- Mass and gravity

void PhysicsScene::ApplyMassProperties(Rigidbody& rigidbody) {
    BodyState& state = *rigidbody.state_;
    btRigidBody& body = *state.body;
    if (rigidbody.IsKinematic()) {
        body.setMassProps(0.0f, btVector3(0, 0, 0));
        // setMassProps marks a massless body static; a kinematic body is not.
        body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                               btCollisionObject::CF_KINEMATIC_OBJECT);
        // Kinematic bodies are kept awake so that they go on taking part in contacts while they
        // stand still.
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // An explicit inertia is used as it is and does not scale with the mass. A derived one is
        // per kilogram: 0.1 at 1000 kg becomes 100.
        const Vector3 inertia =
            state.inertiaExplicit ? state.explicitInertia : state.derivedUnitInertia * rigidbody.Mass();
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setMassProps(rigidbody.Mass(), ToBt(inertia));
        // Left over from a kinematic phase, this state would keep the body from ever sleeping. It
        // has to be forced because Bullet's setActivationState refuses to leave it.
        if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
    }
    body.updateInertiaTensor();
    const float angular = rigidbody.FreezeRotation() ? 0.0f : 1.0f;
    body.setAngularFactor(angular);
    // The zero factor stops new spin from being added but does not remove what the body already
    // has.
    if (rigidbody.FreezeRotation()) body.setAngularVelocity(btVector3(0, 0, 0));
    ApplyGravitySetting(rigidbody);
}

void PhysicsScene::ApplyGravitySetting(Rigidbody& rigidbody) {
    btRigidBody& body = *rigidbody.state_->body;
    if (rigidbody.UseGravity()) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(ToBt(Physics::Gravity()));
    } else {
        // Without the flag, adding the body to a world would write the world's gravity over the
        // zero set below.
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
}

// ---- Change detection

void PhysicsScene::SetColliderLayer(Collider& collider, int layer) {
    ColliderState& state = *collider.state_;
    state.layer = layer;
    // The layer is kept in three places: on the shape for tests between children, on the
    // collider's own object, and in the union of its body. All three have to agree for filtering
    // to work. Shifting by the layer needs a value from 0 to 31.
    if (state.build.shape != nullptr) state.build.shape->setUserIndex(layer);
    if (state.object != nullptr) {
        state.object->setUserIndex2(static_cast<int>(1u << layer));
        if (state.objectInWorld) world_->refreshBroadphaseProxy(state.object.get());
    }
    if (state.compoundOwner != nullptr) {
        BodyState& body = *state.compoundOwner->state_;
        uint32_t bits = 0;
        // The union is built afresh because another child may still use the old layer. Two
        // children on layer 3 give 0x08; moving one of them to layer 5 gives 0x28.
        for (const Collider* child : body.children) bits |= 1u << child->state_->layer;
        body.layerBits = bits;
        body.body->setUserIndex2(static_cast<int>(bits));
        if (body.inWorld) {
            world_->refreshBroadphaseProxy(body.body.get());
            // The body may have been resting on something it no longer collides with, and asleep
            // it would not notice.
            body.body->activate(true);
        }
    }
}

void PhysicsScene::RefreshAllProxies() {
    btCollisionObjectArray& objects = world_->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        // Taking each object's proxy out and in again sends its pairs through PairFilter with the
        // new switches.
        world_->refreshBroadphaseProxy(objects[i]);
        if (KindOf(objects[i]) == ObjectKind::Body && !objects[i]->isStaticOrKinematicObject()) {
            // Bodies that lost their support through the new switches have to wake up to fall.
            objects[i]->activate(true);
        }
    }
}

void PhysicsScene::Poll() {
    if (LayerMatrix::Version() != matrixVersion_) {
        matrixVersion_ = LayerMatrix::Version();
        RefreshAllProxies();
    }
    for (Rigidbody* body : bodies_) {
        BodyState& state = *body->state_;
        const bool participating = body->GetObject().ActiveInHierarchy() && !body->IsDestroyed();
        if (participating != state.participating) {
            state.participating = participating;
            state.compoundDirty = true;
            structureDirty_ = true;
            continue;
        }
        if (state.inWorld && ChainSignature(body->GetNode(), nullptr) != state.chainSignature)
            Teleport(*body);
    }
    const uint64_t watched = Node::WatchedChanges();
    if (watched != watchedChangesSeen_) {
        watchedChangesSeen_ = watched;
        for (Collider* collider : colliders_) PollCollider(*collider);
        return;
    }
    if (polledChanged_) {
        polledChanged_ = false;
        polledEachStep_.clear();
        for (Collider* collider : colliders_) {
            if (!collider->state_->watching || collider->HasChangingShapeSource())
                polledEachStep_.push_back(collider);
        }
    }
    for (Collider* collider : polledEachStep_) PollCollider(*collider);
}

void PhysicsScene::PollCollider(Collider& collider) {
    ColliderState& state = *collider.state_;
    const Object& object = *state.owner;
    const bool participating = collider.Enabled() && object.ActiveInHierarchy() && !collider.IsDestroyed();
    if (participating != state.participating) {
        state.participating = participating;
        state.resolveDirty = true;
    }
    if (participating) {
        if (object.Layer() != state.layer) SetColliderLayer(collider, object.Layer());
        // The chain is walked only when something on it may have changed.
        const uint64_t worldVersion = state.ownerNode->WorldVersion();
        if (worldVersion != state.worldVersion) {
            state.worldVersion = worldVersion;
            const Node* stop = state.body != nullptr ? &state.body->GetNode() : nullptr;
            bool reached = false;
            const uint64_t signature = ChainSignature(*state.ownerNode, stop, reached);
            if ((stop != nullptr && !reached) || signature != state.chainSignature) state.resolveDirty = true;
        }
        if (collider.ShapeSourceChanged()) state.shapeDirty = true;
    }
    if (state.resolveDirty || state.shapeDirty) structureDirty_ = true;
}

void PhysicsScene::SetWatching(Collider& collider, bool watching) {
    ColliderState& state = *collider.state_;
    if (state.watching == watching) return;
    state.watching = watching;
    Node& node = collider.GetNode();
    if (watching) {
        node.AddWatcher();
    } else {
        node.RemoveWatcher();
    }
    polledChanged_ = true;
}

// ---- Structure

void PhysicsScene::SyncStructure() {
    // Resolving a collider may register its body, which asks every collider to resolve again.
    for (int pass = 0; pass < 4 && structureDirty_; ++pass) {
        // Cleared before the work so that whatever the work dirties raises it again and gets
        // another pass. What is left after the fourth pass keeps the flag set for the next call.
        structureDirty_ = false;
        EnsureWorld();
        // Colliders go first because resolving them marks their bodies dirty, and the second loop
        // then rebuilds those in the same pass.
        for (size_t i = 0; i < colliders_.size(); ++i) {
            ColliderState& state = *colliders_[i]->state_;
            if (state.resolveDirty || state.shapeDirty) ResolveCollider(*colliders_[i]);
        }
        for (size_t i = 0; i < bodies_.size(); ++i) {
            if (bodies_[i]->state_->compoundDirty) RebuildBody(*bodies_[i]);
        }
    }
}

void PhysicsScene::ResolveCollider(Collider& collider) {
    ColliderState& state = *collider.state_;
    state.resolveDirty = false;
    ++g_staticVersion;

    // A collider under a rigid body moves with it every step, so it is polled every step rather
    // than watched; so is one switched off under a body, which takes part again where it stands.
    Rigidbody* above = collider.GetObject().GetComponentInParent<Rigidbody>();
    SetWatching(collider, above == nullptr);
    Rigidbody* body = nullptr;
    if (state.participating) {
        body = above;
        if (body != nullptr && !body->state_->registered) Register(*body);
    }
    if (body != state.body) {
        if (state.body != nullptr) {
            EraseValue(state.body->state_->attached, &collider);
            state.body->state_->compoundDirty = true;
        }
        state.body = body;
        if (body != nullptr) {
            auto& attached = body->state_->attached;
            const auto at = std::lower_bound(
                attached.begin(), attached.end(), &collider,
                [](const Collider* a, const Collider* b) { return a->state_->serial < b->state_->serial; });
            attached.insert(at, &collider);
        }
    }
    // Its pose within the body, its shape or its trigger flag may have changed.
    if (state.body != nullptr) state.body->state_->compoundDirty = true;

    const Node& node = collider.GetNode();
    const Vector3 scale = node.LossyScale();
    if (state.shapeDirty || scale != state.builtScale) {
        DetachFromCompound(collider);
        RemoveObjectFromWorld(state);
        state.build = ShapeBuild{};
        state.build.scale = scale;
        collider.BuildShape(state.build);
        state.builtScale = scale;
        state.shapeDirty = false;
        state.shapeValid = state.build.shape != nullptr;
        if (state.shapeValid) {
            state.build.shape->setUserPointer(&collider);
            state.build.shape->setUserIndex(state.layer);
        }
        if (state.object != nullptr) state.object->setCollisionShape(state.build.shape.get());
    }

    const Node* stop = state.body != nullptr ? &state.body->GetNode() : nullptr;
    state.chainSignature = ChainSignature(node, stop);

    const bool ownObject = state.participating && state.shapeValid &&
                           (state.body == nullptr || (collider.IsTrigger() && state.build.movable));
    if (state.participating && state.shapeValid && state.body != nullptr && !state.build.movable &&
        !state.warnedImmovable) {
        state.warnedImmovable = true;
        Log::Warning("The triangle-mesh or terrain collider on \"" + collider.GetObject().Name() +
                     "\" sits under a rigid body; such shapes cannot move, so it is left out");
    }
    if (!ownObject) {
        RemoveObjectFromWorld(state);
        return;
    }

    if (state.object == nullptr) {
        state.object = std::make_unique<btCollisionObject>();
        state.object->setUserPointer(&collider);
        state.object->setCollisionShape(state.build.shape.get());
    }
    btCollisionObject& object = *state.object;
    const int kind = static_cast<int>(state.body != nullptr ? ObjectKind::BodyTrigger : ObjectKind::Static);
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (collider.IsTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    flags |=
        state.body != nullptr ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (state.objectInWorld && (object.getCollisionFlags() != flags || object.getUserIndex() != kind)) {
        RemoveObjectFromWorld(state);
    }
    object.setCollisionFlags(flags);
    object.setUserIndex(kind);
    object.setUserIndex2(static_cast<int>(1u << state.layer));

    const btTransform shapePose =
        NodePose(node) * btTransform(btQuaternion::getIdentity(), ToBt(state.build.offset));
    if (state.body != nullptr) {
        state.localInBody = NodePose(state.body->GetNode()).inverse() * shapePose;
        object.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // Static objects sleep so that sleeping bodies resting on them are left alone.
        object.forceActivationState(ISLAND_SLEEPING);
    }
    object.setWorldTransform(shapePose);
    if (state.objectInWorld) {
        world_->updateSingleAabb(&object);
    } else {
        AddObjectToWorld(state);
    }
}

void PhysicsScene::RebuildBody(Rigidbody& rigidbody) {
    BodyState& state = *rigidbody.state_;
    // A body that takes no part leaves the world but keeps its attached list, so it can be built
    // again when it comes back.
    state.compoundDirty = false;
    if (!state.participating || !state.registered) {
        RemoveBodyFromWorld(state);
        return;
    }
    const Node& node = rigidbody.GetNode();
    const btTransform nodePose = NodePose(node);
    // Node poses carry no scale, so positions in this frame are already in world metres along the
    // node's axes.
    const btTransform toNode = nodePose.inverse();
    // Read before the body is moved below; the velocity correction needs the distance between the
    // old centre and the new one.
    const btVector3 oldCom = state.body->getCenterOfMassPosition();

    // All children are taken out, not just changed ones, because a shift of the mass centre
    // changes the place of every child in the compound.
    while (state.compound->getNumChildShapes() > 0) {
        state.compound->removeChildShapeByIndex(state.compound->getNumChildShapes() - 1);
    }
    for (Collider* child : state.children) child->state_->compoundOwner = nullptr;
    state.children.clear();

    // Rebuilds are rare (spawns, edits), so these scratch lists may allocate.
    std::vector<MassPart> parts;
    std::vector<btTransform> poses;
    uint32_t layers = 0;
    for (Collider* collider : state.attached) {
        const ColliderState& cs = *collider->state_;
        // Triggers must not push anything or add mass, and immovable shapes cannot be part of a
        // moving body.
        if (!cs.participating || !cs.shapeValid || !cs.build.movable || collider->IsTrigger()) continue;
        const btTransform pose = toNode * NodePose(collider->GetNode()) *
                                 btTransform(btQuaternion::getIdentity(), ToBt(cs.build.offset));
        parts.push_back(
            {cs.build.volume, cs.build.unitInertia, FromBt(pose.getOrigin()), FromBt(pose.getRotation())});
        poses.push_back(pose);
        state.children.push_back(collider);
        layers |= 1u << cs.layer;
    }
    const MassProperties mass = CombineMassParts(parts);
    state.derivedUnitInertia = mass.unitInertia;
    // An explicit centre is given in the node's unscaled units: (0, -0.5, 0) under a scale of 2
    // becomes (0, -1, 0). The derived centroid already includes the scale.
    state.comOffset =
        state.comExplicit ? Vector3::Scale(node.LossyScale(), state.explicitCom) : mass.centroid;

    const btTransform fromCom(btQuaternion::getIdentity(), -ToBt(state.comOffset));
    for (size_t i = 0; i < state.children.size(); ++i) {
        // The compound's origin is the centre of mass. With an offset of (0, 1, 0), a child at (0,
        // 3, 0) in the node's frame goes in at (0, 2, 0).
        state.compound->addChildShape(fromCom * poses[i], state.children[i]->state_->build.shape.get());
        state.children[i]->state_->compoundOwner = &rigidbody;
    }
    // Adding a child only lets Bullet's local box grow and removing one does not shrink it, so it
    // would still cover shapes that are gone.
    state.compound->recalculateLocalAabb();
    state.layerBits = layers;
    state.body->setUserIndex2(static_cast<int>(layers));
    state.body->setCollisionShape(state.compound.get());

    // The node stays where it is; the centre of mass keeps the velocity of its new point.
    const btVector3 angular = state.body->getAngularVelocity();
    state.body->setCenterOfMassTransform(BodyPoseFromNode(state, nodePose));
    if (state.inWorld) {
        const btVector3 shift = state.body->getCenterOfMassPosition() - oldCom;
        // A spinning body moves differently at its new centre: a spin of 2 rad/s about z and a
        // shift of 1 m along x add 2 m/s along y.
        state.body->setLinearVelocity(state.body->getLinearVelocity() + angular.cross(shift));
    }
    ApplyMassProperties(rigidbody);

    // Taken out here so that the branch below adds the body again in its new role.
    if (state.inWorld && state.inWorldAsKinematic != rigidbody.IsKinematic()) RemoveBodyFromWorld(state);
    if (state.inWorld) {
        // Drops the pairs and the collision algorithms that were made for the former children.
        world_->refreshBroadphaseProxy(state.body.get());
        world_->updateSingleAabb(state.body.get());
    } else {
        AddBodyToWorld(state, rigidbody.IsKinematic());
    }
    state.chainSignature = ChainSignature(node, nullptr);
}

// ---- Step

void PhysicsScene::PrepareStep(float dt) {
    for (Rigidbody* rigidbody : bodies_) {
        BodyState& state = *rigidbody->state_;
        if (!state.inWorld) continue;
        btRigidBody& body = *state.body;
        if (state.movePositionPending || state.moveRotationPending) {
            const Node& node = rigidbody->GetNode();
            const Vector3 position = state.movePositionPending ? state.movePosition : node.Position();
            const Quaternion rotation = state.moveRotationPending ? state.moveRotation : node.Rotation();
            const btTransform pose = BodyPoseFromNode(state, MakeTransform(position, rotation));
            if (rigidbody->IsKinematic()) {
                body.setWorldTransform(pose);  // Bullet derives the sweep velocity from the old pose
            } else {
                body.setCenterOfMassTransform(pose);
                body.activate(true);
            }
            state.movePositionPending = false;
            state.moveRotationPending = false;
            state.movedThisStep = true;
        }
        // Bullet damps by (1 − d)^dt per step; choose d so that this equals max(0, 1 − drag·dt).
        if (state.dampedStep != dt || state.dampedDrag != rigidbody->Drag() ||
            state.dampedAngularDrag != rigidbody->AngularDrag()) {
            auto coefficient = [dt](float drag) {
                const double keep = std::max(0.0, 1.0 - static_cast<double>(drag) * dt);
                return static_cast<float>(1.0 - std::pow(keep, 1.0 / dt));
            };
            body.setDamping(coefficient(rigidbody->Drag()), coefficient(rigidbody->AngularDrag()));
            state.dampedStep = dt;
            state.dampedDrag = rigidbody->Drag();
            state.dampedAngularDrag = rigidbody->AngularDrag();
        }
    }
    // Triggers riding on bodies take the body's pose of the end of the last step.
    RefreshMovingLists();
    for (Collider* collider : ridingTriggers_) {
        ColliderState& state = *collider->state_;
        if (!state.objectInWorld || state.body == nullptr) continue;
        state.object->setWorldTransform(NodePoseFromBody(*state.body->state_) * state.localInBody);
    }
}

void PhysicsScene::Step(float dt) {
    EnsureWorld();
    Poll();
    SyncStructure();
    // A zero, negative or NaN step still brings the world up to date with the nodes but simulates
    // nothing. PrepareStep divides by dt and depends on this return.
    if (!(dt > 0.0f)) return;
    PrepareStep(dt);

    // Emptied before the simulation because OnContactStarted fills the list while it runs.
    collisions_.clear();
    contacts_.clear();
    g_steppingScene = this;
    stepping_ = true;
    // Zero substeps tells Bullet to make a single step of exactly dt, without storing left-over
    // time or interpolating poses.
    world_->stepSimulation(dt, 0, dt);
    stepping_ = false;
    g_steppingScene = nullptr;
    // Queries between steps must see the boxes of where bodies are now, not where they started.
    world_->updateAabbs();

    // Poses are written before any event goes out, so callbacks find the nodes where the step left
    // them.
    WriteBackPoses();
    CollectTriggerPairs();
    BuildCollisionEvents();
    // Bodies outside the world keep no forces either.
    for (Rigidbody* body : bodies_) {
        if (!body->state_->inWorld) body->state_->body->clearForces();
    }
    DispatchEvents();
}

void PhysicsScene::RefreshMovingLists() {
    if (!movingChanged_) return;
    movingChanged_ = false;
    moving_.clear();
    ridingTriggers_.clear();
    for (btCollisionObject* body : bodiesInWorld_) moving_.push_back(body);
    for (Collider* collider : colliders_) {
        const ColliderState& state = *collider->state_;
        if (!state.objectInWorld || state.body == nullptr) continue;
        moving_.push_back(state.object.get());
        ridingTriggers_.push_back(collider);
    }
    std::sort(moving_.begin(), moving_.end(), [](const btCollisionObject* a, const btCollisionObject* b) {
        return a->getWorldArrayIndex() < b->getWorldArrayIndex();
    });
}

void PhysicsScene::UpdateMovingAabbs() {
    RefreshMovingLists();
    // What btCollisionWorld::updateAabbs does, in its order (the broadphase tree depends on it),
    // without walking the static objects: they sleep (ResolveCollider puts them to sleep, and
    // Bullet never wakes a static object), so it would pass them by.
    for (btCollisionObject* object : moving_) {
        if (object->isActive()) world_->updateSingleAabb(object);
    }
}

void PhysicsScene::WriteBackPoses() {
    for (Rigidbody* rigidbody : bodies_) {
        BodyState& state = *rigidbody->state_;
        if (!state.inWorld) continue;
        // A dynamic body has moved only if it is awake. A kinematic one moves by request, and
        // without a request its node already holds the right pose.
        const bool moved = rigidbody->IsKinematic() ? state.movedThisStep : state.body->isActive();
        state.movedThisStep = false;
        if (!moved) continue;
        const btTransform pose = NodePoseFromBody(state);
        rigidbody->GetNode().SetWorldPoseFromSimulation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
    }
}

void PhysicsScene::OnContactStarted(btPersistentManifold* manifold) {
    if (!stepping_ || manifold->getNumContacts() == 0) return;
    const btCollisionObject* a = manifold->getBody0();
    const btCollisionObject* b = manifold->getBody1();
    // Trigger contacts are left to CollectTriggerPairs, which compares whole sets of pairs from
    // step to step.
    if (!IsOurs(a) || !IsOurs(b) || IsTriggerObject(a) || IsTriggerObject(b)) return;
    const btManifoldPoint& point = manifold->getContactPoint(0);
    Collider* colliderA = ColliderOf(a, point.m_index0);
    Collider* colliderB = ColliderOf(b, point.m_index1);
    if (colliderA == nullptr || colliderB == nullptr) return;
    // Velocities are still those before this step's impulses: the impact velocity.
    const btVector3 relative =
        VelocityAt(b, point.getPositionWorldOnB()) - VelocityAt(a, point.getPositionWorldOnA());
    // The manifold is kept because it may gain more points before the step ends.
    // BuildCollisionEvents reads them after the simulation.
    collisions_.push_back({colliderA, colliderB, FromBt(relative), manifold});
}

void PhysicsScene::CollectTriggerPairs() {
    current_.clear();
    const int count = dispatcher_->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(i);
        const btCollisionObject* a = manifold->getBody0();
        const btCollisionObject* b = manifold->getBody1();
        if (!IsTriggerObject(a) && !IsTriggerObject(b)) continue;
        // Manifolds exist for boxes that merely overlap; only real penetration counts.
        const btManifoldPoint* touching = nullptr;
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            if (manifold->getContactPoint(p).getDistance() <= 0.0f) {
                touching = &manifold->getContactPoint(p);
                break;
            }
        }
        if (touching == nullptr) continue;
        Collider* colliderA = ColliderOf(a, touching->m_index0);
        Collider* colliderB = ColliderOf(b, touching->m_index1);
        if (colliderA == nullptr || colliderB == nullptr || colliderA == colliderB) continue;
        // Ordering by serial makes the pair the same whichever side Bullet put first: serials 7
        // and 3 are stored as (3, 7) in both cases.
        if (colliderA->state_->serial > colliderB->state_->serial) std::swap(colliderA, colliderB);
        current_.push_back({colliderA->state_->serial, colliderB->state_->serial, colliderA, colliderB});
    }
    std::sort(current_.begin(), current_.end());
    // Several manifolds can name the same two colliders. The repeats must go, since set_difference
    // counts them and would report extra entries or exits.
    current_.erase(std::unique(current_.begin(), current_.end()), current_.end());

    enters_.clear();
    exits_.clear();
    // If the last step had (1, 2) and (1, 5) and this one has (1, 5) and (3, 4), then (3, 4)
    // enters and (1, 2) exits. Both lists have to be sorted the same way for this to work.
    std::set_difference(current_.begin(), current_.end(), pairs_.begin(), pairs_.end(),
                        std::back_inserter(enters_));
    std::set_difference(pairs_.begin(), pairs_.end(), current_.begin(), current_.end(),
                        std::back_inserter(exits_));
    // This step's pairs become the ones to compare with next time, and the old storage is used
    // again without allocating.
    pairs_.swap(current_);
}

void PhysicsScene::BuildCollisionEvents() {
    for (CollisionEvent& event : collisions_) {
        const btPersistentManifold* manifold = event.manifold;
        const int count = manifold->getNumContacts();
        // An index is stored and not a pointer, because the list may move in memory as it grows.
        // Each event takes two blocks: with first 8 and count 4, A's view is 8 to 11 and B's is 12
        // to 15.
        event.firstContact = static_cast<uint32_t>(contacts_.size());
        event.contactCount = static_cast<uint32_t>(count);
        for (int p = 0; p < count; ++p) {  // as A sees it
            const btManifoldPoint& point = manifold->getContactPoint(p);
            contacts_.push_back({FromBt(point.getPositionWorldOnB()), FromBt(point.m_normalWorldOnB),
                                 point.getDistance(), event.a, event.b});
        }
        for (int p = 0; p < count; ++p) {  // as B sees it
            const btManifoldPoint& point = manifold->getContactPoint(p);
            // Seen from B, the touched surface is A's and the normal turns round, which keeps it
            // pointing from the other collider towards the receiver.
            contacts_.push_back({FromBt(point.getPositionWorldOnA()), FromBt(-point.m_normalWorldOnB),
                                 point.getDistance(), event.b, event.a});
        }
        event.manifold = nullptr;  // not valid beyond this step
    }
}

namespace {

// The objects told about a collider's contacts: its rigid body's object (the car root) first,
// then the collider's own object when that is another one.
template <class F>
void ForEachReceiver(Collider& collider, F&& send) {
    Object& own = collider.GetObject();
    if (Rigidbody* body = collider.AttachedRigidbody()) {
        Object& bodyObject = body->GetObject();
        // The check spares an object that holds both the body and the collider a second call for
        // the same event.
        if (&bodyObject != &own) send(bodyObject);
    }
    send(own);
}

}  // namespace

void PhysicsScene::DispatchEvents() {
    Engine* engine = Engine::CurrentOrNull();
    if (engine == nullptr) return;
    // Exits go out before entries, so an object that passes from one trigger into the next in a
    // single step hears of leaving the first one first.
    for (const TriggerPair& pair : exits_) {
        ForEachReceiver(*pair.a, [&](Object& receiver) { engine->DispatchTriggerExit(receiver, *pair.b); });
        ForEachReceiver(*pair.b, [&](Object& receiver) { engine->DispatchTriggerExit(receiver, *pair.a); });
    }
    for (const TriggerPair& pair : enters_) {
        ForEachReceiver(*pair.a, [&](Object& receiver) { engine->DispatchTriggerEnter(receiver, *pair.b); });
        ForEachReceiver(*pair.b, [&](Object& receiver) { engine->DispatchTriggerEnter(receiver, *pair.a); });
    }
    for (const CollisionEvent& event : collisions_) {
        // The views are made here, when the contact list is complete; an earlier pointer could
        // have been left behind by its growth.
        const std::span<const ContactPoint> viewA(contacts_.data() + event.firstContact, event.contactCount);
        const std::span<const ContactPoint> viewB(contacts_.data() + event.firstContact + event.contactCount,
                                                  event.contactCount);
        const Collision seenByA{event.b, &event.b->GetObject(), event.b->AttachedRigidbody(),
                                event.relativeVelocityOfB, viewA};
        // B gets the velocity with its sign turned, because for B the other side is A.
        const Collision seenByB{event.a, &event.a->GetObject(), event.a->AttachedRigidbody(),
                                -event.relativeVelocityOfB, viewB};
        ForEachReceiver(*event.a,
                        [&](Object& receiver) { engine->DispatchCollisionEnter(receiver, seenByA); });
        ForEachReceiver(*event.b,
                        [&](Object& receiver) { engine->DispatchCollisionEnter(receiver, seenByB); });
    }
}

void PhysicsScene::DropPairsOf(const Collider& collider) {
    auto involves = [&collider](const TriggerPair& pair) {
        return pair.a == &collider || pair.b == &collider;
    };
    // The pairs go without an exit event. Left in the list, they would be compared in the next
    // step and sent out with a pointer to a collider that may be gone.
    pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(), involves), pairs_.end());
}

}  // namespace vtr::detail
