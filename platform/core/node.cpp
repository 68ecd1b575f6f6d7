/*
 * Stores a node's local pose and derives its world matrices from it when they are read. World
 * setters convert into the parent's space, and a pose change marks the node and its descendants
 * dirty; UpdateWorld later recomputes from the nearest clean ancestor down. The inverse matrix is
 * a second lazy cache on top of that one. Changes of parent or sibling order update the links or
 * the scene's root list first, then tell the lifecycle and the object. Const getters fill these
 * caches without a lock, so threads must not read the same dirty node at once.
 */
#include "platform/core/node.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/base/log.h"
#include "platform/core/lifecycle.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"

namespace vtr {
namespace {

// Componentwise A / B, with 0 where B is 0 (a flattened parent cannot be undone).
Vector3 SafeDivide(const Vector3& a, const Vector3& b) {
    auto div = [](float x, float y) { return y == 0.0f ? 0.0f : x / y; };
    return {div(a.x, b.x), div(a.y, b.y), div(a.z, b.z)};
}

// Hands out world versions, unique in the process.
uint64_t g_worldVersions = 0;

}  // namespace

const Matrix4x4& Node::LocalMatrix() const {
    if (localMatrixDirty_) {
        localMatrix_ = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
        localMatrixDirty_ = false;
    }
    return localMatrix_;
}

void Node::UpdateWorld() const {
    if (!worldDirty_) return;
    if (parent_ == nullptr) {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        localToWorld_ = LocalMatrix();
    } else {
        parent_->UpdateWorld();
        localToWorld_ = parent_->localToWorld_ * LocalMatrix();
        // The product's last column is the parent's matrix applied to the local position, the
        // same sums in the same order.
        worldPosition_ = Vector3(localToWorld_.m[12], localToWorld_.m[13], localToWorld_.m[14]);
        // Composed from the rotations, not taken from the matrix, which also carries scale.
        // Normalizing at each level keeps rounding errors from growing down a deep tree.
        worldRotation_ = Quaternion::Normalize(parent_->worldRotation_ * localRotation_);
    }
    worldDirty_ = false;
    // Only flagged here; the inverse is computed when WorldToLocal asks for it.
    inverseDirty_ = true;
    // Grows per recomputation, not per change: three moves before one read raise it once.
    worldVersion_ = ++g_worldVersions;
}

// A clean node has clean ancestors, so a node that is already dirty has dirty descendants and
// the walk can stop there.
void Node::MarkWorldDirty() {
    if (worldDirty_) return;
    worldDirty_ = true;
    // Reached only when the node turns from clean to dirty, so several moves between two reads
    // note one change.
    NoteWatchedChange();
    for (Node* child : children_) child->MarkWorldDirty();
}

void Node::AddWatcher() {
    ++watchers_;
    // A count saved before this call no longer matches, so the new watcher's first comparison sees
    // a change.
    ++watchedChanges_;
}

void Node::RemoveWatcher() {
    if (watchers_ > 0) --watchers_;
}

void Node::LocalPoseChanged() {
    ++poseVersion_;
    // Kept apart from the world flag: when a parent moves, its children's local matrices stay
    // valid.
    localMatrixDirty_ = true;
    MarkWorldDirty();
}

void Node::SetPosition(const Vector3& world) {
    // With an unrotated parent at x = 10 and scale 2, world x = 14 is stored as local x = 2. On an
    // axis the parent flattens to zero scale, the local coordinate becomes 0.
    localPosition_ = parent_ == nullptr ? world : parent_->InverseTransformPoint(world);
    LocalPoseChanged();
}

void Node::SetRotation(const Quaternion& world) {
    // The world rotation is parent * local, so the parent's inverse goes on the left. With both
    // turns about the same axis, a parent at 90 degrees and a target of 120 store 30.
    localRotation_ = parent_ == nullptr
                         ? Quaternion::Normalize(world)
                         : Quaternion::Normalize(Quaternion::Inverse(parent_->Rotation()) * world);
    LocalPoseChanged();
}

void Node::SetPositionAndRotation(const Vector3& world, const Quaternion& rotation) {
    // The position is relative to the parent, not to this node's rotation, so the order of the two
    // calls does not affect the pose. The pose version rises twice.
    SetPosition(world);
    SetRotation(rotation);
}

Vector3 Node::EulerAngles() const {
    return Rotation().EulerAngles();
}
void Node::SetEulerAngles(const Vector3& degrees) {
    SetRotation(Quaternion::Euler(degrees));
}

Vector3 Node::LossyScale() const {
    if (parent_ == nullptr) return localScale_;
    // Multiplies the scales axis by axis up the tree and ignores rotation: 2 over 3 gives 6. Under
    // a rotated parent with uneven scale this is an approximation. It is not cached, so the cost
    // grows with depth.
    return Vector3::Scale(parent_->LossyScale(), localScale_);
}

void Node::SetLocalPosition(const Vector3& local) {
    localPosition_ = local;
    LocalPoseChanged();
}

void Node::SetLocalRotation(const Quaternion& local) {
    localRotation_ = Quaternion::Normalize(local);
    LocalPoseChanged();
}

Vector3 Node::LocalEulerAngles() const {
    return localRotation_.EulerAngles();
}
void Node::SetLocalEulerAngles(const Vector3& degrees) {
    SetLocalRotation(Quaternion::Euler(degrees));
}

void Node::SetLocalScale(const Vector3& scale) {
    localScale_ = scale;
    LocalPoseChanged();
}

Vector3 Node::Forward() const {
    return Rotation() * Vector3::forward;
}
Vector3 Node::Right() const {
    return Rotation() * Vector3::right;
}
Vector3 Node::Up() const {
    return Rotation() * Vector3::up;
}

Vector3 Node::TransformPoint(const Vector3& local) const {
    return LocalToWorld().MultiplyPoint3x4(local);
}

Vector3 Node::InverseTransformPoint(const Vector3& world) const {
    return WorldToLocal().MultiplyPoint3x4(world);
}

Vector3 Node::TransformDirection(const Vector3& local) const {
    // Applies rotation alone, so unlike TransformPoint the result keeps its length whatever the
    // scale.
    return Rotation() * local;
}

Vector3 Node::InverseTransformDirection(const Vector3& world) const {
    return Quaternion::Inverse(Rotation()) * world;
}

const Matrix4x4& Node::WorldToLocal() const {
    UpdateWorld();
    if (inverseDirty_) {
        const float determinant = localToWorld_.Determinant();
        // The determinant can also overflow or be NaN, and dividing by it would spoil the whole
        // matrix.
        if (determinant != 0.0f && std::isfinite(determinant)) {
            worldToLocal_ = Matrix4x4::Inverse(localToWorld_);
        } else {
            // A zero scale somewhere: undo position and rotation, and the scale where it can be.
            const Matrix4x4 unrotate =
                Matrix4x4::TRS(Vector3::zero, Quaternion::Inverse(worldRotation_), Vector3::one);
            const Matrix4x4 unscale = Matrix4x4::Scale(SafeDivide(Vector3::one, LossyScale()));
            // Applies right to left: move, unrotate, unscale. With a scale of (2, 0, 1) the
            // factors are (0.5, 0, 1), so an unrotated offset of (4, 3, 5) becomes (2, 0, 5).
            worldToLocal_ = unscale * unrotate * Matrix4x4::Translate(-worldPosition_);
        }
        inverseDirty_ = false;
    }
    return worldToLocal_;
}

void Node::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
    // The limit below is on the squared length, so 1e-10 means a distance under 0.00001.
    const Vector3 forward = worldPoint - Position();
    // Looking at the own position has no direction: keep the rotation.
    if (forward.SqrMagnitude() < 1e-10f) return;
    // LookRotation replaces an up along the forward with the shortest turn from world forward.
    SetRotation(Quaternion::LookRotation(forward, worldUp));
}

