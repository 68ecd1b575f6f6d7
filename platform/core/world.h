#pragma once
// Scene-wide operations on the current scene: creating, instantiating, finding and destroying
// objects, and loading scenes. Finds see active objects only and return the first in scene order
// (roots in order, each depth-first).

#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

namespace vtr {

class Template;

// A new empty root object at the origin with identity rotation, usable at once.
Object& CreateObject(std::string_view name);
// Builds a copy of TEMPLATE at a world pose; the copy's creation steps run inside the call, its
// start steps before its first frame or physics step.
Object& Instantiate(const Template& source, const Vector3& position, const Quaternion& rotation);
// Destroys the object and its subtree (or one component) at the end of the frame, calling their
// destruction steps; handles read as empty from then on. Repeated calls are harmless.
void Destroy(Object& object);
void Destroy(Component& component);
// The root of OBJECT survives every later scene load.
void DontDestroyOnLoad(Object& object);

// By exact name; a name with "/" walks from a root ("Track/Waypoints").
Object* FindObject(std::string_view nameOrPath);
Object* FindObjectWithTag(std::string_view tag);
std::vector<Object*> FindObjectsWithTag(std::string_view tag);
// Components on active objects, enabled or not, in scene order.
template <class T>
T* FindObjectOfType();
template <class T>
std::vector<T*> FindObjectsOfType();

namespace detail {
// Active objects in scene order, persistent ones last; the engine keeps this list between changes.
const std::vector<Object*>& ActiveObjectsInSceneOrder();
}  // namespace detail

template <class T>
T* FindObjectOfType() {
    for (Object* object : detail::ActiveObjectsInSceneOrder()) {
        if (T* found = object->GetComponent<T>()) return found;
    }
    return nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType() {
    std::vector<T*> result;
    for (Object* object : detail::ActiveObjectsInSceneOrder()) {
        for (T* found : object->GetComponents<T>()) result.push_back(found);
    }
    return result;
}

// Scene loading. Loads are deferred: they take effect at the end of the current frame, and code
// after the call still runs. Scenes are named by build-list index, by name, or by file path.
namespace SceneManager {
void LoadScene(int buildIndex);
void LoadScene(std::string_view nameOrPath);
std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view nameOrPath);
int CurrentSceneIndex();  // -1 for a scene loaded by path that is not in the build list
const std::string& CurrentSceneName();
}  // namespace SceneManager

}  // namespace vtr
