/*
 * Registers scene objects in the handle table, guards writes to their tag and layer, attaches
 * components and keeps the active state of a subtree consistent. An object's effective activity is
 * cached, so both setters of the own flag finish in HierarchyChanged, which recomputes the cache
 * downwards and then hands the changed objects to the scene's lifecycle. Attaching a component
 * follows the same order: state first, lifecycle call last. A scene without a lifecycle still gets
 * correct flags and components, just no notices.
 */
#include "platform/core/object.h"

#include "platform/base/log.h"
#include "platform/core/lifecycle.h"
#include "platform/core/project_settings.h"
#include "platform/core/scene.h"
#include "platform/core/scratch_stack.h"

namespace vtr {
namespace detail {
int NextInstanceId() {
    static int next = 0;
    return ++next;
}
}  // namespace detail

Object::Object(Scene& scene, std::string name)
    : scene_(&scene),
      name_(std::move(name)),
      instanceId_(detail::NextInstanceId()),
      handle_(HandleTable::Add(this)),
      node_(*this) {}

Object::~Object() {
    // Components go while the object's handle is still registered and its node still exists; left
    // to member destruction, they would outlive the handle entry.
    components_.clear();
    HandleTable::Remove(handle_);
}

// A refused tag leaves the old one in place.
void Object::SetTag(std::string tag) {
    if (!ProjectSettings::Current().HasTag(tag)) {
        Log::Error("Tag: \"" + tag + "\" is not defined in the project settings (object \"" + name_ + "\")");
        return;
    }
    tag_ = std::move(tag);
}

void Object::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("Layer " + std::to_string(layer) + " is out of range 0..31 (object \"" + name_ + "\")");
        return;
    }
    // Writing the same layer again must not invalidate caches that watch this node.
    if (layer != layer_) node_.NoteWatchedChange();
    layer_ = layer;
}

void Object::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    HierarchyChanged();
}

void Object::SetActiveRecursively(bool active) {
    std::vector<Node*> nodes;
    // Inactive descendants are included, since their own flags have to change too. There is no
    // early return on an equal flag as in SetActive, because descendants may differ from this
    // object. All flags are written before the single pass below, so the lifecycle gets one batch.
    node_.Descendants(nodes, true);
    activeSelf_ = active;
    for (Node* node : nodes) node->GetObject().activeSelf_ = active;
    HierarchyChanged();
}

namespace {
// Objects switch on and off inside physics steps (a backfire flash, a wheel's blur model), so the
// activation pass borrows its lists.
ScratchStack<Object*>& ActivationScratch() {
    static ScratchStack<Object*> stack;
    return stack;
}
}  // namespace

void Object::HierarchyChanged() {
    const Node* parent = node_.Parent();
    const bool parentActive = parent == nullptr || parent->GetObject().activeInHierarchy_;
    const ScratchStack<Object*>::Lease activatedLease(ActivationScratch());
    const ScratchStack<Object*>::Lease deactivatedLease(ActivationScratch());
    std::vector<Object*>& activated = *activatedLease;
    std::vector<Object*>& deactivated = *deactivatedLease;
    // Pre-order over the subtree, recording the objects whose ActiveInHierarchy changed.
    struct Walk {
        std::vector<Object*>& activated;
        std::vector<Object*>& deactivated;
        void operator()(Object& object, bool parentActive) {
            const bool now = parentActive && object.activeSelf_;
            if (now != object.activeInHierarchy_) {
                object.activeInHierarchy_ = now;
                object.node_.NoteWatchedChange();
                (now ? activated : deactivated).push_back(&object);
            }
            // The walk goes on below an unchanged object, because SetActiveRecursively may have
            // changed flags further down. An object whose own flag is on under an inactive parent
            // gets now = false and passes that on to its children.
            for (Node* child : object.node_.Children()) (*this)(child->GetObject(), now);
        }
    };
    Walk{activated, deactivated}(*this, parentActive);
    Lifecycle* lifecycle = scene_->GetLifecycle();
    if (lifecycle == nullptr) return;
    lifecycle->MarkDirty();
    // Every flag in the subtree is final before the lifecycle hears of any change, and
    // deactivations are reported ahead of activations.
    if (!deactivated.empty()) lifecycle->Deactivated(deactivated);
    if (!activated.empty()) lifecycle->Activated(activated);
}

// Takes ownership of the component. Its object, type, handle and instance id are filled in, and it
// is in the list, before CreateAdded can run. The reference stays valid after the move because
// only the owning pointer changes hands.
Component& Object::AttachComponent(std::unique_ptr<Component> owned, const TypeInfo& type) {
    Component& component = *owned;
    component.object_ = this;
    component.type_ = &type;
    component.handle_ = HandleTable::Add(&component);
    component.instanceId_ = detail::NextInstanceId();
    components_.push_back(std::move(owned));
    if (Lifecycle* lifecycle = scene_->GetLifecycle()) {
        lifecycle->MarkTreeChanged();
        // On an inactive object, or one already marked for destruction, the component is attached
        // without this creation call.
        if (activeInHierarchy_ && !destroyPending_) lifecycle->CreateAdded(component);
    }
    return component;
}

Component& Object::AddComponent(const TypeInfo& type) {
    return AttachComponent(type.create(), type);
}

}  // namespace vtr

namespace vtr::detail {
Handle HandleOfObject(const Object* object) {
    return object->GetHandle();
}
Handle HandleOfNode(const Node* node) {
    return node->GetObject().GetHandle();
}
// Null is accepted here and gives an empty handle; the object and node versions above need a valid
// pointer.
Handle HandleOfComponent(const Component* component) {
    return component != nullptr ? component->GetHandle() : Handle{};
}
}  // namespace vtr::detail
