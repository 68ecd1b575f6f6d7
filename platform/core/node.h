#pragma once
// The node of a scene object: its pose (local position, rotation and scale under its parent), its
// place in the hierarchy and the world-space conversions. World poses are cached and recomputed
// lazily after a change to the node or an ancestor.
//
// Axes are left-handed: +X right, +Y up, +Z forward. Forward() = rotation × (0,0,1).

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/matrix4x4.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

namespace vtr {

class Object;

enum class Space { Self, World };

class Node {
public:
    explicit Node(Object& owner) : object_(&owner) {}
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    Object& GetObject() const { return *object_; }

    // World pose.
    Vector3 Position() const {
        if (worldDirty_) UpdateWorld();
        return worldPosition_;
    }
    void SetPosition(const Vector3& world);
    Quaternion Rotation() const {
        if (worldDirty_) UpdateWorld();
        return worldRotation_;
    }
    void SetRotation(const Quaternion& world);
    void SetPositionAndRotation(const Vector3& world, const Quaternion& rotation);
    Vector3 EulerAngles() const;  // degrees, each in [0, 360); yaw = EulerAngles().y
    void SetEulerAngles(const Vector3& degrees);
    Vector3 LossyScale() const;

    // Pose relative to the parent.
    const Vector3& LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& local);
    const Quaternion& LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& local);
    Vector3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const Vector3& degrees);
    const Vector3& LocalScale() const { return localScale_; }
    void SetLocalScale(const Vector3& scale);

    // World unit axes.
    Vector3 Forward() const;
    Vector3 Right() const;
    Vector3 Up() const;

    // Points use position, rotation and scale; directions use rotation only.
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const;
    Vector3 InverseTransformDirection(const Vector3& world) const;
    const Matrix4x4& LocalToWorld() const {
        if (worldDirty_) UpdateWorld();
        return localToWorld_;
    }
    const Matrix4x4& WorldToLocal() const;

    // Turns +Z towards WORLDPOINT with +Y as close to WORLDUP as possible; a degenerate target
    // (at the position, or straight along up) keeps a valid rotation.
    void LookAt(const Vector3& worldPoint, const Vector3& worldUp = Vector3::up);
    // Rotates by Euler degrees (z, then x, then y) in local or world space.
    void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);
    void Rotate(const Vector3& axis, float degrees, Space space = Space::Self);
    void Translate(const Vector3& offset, Space space = Space::Self);

    // Hierarchy. SetParent keeps the world pose unless KEEPWORLD is false; nullptr detaches (the
    // object becomes a scene root). Children are in sibling order.
    Node* Parent() const { return parent_; }
    void SetParent(Node* parent, bool keepWorld = true);
    Node& Root();
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Node& Child(int index) const { return *children_[static_cast<size_t>(index)]; }
    const std::vector<Node*>& Children() const { return children_; }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    bool IsChildOf(const Node& ancestor) const;  // true for the node itself too
    // Depth-first pre-order, the node itself excluded; inactive subtrees are skipped unless asked.
    // Appends to OUT (which it does not clear).
    void Descendants(std::vector<Node*>& out, bool includeInactive) const;
    // A relative child path such as "_RacerTag/Name"; finds inactive children too.
    Node* Find(std::string_view path) const;

    // Grows whenever this node's local pose is written from code; the physics layer compares it
    // with the value it saw after its own last write to notice teleports.
    uint32_t PoseVersion() const { return poseVersion_; }
    // Writes the world pose without counting as a code write (the physics layer's sync).
    void SetWorldPoseFromSimulation(const Vector3& position, const Quaternion& rotation);
    // A new value each time the world pose is worked out again, which follows every write to
    // this node or an ancestor and every change of parent: while it holds, nothing on the chain up
    // to the root changed. Caches of derived poses compare it.
    uint64_t WorldVersion() const {
        if (worldDirty_) UpdateWorld();
        return worldVersion_;
    }

    // Change notice for caches that watch a few nodes among many (the physics layer's static
    // colliders): WatchedChanges() grows when a watched node's world pose may have changed (a
    // write to it or an ancestor, a new parent) and on NoteWatchedChange() of a watched node
    // (its object's layer, activity or components changed). While it holds, no watched node did.
    void AddWatcher();
    void RemoveWatcher();
    void NoteWatchedChange() {
        if (watchers_ != 0) ++watchedChanges_;
    }
    static uint64_t WatchedChanges() { return watchedChanges_; }

private:
    friend class Object;
    friend class Scene;
    friend class Lifecycle;
    void MarkWorldDirty();
    void UpdateWorld() const;
    const Matrix4x4& LocalMatrix() const;
    void LocalPoseChanged();
    // Tells the lifecycle that this node moved in the tree (a new parent or sibling place).
    void TreeChanged();
    void AttachTo(Node* parent);  // hierarchy links only (no pose change)
    void Detach();

    Object* object_;
    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    Vector3 localPosition_ = Vector3::zero;
    Quaternion localRotation_;  // identity
    Vector3 localScale_ = Vector3::one;
    uint32_t poseVersion_ = 0;
    uint32_t watchers_ = 0;
    static inline uint64_t watchedChanges_ = 0;

    // The local pose as a matrix, kept until the local pose changes: a child of a moving body
    // then costs one product per update.
    mutable bool localMatrixDirty_ = true;
    mutable Matrix4x4 localMatrix_;
    mutable bool worldDirty_ = true;
    mutable uint64_t worldVersion_ = 0;
    mutable bool inverseDirty_ = true;
    mutable Matrix4x4 localToWorld_;
    mutable Matrix4x4 worldToLocal_;
    mutable Vector3 worldPosition_;
    mutable Quaternion worldRotation_;
};

}  // namespace vtr
