#pragma once
// A scene object: name, tag, layer, its own active flag, its components in order and its node.
// Objects are created and owned by their scene; code holds them through Ref<Object> or plain
// pointers that it does not keep across frames.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/node.h"

namespace vtr {

class Scene;
class Template;
struct TypeInfo;

class Object {
public:
    Object(Scene& scene, std::string name);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // Tags and layers are names from the project settings; the tag is compared with exact ==.
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag);
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }  // 0..31; setting it changes this object only
    void SetLayer(int layer);

    // The own flag, and the flag including every parent.
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    // Sets the own flag of the object and of every descendant.
    void SetActiveRecursively(bool active);

    int InstanceId() const { return instanceId_; }
    Handle GetHandle() const { return handle_; }
    Node& GetNode() { return node_; }
    const Node& GetNode() const { return node_; }
    Scene& GetScene() const { return *scene_; }
    bool IsBeingDestroyed() const { return destroyPending_; }

    // Component lookups. T may be a component class or an interface a component implements; a
    // subclass matches its bases. Lookups never throw; they return nullptr / an empty list.
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // The object itself first, then its descendants depth-first (active ones unless asked).
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // The object itself, then the walk up its parents.
    template <class T>
    T* GetComponentInParent() const;

    // Adds a component; its creation step runs inside the call (when the object is active) and it
    // can be used at once. Its start step runs before its first frame or physics step.
    template <class T>
    T& AddComponent();
    Component& AddComponent(const TypeInfo& type);

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // The template this object is the root of an instance of (a spawned car, a placed template);
    // null for every other object.
    const Template* SourceTemplate() const { return sourceTemplate_.get(); }

private:
    friend class Scene;
    friend class Node;
    friend class Engine;
    friend class Component;
    friend class Lifecycle;
    friend class SceneBuilder;

    Component& AttachComponent(std::unique_ptr<Component> component, const TypeInfo& type);
    // Recomputes ActiveInHierarchy below the parent after a change of the own flag or the parent,
    // and runs what activation and deactivation imply (creation steps, stopped routines).
    void HierarchyChanged();

    Scene* scene_;
    size_t sceneSlot_ = 0;  // index in the scene's object storage
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;  // Destroy was called; gone at the end of the frame
    int instanceId_ = 0;
    Handle handle_;
    Node node_;
    std::vector<std::unique_ptr<Component>> components_;
    std::shared_ptr<const Template> sourceTemplate_;
};

template <class T>
T* Object::GetComponent() const {
    for (const auto& component : components_) {
        if (component->IsDestroyed()) continue;
        if (auto* match = dynamic_cast<T*>(component.get())) return match;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Object::GetComponents() const {
    std::vector<T*> result;
    for (const auto& component : components_) {
        if (component->IsDestroyed()) continue;
        if (auto* match = dynamic_cast<T*>(component.get())) result.push_back(match);
    }
    return result;
}

template <class T>
T* Object::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (const Node* child : node_.Children()) {
        if (T* found = child->GetObject().GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Object::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> result;
    if (!includeInactive && !activeInHierarchy_) return result;
    for (T* own : GetComponents<T>()) result.push_back(own);
    for (const Node* child : node_.Children()) {
        for (T* found : child->GetObject().GetComponentsInChildren<T>(includeInactive))
            result.push_back(found);
    }
    return result;
}

template <class T>
T* Object::GetComponentInParent() const {
    for (const Node* node = &node_; node != nullptr; node = node->Parent()) {
        if (T* found = node->GetObject().GetComponent<T>()) return found;
    }
    return nullptr;
}

template <class T>
T& Object::AddComponent() {
    return static_cast<T&>(AddComponent(TypeInfoOf<T>()));
}

template <class T>
T* Component::GetComponent() const {
    return GetObject().GetComponent<T>();
}

}  // namespace vtr
