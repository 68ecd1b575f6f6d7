#pragma once
// A scene: the objects loaded from one scene file (or created since), owned here, with its root
// objects in scene order. Scene order is the roots in order, each walked depth-first through its
// children in sibling order; lookups and lifecycle steps follow it.
//
// The engine keeps two scenes alive: the current one and the persistent one that holds the roots
// marked DontDestroyOnLoad. A scene being built by the loader is detached: no lifecycle step runs
// for its objects until the engine installs it.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vtr {

class Object;
class Lifecycle;

class Scene {
public:
    Scene(std::string name, int buildIndex, std::string file);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    int BuildIndex() const { return buildIndex_; }  // -1 when not in the build list
    const std::string& File() const { return file_; }
    // Unique in the process: tells this scene from any earlier one, even one at the same address
    // (per-scene caches key on it).
    uint64_t Serial() const { return serial_; }
    const std::vector<Object*>& Roots() const { return roots_; }
    size_t ObjectCount() const { return objects_.size(); }

    // A new object at the origin: a root at the end of the scene order, or the last child of
    // PARENT (an object of this scene).
    Object& NewObject(std::string name, Object* parent = nullptr);
    // The object at PATH: a root's name, then child names ("Track/Waypoints/1"). Inactive objects
    // count; with duplicate names the first in scene order wins.
    Object* FindByPath(std::string_view path) const;
    // True once installed by the engine: lifecycle steps run for its objects.
    bool IsLive() const { return lifecycle_ != nullptr; }
    Lifecycle* GetLifecycle() const { return lifecycle_; }

private:
    friend class Node;
    friend class Object;
    friend class Lifecycle;
    friend class Engine;

    void AddRoot(Object& object);
    void RemoveRoot(Object& object);
    void MoveRoot(Object& object, int index);
    // Hands OBJECT and its descendants to TARGET (their roots list is the caller's business).
    void MoveSubtree(Object& object, Scene& target);
    // Frees OBJECT (already detached from its parent and the roots); its descendants go with it.
    void FreeSubtree(Object& object);
    void FreeAll();
    std::unique_ptr<Object> TakeSlot(Object& object);

    std::string name_;
    int buildIndex_;
    std::string file_;
    uint64_t serial_;
    std::vector<std::unique_ptr<Object>> objects_;  // unordered; each object knows its slot
    std::vector<Object*> roots_;
    Lifecycle* lifecycle_ = nullptr;
};

}  // namespace vtr
