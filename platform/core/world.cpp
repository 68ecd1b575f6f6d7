/*
 * Offers scene-wide operations as free functions that forward to the running engine, its scenes
 * and their lifecycle. Creation and scene loads go through Engine::Current(), while destruction
 * goes to the lifecycle of the scene that holds the object. Searches scan the lifecycle's list of
 * active objects, except that a path with a slash is walked down the tree from the roots.
 */
#include "platform/core/world.h"

#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/core/lifecycle.h"
#include "platform/core/scene.h"
#include "platform/core/template.h"

namespace vtr {

Object& CreateObject(std::string_view name) {
    return Engine::Current().CurrentScene().NewObject(std::string(name));
}

Object& Instantiate(const Template& source, const Vector3& position, const Quaternion& rotation) {
    return Engine::Current().Instantiate(source, position, rotation);
}

void Destroy(Object& object) {
    // In a scene that has no lifecycle the request does nothing.
    if (Lifecycle* lifecycle = object.GetScene().GetLifecycle()) lifecycle->RequestDestroy(object);
}

void Destroy(Component& component) {
    if (Lifecycle* lifecycle = component.GetObject().GetScene().GetLifecycle())
        lifecycle->RequestDestroy(component);
}

void DontDestroyOnLoad(Object& object) {
    Engine::Current().MakePersistent(object);
}

namespace {

// The first active child of NODE named NAME.
Node* ActiveChild(const Node& node, std::string_view name) {
    for (Node* child : node.Children()) {
        const Object& object = child->GetObject();
        // An object waiting for destruction can still be in the tree, so it is skipped explicitly;
        // a live sibling of the same name is then found instead.
        if (object.ActiveInHierarchy() && !object.IsBeingDestroyed() && object.Name() == name) return child;
    }
    return nullptr;
}

// Needs a path that contains a slash. "Track/Waypoints/P1" splits into the root name "Track" and
// the rest "Waypoints/P1", which the inner loop consumes one name at a time. A path ending in its
// only slash, such as "Track/", leaves no rest and gives the root itself.
Object* FindActivePath(std::string_view path) {
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    const std::string_view rest = path.substr(slash + 1);
    Engine& engine = Engine::Current();
    for (Scene* scene : {&engine.CurrentScene(), &engine.PersistentScene()}) {
        for (Object* root : scene->Roots()) {
            // When the walk fails below one root, the next root of that name is tried, with the
            // current scene before the persistent one. Below a root only the first matching child
            // is followed, so a path through its second namesake is not found.
            if (!root->ActiveInHierarchy() || root->IsBeingDestroyed() || root->Name() != rootName) continue;
            Node* node = &root->GetNode();
            std::string_view remaining = rest;
            while (node != nullptr && !remaining.empty()) {
                const size_t next = remaining.find('/');
                node = ActiveChild(*node, remaining.substr(0, next));
                remaining = next == std::string_view::npos ? std::string_view() : remaining.substr(next + 1);
            }
            if (node != nullptr) return &node->GetObject();
        }
    }
    return nullptr;
}

}  // namespace

Object* FindObject(std::string_view nameOrPath) {
    // Any slash selects the path walk, so an object whose own name contains one cannot be found by
    // that name.
    if (nameOrPath.find('/') != std::string_view::npos) return FindActivePath(nameOrPath);
    for (Object* object : detail::ActiveObjectsInSceneOrder()) {
        if (object->Name() == nameOrPath) return object;
    }
    return nullptr;
}

Object* FindObjectWithTag(std::string_view tag) {
    for (Object* object : detail::ActiveObjectsInSceneOrder()) {
        if (object->CompareTag(tag)) return object;
    }
    return nullptr;
}

std::vector<Object*> FindObjectsWithTag(std::string_view tag) {
    // The caller gets its own list, which later changes to the engine's active list do not alter.
    std::vector<Object*> found;
    for (Object* object : detail::ActiveObjectsInSceneOrder()) {
        if (object->CompareTag(tag)) found.push_back(object);
    }
    return found;
}

namespace detail {
const std::vector<Object*>& ActiveObjectsInSceneOrder() {
    return Engine::Current().GetLifecycle().ActiveObjects();
}
}  // namespace detail

namespace SceneManager {
void LoadScene(int buildIndex) {
    Engine::Current().RequestSceneLoad(std::to_string(buildIndex));
}
void LoadScene(std::string_view nameOrPath) {
    Engine::Current().RequestSceneLoad(std::string(nameOrPath));
}
std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view nameOrPath) {
    auto operation = std::make_shared<AsyncOperation>();
    // The engine is handed the same operation object that the caller receives.
    Engine::Current().RequestSceneLoad(std::string(nameOrPath), operation);
    return operation;
}
int CurrentSceneIndex() {
    return Engine::Current().CurrentScene().BuildIndex();
}
const std::string& CurrentSceneName() {
    return Engine::Current().CurrentScene().Name();
}
}  // namespace SceneManager

}  // namespace vtr
