#pragma once
// The lifecycle machinery behind the engine: creation and start steps, the per-step dispatch
// lists, deferred destruction and the routines. Internal to the core; game code uses Object,
// Component and world.h.
//
// Dispatch lists hold, per step kind, the started and enabled components of active objects whose
// type overrides that step, sorted by (execution order, scene order). They are rebuilt lazily,
// only after something structural changed (an object or component added, removed, enabled,
// activated, reparented or started), so a steady-state frame allocates nothing and calls only the
// components that override each step.

#include <cstdint>
#include <exception>
#include <memory>
#include <span>
#include <vector>

#include "platform/core/engine_module.h"
#include "platform/core/handle.h"
#include "platform/core/routine_scheduler.h"
#include "platform/core/scratch_stack.h"
#include "platform/core/type_registry.h"

namespace vtr {

class Component;
class Object;
class Scene;
class Gizmos;

class Lifecycle {
public:
    Lifecycle() = default;
    Lifecycle(const Lifecycle&) = delete;
    Lifecycle& operator=(const Lifecycle&) = delete;

    // The scenes walked for scene order: the current one, then the persistent one.
    void SetScenes(Scene* current, Scene* persistent);

    void MarkDirty();
    // An object or component added, removed or moved in the tree: MarkDirty, and the tree version
    // grows. Switching objects and components on and off leaves the tree as it is.
    void MarkTreeChanged();
    // A view of the scene tree built at one value is still true while it stays.
    uint64_t TreeVersion() const { return treeVersion_; }

    // Creation steps for every component not yet created on OBJECTS (active objects in scene
    // order), in (execution order, scene order); then queues the start steps of their components.
    void CreateObjects(std::span<Object* const> objects);
    // The creation step of one component added to a live, active object, and its start queued.
    void CreateAdded(Component& component);
    // Queues the start step of a created, enabled, not yet started component.
    void QueueStart(Component& component);
    // Runs queued start steps in (execution order, queue order) until none is left, including
    // those queued by start steps that ran.
    void RunPendingStarts();
    bool HasPendingStarts() const { return !pendingStarts_.empty(); }

    // Objects that became active or inactive in the hierarchy.
    void Activated(std::span<Object* const> objects);
    void Deactivated(std::span<Object* const> objects);

    // Deferred destruction.
    void RequestDestroy(Object& object);
    void RequestDestroy(Component& component);
    // Destroys everything requested so far (and what their destruction steps request).
    void ProcessPendingDestroys();
    // Destruction steps for every object of SCENE, then frees them; used on unload and shutdown.
    void DestroyScene(Scene& scene);

    // Step dispatch over the dispatch lists.
    void DispatchPhysicsStep();
    void DispatchFrame();
    void DispatchLateFrame();
    // Each module's BeginComponentGui runs before each component's OnGui (the GUI resets its state).
    void DispatchGui(const std::vector<std::unique_ptr<EngineModule>>& modules);
    void DispatchGizmos(Gizmos& gizmos);
    void DispatchApplicationPause(bool paused);
    // To the created, enabled components of active objects, started or not.
    void DispatchSceneLoaded(int sceneIndex);
    // To the enabled components of one active object whose type has BIT, in execution order.
    template <class F>
    void DispatchToObject(Object& object, uint32_t bit, F&& call);

    // Active objects not being destroyed, in scene order (persistent ones last).
    const std::vector<Object*>& ActiveObjects();

    RoutineScheduler& Routines() { return routines_; }

private:
    struct List {
        explicit List(uint32_t callbackBit) : bit(callbackBit) {}
        uint32_t bit;
        std::vector<Component*> items;
        bool dirty = true;
        int iterating = 0;
    };
    struct SortEntry {
        int order;
        uint32_t sequence;
        Component* component;
    };
    struct PendingStart {
        Handle handle;
        int order;
        uint32_t sequence;
    };

    void Rebuild(List& list);
    template <class F>
    void Dispatch(List& list, F&& call);
    void CollectActive(Object& object);
    void CollectDestroySteps(Object& object, std::vector<SortEntry>& entries);
    void RunDestroySteps(std::vector<SortEntry>& entries);
    void StopSubtreeRoutines(Object& object);
    void FreeObject(Object& object);

    Scene* current_ = nullptr;
    Scene* persistent_ = nullptr;
    std::vector<Object*> activeObjects_;
    bool activeDirty_ = true;
    uint64_t treeVersion_ = 0;
    List physics_{kCallsPhysicsStep};
    List frame_{kCallsFrame};
    List lateFrame_{kCallsLateFrame};
    List gui_{kCallsGui};
    List gizmos_{kCallsGizmos};
    List pause_{kCallsApplicationPause};
    std::vector<SortEntry> sortScratch_;
    ScratchStack<SortEntry> createScratch_;  // CreateObjects runs nested when a creation step activates

    std::vector<PendingStart> pendingStarts_;
    std::vector<PendingStart> startBatch_;
    uint32_t startSequence_ = 0;

    std::vector<Handle> pendingObjectDestroys_;
    std::vector<Handle> pendingComponentDestroys_;
    std::vector<Handle> destroyBatch_;

    RoutineScheduler routines_;
};

// Runs a lifecycle step, logging an exception that escapes it as an error; the loop goes on.
template <class F>
void GuardedStep(F&& step);
void LogEscapedException(std::exception_ptr error);

template <class F>
void GuardedStep(F&& step) {
    try {
        step();
    } catch (...) {
        LogEscapedException(std::current_exception());
    }
}

}  // namespace vtr

// ---- Template definitions.
#include "platform/core/object.h"

namespace vtr {

template <class F>
void Lifecycle::DispatchToObject(Object& object, uint32_t bit, F&& call) {
    if (!object.ActiveInHierarchy() || object.IsBeingDestroyed()) return;
    // Few components share an object: a small insertion sort on the stack keeps execution order.
    constexpr size_t kInline = 64;
    Component* inlineBuffer[kInline];
    std::vector<Component*> overflow;
    Component** matches = inlineBuffer;
    size_t count = 0;
    const auto& components = object.Components();
    if (components.size() > kInline) {
        overflow.resize(components.size());
        matches = overflow.data();
    }
    for (const auto& owned : components) {
        Component* component = owned.get();
        if ((component->Type().callbacks & bit) == 0 || !component->started_ ||
            !component->IsActiveAndEnabled()) {
            continue;
        }
        size_t at = count++;
        while (at > 0 && matches[at - 1]->Type().executionOrder > component->Type().executionOrder) {
            matches[at] = matches[at - 1];
            --at;
        }
        matches[at] = component;
    }
    for (size_t i = 0; i < count; ++i) {
        Component* component = matches[i];
        if (!component->IsActiveAndEnabled()) continue;
        GuardedStep([&] { call(*component); });
    }
}

}  // namespace vtr
