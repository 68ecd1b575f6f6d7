#pragma once
// The Bullet side of the physics layer: one world, the registry of colliders and rigid bodies, the
// per-step sync between nodes and bodies, and trigger and collision tracking. Only the physics
// layer's .cpp files include this header.
//
// Bullet objects carry our identity in their user fields:
//   btCollisionObject::userIndex   — ObjectKind
//   btCollisionObject::userIndex2  — the bit set of layers of its collider(s), read by the pair filter
//   btCollisionObject::userPointer — the Collider (static or trigger-on-body objects) or BodyState
//   btCollisionShape::userPointer  — the Collider owning the shape (null for compounds)
//   btCollisionShape::userIndex    — that collider's layer, read by the compound child filter

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/physics/collision.h"
#include "platform/physics/detail/ground_pair_skip.h"
#include "platform/physics/detail/mass_properties.h"

namespace vtr {
class Collider;
class Rigidbody;
class Node;
class Object;
}  // namespace vtr

namespace vtr::detail {

enum class ObjectKind : int {
    Static = 1,       // a collider without a rigid body
    BodyTrigger = 2,  // a trigger collider riding on a rigid body (kinematic, no response)
    Body = 3,         // a rigid body; its solid colliders are the compound's children
};

// What a collider kind produces for one build.
struct ShapeBuild {
    Vector3 scale = Vector3::one;  // in: absolute lossy scale of the collider's node

    std::unique_ptr<btCollisionShape> shape;
    Vector3 offset = Vector3::zero;  // shape origin in the node's frame (scaled metres, node axes)
    float volume = 0.0f;             // m³, for the body's mass distribution
    Vector3 unitInertia;             // m² about the shape origin, shape axes
    bool movable = true;             // false for triangle meshes and height fields
    // Storage the shape points into.
    std::vector<float> floats;
    std::vector<int> ints;
    std::unique_ptr<btStridingMeshInterface> meshInterface;
};

struct ColliderState {
    uint32_t serial = 0;  // registration order; sorts pairs and events deterministically
    bool registered = false;
    // The collider's object and node, which it keeps for life; the poll reads them every step.
    const Object* owner = nullptr;
    const Node* ownerNode = nullptr;

    ShapeBuild build;
    bool shapeValid = false;
    bool shapeDirty = true;
    Vector3 builtScale = Vector3::one;

    std::unique_ptr<btCollisionObject> object;  // static colliders and triggers on bodies
    bool objectInWorld = false;
    btTransform localInBody = btTransform::getIdentity();  // triggers on bodies: pose in the body-node frame

    Rigidbody* body = nullptr;           // the body it is attached to
    Rigidbody* compoundOwner = nullptr;  // the body whose compound holds the shape now
    bool participating = false;
    bool resolveDirty = true;
    int layer = 0;
    uint64_t chainSignature = 0;
    uint64_t worldVersion = 0;  // of the collider's node when the chain signature was last compared
    // A collider with no rigid body above it watches its node (Node::AddWatcher): the poll then
    // looks at it only after a watched change, not every step.
    bool watching = false;
    bool warnedImmovable = false;
};

struct BodyState {
    explicit BodyState(Rigidbody& owner);
    ~BodyState();

    Rigidbody* owner;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<Collider*> attached;  // every collider attached, by serial
    std::vector<Collider*> children;  // compound child i belongs to children[i]
    uint32_t layerBits = 0;           // layers of the solid children

    bool registered = false;
    bool participating = false;
    bool inWorld = false;
    bool inWorldAsKinematic = false;
    bool compoundDirty = true;
    uint64_t chainSignature = 0;

    Vector3 comOffset = Vector3::zero;  // centre of mass from the node, body axes, metres
    Vector3 explicitCom = Vector3::zero;
    bool comExplicit = false;
    Vector3 derivedUnitInertia = Vector3(0.1f, 0.1f, 0.1f);
    Vector3 explicitInertia = Vector3::one;
    bool inertiaExplicit = false;

    bool movePositionPending = false;
    bool moveRotationPending = false;
    Vector3 movePosition;
    Quaternion moveRotation;
    bool movedThisStep = false;
    GroundClearBoxes groundClear;

    // The damping factors handed to Bullet were computed for these values.
    float dampedStep = -1.0f;
    float dampedDrag = -1.0f;
    float dampedAngularDrag = -1.0f;
};

class PhysicsScene {
public:
    PhysicsScene();
    ~PhysicsScene();
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    static PhysicsScene* Current();

    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);
    void MarkStructureDirty() { structureDirty_ = true; }

    // Takes every object out of the world and drops the world (a scene is unloading); the next
    // use builds a fresh one and puts the surviving objects back.
    void DropWorld();
    // Applies pending registrations and changes (cheap when there are none).
    void SyncStructure();
    // One fixed step: notice code changes, integrate once, write poses back, deliver callbacks.
    void Step(float dt);

    btDiscreteDynamicsWorld& World();
    bool HasWorld() const { return world_ != nullptr; }

