/*
 * Owns a scene's objects in an unordered slot list and keeps their scene order apart from it, in
 * the list of roots and the nodes' child lists. Each object stores its slot number, so TakeSlot
 * can remove one without a search; moving and freeing subtrees both rely on it. Changes to the
 * tree are reported to the lifecycle when the scene has one.
 */
#include "platform/core/scene.h"

#include <algorithm>
#include <atomic>

#include "platform/core/lifecycle.h"
#include "platform/core/object.h"

namespace vtr {

namespace {
// Atomic, so scenes made on different threads still get different serials.
std::atomic<uint64_t> nextSerial{1};
}  // namespace

Scene::Scene(std::string name, int buildIndex, std::string file)
    : name_(std::move(name)),
      buildIndex_(buildIndex),
      file_(std::move(file)),
      serial_(nextSerial.fetch_add(1)) {}

Scene::~Scene() {
    FreeAll();
}

Object& Scene::NewObject(std::string name, Object* parent) {
    auto owned = std::make_unique<Object>(*this, std::move(name));
    Object& object = *owned;
    object.sceneSlot_ = objects_.size();
    objects_.push_back(std::move(owned));
    if (parent != nullptr) {
        object.GetNode().AttachTo(&parent->GetNode());
    } else {
        roots_.push_back(&object);
    }
    if (lifecycle_ != nullptr) lifecycle_->MarkTreeChanged();
    return object;
}

Object* Scene::FindByPath(std::string_view path) const {
    const size_t slash = path.find('/');
    // Without a slash the count is npos and the whole path is the root's name. "Track/Waypoints/1"
    // looks for the root "Track", then for "Waypoints/1" below it.
    const std::string_view rootName = path.substr(0, slash);
    for (Object* root : roots_) {
        if (root->Name() != rootName) continue;
        if (slash == std::string_view::npos) return root;
        // The first root of that name that has the rest of the path.
        if (Node* node = root->GetNode().Find(path.substr(slash + 1))) return &node->GetObject();
    }
    return nullptr;
}

void Scene::AddRoot(Object& object) {
    roots_.push_back(&object);
    if (lifecycle_ != nullptr) lifecycle_->MarkTreeChanged();
}

void Scene::RemoveRoot(Object& object) {
    // An object that is not in the list leaves it unchanged.
    auto it = std::find(roots_.begin(), roots_.end(), &object);
    if (it != roots_.end()) roots_.erase(it);
    if (lifecycle_ != nullptr) lifecycle_->MarkTreeChanged();
}

void Scene::MoveRoot(Object& object, int index) {
    RemoveRoot(object);
    // The index counts positions after the removal: moving A to 2 in A, B, C gives B, C, A.
    // Indices out of range go to the nearest end.
    const auto at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(roots_.size())));
    roots_.insert(roots_.begin() + static_cast<std::ptrdiff_t>(at), &object);
}

std::unique_ptr<Object> Scene::TakeSlot(Object& object) {
    const size_t slot = object.sceneSlot_;
    std::unique_ptr<Object> owned = std::move(objects_[slot]);
    // The last object fills the gap: taking A from A, B, C leaves C, B, with C's slot now 0. When
    // the object is itself the last, its entry is already null and must not be dereferenced.
    if (slot + 1 != objects_.size()) {
        objects_[slot] = std::move(objects_.back());
        objects_[slot]->sceneSlot_ = slot;
    }
    objects_.pop_back();
    return owned;
}

void Scene::MoveSubtree(Object& object, Scene& target) {
    std::unique_ptr<Object> owned = TakeSlot(object);
    object.scene_ = &target;
    object.sceneSlot_ = target.objects_.size();
    target.objects_.push_back(std::move(owned));
    // Just the ownership moves; the node links stay, so the child list can be walked meanwhile.
    for (Node* child : object.GetNode().Children()) MoveSubtree(child->GetObject(), target);
    if (lifecycle_ != nullptr) lifecycle_->MarkTreeChanged();
    if (target.lifecycle_ != nullptr) target.lifecycle_->MarkTreeChanged();
}

void Scene::FreeSubtree(Object& object) {
    // Children first: their slots are looked up through the object, which must still exist.
    while (!object.GetNode().Children().empty()) {
        Node* child = object.GetNode().Children().back();
        // Detaching shortens the child list, which is what ends the loop.
        child->Detach();
        FreeSubtree(child->GetObject());
    }
    // OBJECT is a dangling reference from here on.
    TakeSlot(object).reset();
    if (lifecycle_ != nullptr) lifecycle_->MarkTreeChanged();
}

void Scene::FreeAll() {
    // The roots are plain pointers into objects_, so they go first.
    roots_.clear();
    objects_.clear();
    if (lifecycle_ != nullptr) lifecycle_->MarkTreeChanged();
}

}  // namespace vtr