void Node::Rotate(const Vector3& eulerDegrees, Space space) {
    const Quaternion turn = Quaternion::Euler(eulerDegrees);
    // Multiplying on the right turns about the node's own axes, on the left about the world's.
    if (space == Space::Self) {
        SetLocalRotation(localRotation_ * turn);
    } else {
        SetRotation(turn * Rotation());
    }
}

void Node::Rotate(const Vector3& axis, float degrees, Space space) {
    const Quaternion turn = Quaternion::AngleAxis(degrees, axis);
    if (space == Space::Self) {
        SetLocalRotation(localRotation_ * turn);
    } else {
        SetRotation(turn * Rotation());
    }
}

void Node::Translate(const Vector3& offset, Space space) {
    // A Self offset is rotated but not scaled, so Vector3::forward moves the node by exactly
    // Forward(), even under a scaled parent.
    SetPosition(Position() + (space == Space::Self ? TransformDirection(offset) : offset));
}

// Links only: the node must be detached already and PARENT must not be null. Marking poses and the
// tree as changed is left to the caller.
void Node::AttachTo(Node* parent) {
    parent_ = parent;
    parent->children_.push_back(this);
}

// Leaves the node in no list at all. The caller must attach it, make it a root or free it.
void Node::Detach() {
    if (parent_ == nullptr) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    parent_ = nullptr;
}

void Node::TreeChanged() {
    if (Lifecycle* lifecycle = object_->GetScene().GetLifecycle()) lifecycle->MarkTreeChanged();
}