    // Teleports BODY now if code moved its node since the last sync.
    void SyncBodyPose(Rigidbody& body);

    // Bodies: body-frame helpers used by Rigidbody.
    static btTransform NodePose(const Node& node);
    btTransform BodyPoseFromNode(const BodyState& state, const btTransform& nodePose) const;
    // Pose of the body's node derived from the simulated body.
    static btTransform NodePoseFromBody(const BodyState& state);
    static void ApplyMassProperties(Rigidbody& body);
    static void ApplyGravitySetting(Rigidbody& body);

    // The body state of a rigid body or of a trigger riding on one, or null.
    static const BodyState* BodyOf(const btCollisionObject* object);
    // The collider behind a collision object (and compound child index), or null.
    static Collider* ColliderOf(const btCollisionObject* object, int childIndex);
    static Collider* ColliderOfWrapper(const btCollisionObjectWrapper* wrapper);

    // Changes whenever a collider object of any scene enters or leaves a world or is resolved again
    // (moved, reshaped, made a trigger): caches of static geometry compare it.
    static uint64_t StaticVersion();
    // The rigid bodies in the world, in the order they entered it.
    const std::vector<btCollisionObject*>& BodiesInWorld() const { return bodiesInWorld_; }

    // Visits every contact manifold of the last step (for the gizmo pass).
    template <class F>
    void ForEachManifold(F&& visit) const {
        if (dispatcher_ == nullptr) return;
        for (int i = 0; i < dispatcher_->getNumManifolds(); ++i)
            visit(*dispatcher_->getManifoldByIndexInternal(i));
    }

    // Updates the broadphase boxes of the active bodies and of the triggers riding on them: the
    // world's box update (inside a step, and after it for the queries).
    void UpdateMovingAabbs();
    // The objects in the world that can move (bodies, triggers riding on them), in the world's order.
    const std::vector<btCollisionObject*>& MovingObjects() {
        RefreshMovingLists();
        return moving_;
    }

    // Called from Bullet's contact-started hook while this scene steps.
    void OnContactStarted(btPersistentManifold* manifold);

private:
    struct TriggerPair {
        uint32_t serialA, serialB;  // serialA < serialB
        Collider* a;
        Collider* b;
        bool operator<(const TriggerPair& o) const {
            return serialA != o.serialA ? serialA < o.serialA : serialB < o.serialB;
        }
        bool operator==(const TriggerPair& o) const { return serialA == o.serialA && serialB == o.serialB; }
    };
    struct CollisionEvent {
        Collider* a;
        Collider* b;
        Vector3 relativeVelocityOfB;  // velocity of B minus velocity of A at the first point
        const btPersistentManifold* manifold;
        uint32_t firstContact = 0;  // into contacts_ (A's view; B's view follows)
        uint32_t contactCount = 0;
    };

    void EnsureWorld();
    void Poll();
    void PollCollider(Collider& collider);
    void SetWatching(Collider& collider, bool watching);
    void ResolveCollider(Collider& collider);
    void RebuildBody(Rigidbody& body);
    void AddBodyToWorld(BodyState& state, bool kinematic);
    void RemoveBodyFromWorld(BodyState& state);
    void AddObjectToWorld(ColliderState& state);
    void RemoveObjectFromWorld(ColliderState& state);
    void DetachFromCompound(Collider& collider);
    void Teleport(Rigidbody& body);
    void SetColliderLayer(Collider& collider, int layer);
    void PrepareStep(float dt);
    void WriteBackPoses();
    void CollectTriggerPairs();
    void BuildCollisionEvents();
    void DispatchEvents();
    void DropPairsOf(const Collider& collider);
    void RefreshAllProxies();
    // Rebuilds moving_ and ridingTriggers_ after objects entered or left the world.
    void RefreshMovingLists();

    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btOverlapFilterCallback> filter_;

    std::vector<Collider*> colliders_;  // by serial
    std::vector<Rigidbody*> bodies_;    // by registration
    std::vector<btCollisionObject*> bodiesInWorld_;
    // The objects in the world that can move (bodies, triggers on bodies), in the world's order.
    std::vector<btCollisionObject*> moving_;
    std::vector<Collider*> ridingTriggers_;  // the triggers among them, by serial
    bool movingChanged_ = true;
    // The colliders polled every step: those under a rigid body and those whose shape source can
    // change; the others are polled when Node::WatchedChanges() moved.
    std::vector<Collider*> polledEachStep_;
    bool polledChanged_ = true;
    uint64_t watchedChangesSeen_ = 0;
    uint32_t nextSerial_ = 1;
    bool structureDirty_ = true;
    uint64_t matrixVersion_ = 0;

    std::vector<TriggerPair> pairs_;    // trigger overlaps after the last step, sorted
    std::vector<TriggerPair> current_;  // scratch for this step
    std::vector<TriggerPair> enters_;
    std::vector<TriggerPair> exits_;
    std::vector<CollisionEvent> collisions_;
    std::vector<ContactPoint> contacts_;
    bool stepping_ = false;
};

}  // namespace vtr::detail
