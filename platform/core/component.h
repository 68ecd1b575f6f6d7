#pragma once
// The base of every component. The engine calls the lifecycle steps below at fixed moments (see
// docs/architecture.md, "Lifecycle"); a component overrides the ones it needs, and only those are
// ever called for its type (the registry records which steps a type overrides).
//
// Disabled components and components of inactive objects get no physics, frame, after-frame, GUI,
// post-render, trigger or collision calls. The start step runs once, before the component's first
// physics or frame step, also when the component is first enabled later.
//
// Overrides of the lifecycle steps must be public: the registry takes their addresses to learn
// which steps a type overrides.

#include <cstdint>

#include "platform/core/handle.h"
#include "platform/core/routine.h"
#include "platform/core/type_registry.h"

namespace vtr {

class Object;
class Node;
class FieldVisitor;
class Gizmos;
class Collider;
struct Collision;

class Component {
public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Object& GetObject() const { return *object_; }
    Node& GetNode() const;
    const TypeInfo& Type() const { return *type_; }
    Handle GetHandle() const { return handle_; }
    int InstanceId() const { return instanceId_; }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an active object, and not being destroyed.
    bool IsActiveAndEnabled() const;
    bool IsDestroyed() const { return destroyed_; }

    // Shorthand for GetObject().GetComponent<T>().
    template <class T>
    T* GetComponent() const;

    // Starts a stepped routine owned by this component. It runs at once up to its first wait and
    // stops when the object is destroyed or deactivated.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    // Lists the fields a scene may set, under their names; serves loading, saving, printing and
    // the inspector.
    virtual void Fields(FieldVisitor& fields);

    // Lifecycle steps.
    virtual void OnCreate() {}
    virtual void OnStart() {}
    virtual void OnPhysicsStep() {}  // before the physics engine integrates; FrameTime() = step length
    virtual void OnFrame() {}
    virtual void OnLateFrame() {}   // after every frame step and routine resume
    virtual void OnPostRender() {}  // on a camera's object, after that camera rendered
    virtual void OnGui() {}         // once per frame, after rendering
    virtual void OnTriggerEnter(Collider& other) { (void)other; }  // OTHER is the trigger's collider
    virtual void OnTriggerExit(Collider& other) { (void)other; }
    virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }
    virtual void OnGizmos(Gizmos& gizmos) { (void)gizmos; }  // only with the debug overlay on
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnSceneLoaded(int sceneIndex) { (void)sceneIndex; }  // after all creation steps

private:
    friend class Object;
    friend class Engine;
    friend class Scene;
    friend class Lifecycle;
    friend class SceneBuilder;

    Object* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    Handle handle_;
    int instanceId_ = 0;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyStepRun_ = false;
    bool destroyed_ = false;  // Destroy was called on this component; gone at the end of the frame
};

}  // namespace vtr