void Node::SetParent(Node* parent, bool keepWorld) {
    // Setting the same parent again does nothing, so the node keeps its place among its siblings.
    if (parent == parent_) return;
    // IsChildOf counts the node itself, so this also refuses to make a node its own parent.
    if (parent != nullptr && parent->IsChildOf(*this)) {
        Log::Error("Cannot make \"" + object_->Name() + "\" a child of its own descendant \"" +
                   parent->GetObject().Name() + "\"");
        return;
    }
    // Read before the links change; afterwards these calls would work from the new parent.
    const Vector3 worldPosition = Position();
    const Quaternion worldRotation = Rotation();
    const Vector3 worldScale = LossyScale();

    Scene& oldScene = object_->GetScene();
    Scene& newScene = parent != nullptr ? parent->GetObject().GetScene() : oldScene;
    if (parent_ != nullptr) {
        Detach();
    } else {
        oldScene.RemoveRoot(*object_);
    }
    if (&newScene != &oldScene) oldScene.MoveSubtree(*object_, newScene);
    if (parent != nullptr) {
        AttachTo(parent);
    } else {
        newScene.AddRoot(*object_);
    }

    if (keepWorld) {
        if (parent == nullptr) {
            localPosition_ = worldPosition;
            localRotation_ = worldRotation;
            localScale_ = worldScale;
        } else {
            localPosition_ = parent->InverseTransformPoint(worldPosition);
            localRotation_ = Quaternion::Normalize(Quaternion::Inverse(parent->Rotation()) * worldRotation);
            // A world scale of 6 under a parent of 2 is stored as 3. Under a parent of 0 it is
            // stored as 0, and the world scale is not kept.
            localScale_ = SafeDivide(worldScale, parent->LossyScale());
        }
    }
    // Needed without keepWorld too: the local pose is then unchanged, but the new parent gives it
    // another world pose. HierarchyChanged comes last, when links and pose agree again.
    LocalPoseChanged();
    TreeChanged();
    object_->HierarchyChanged();
}

Node& Node::Root() {
    Node* node = this;
    while (node->parent_ != nullptr) node = node->parent_;
    return *node;
}

int Node::SiblingIndex() const {
    const std::vector<Node*>* siblings = nullptr;
    if (parent_ != nullptr) {
        siblings = &parent_->children_;
        auto it = std::find(siblings->begin(), siblings->end(), this);
        return static_cast<int>(it - siblings->begin());
    }
    const auto& roots = object_->GetScene().Roots();
    auto it = std::find(roots.begin(), roots.end(), object_);
    return static_cast<int>(it - roots.begin());
}

void Node::SetSiblingIndex(int index) {
    if (parent_ != nullptr) {
        auto& siblings = parent_->children_;
        // Removed first, so the index counts places among the other siblings: moving A to 2 in A B
        // C D gives B C A D. An index past the end puts it last.
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
        const auto at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(siblings.size())));
        siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(at), this);
    } else {
        object_->GetScene().MoveRoot(*object_, index);
    }
    TreeChanged();
    object_->HierarchyChanged();
}

bool Node::IsChildOf(const Node& ancestor) const {
    for (const Node* node = this; node != nullptr; node = node->parent_) {
        if (node == &ancestor) return true;
    }
    return false;
}

void Node::Descendants(std::vector<Node*>& out, bool includeInactive) const {
    for (Node* child : children_) {
        // An inactive child is left out with its whole subtree. Results are appended to OUT,
        // parents before their children, and OUT is not cleared.
        if (!includeInactive && !child->object_->ActiveInHierarchy()) continue;
        out.push_back(child);
        child->Descendants(out, includeInactive);
    }
}

Node* Node::Find(std::string_view path) const {
    const Node* node = this;
    // An empty path returns this node; a leading or doubled slash gives nullptr. The first child
    // with a matching name is taken without going back: if two children are called "a" and only
    // the second has a "b", "a/b" is not found.
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        if (name.empty()) return nullptr;
        const Node* next = nullptr;
        for (const Node* child : node->children_) {
            if (child->object_->Name() == name) {
                next = child;
                break;
            }
        }
        if (next == nullptr) return nullptr;
        node = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (slash != std::string_view::npos && path.empty()) return nullptr;  // a trailing "/"
    }
    return const_cast<Node*>(node);
}

void Node::SetWorldPoseFromSimulation(const Vector3& position, const Quaternion& rotation) {
    // The two setters raise the pose version; putting it back hides this write from code that
    // compares versions. World matrices are still marked dirty, down to the descendants.
    const uint32_t version = poseVersion_;
    SetPosition(position);
    SetRotation(rotation);
    poseVersion_ = version;
}

}  // namespace vtr
