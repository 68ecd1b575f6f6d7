/*
 * Runs component callbacks through their life: creation, start, repeated steps and destruction.
 * Structural changes raise flags, and the next dispatch walks the scenes again through
 * ActiveObjects and rebuilds its sorted list. CreateObjects runs creation steps and queues starts;
 * a component can enter the dispatch lists once RunPendingStarts has marked it started.
 * Destruction has two halves: RequestDestroy marks and queues, and ProcessPendingDestroys runs the
 * destruction steps and frees. That second half must not run while a list is being walked, because
 * the lists hold raw pointers.
 */
#include "platform/core/lifecycle.h"

#include <algorithm>
#include <string>

#include "platform/base/error.h"
#include "platform/base/log.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"

namespace vtr {

// Rethrows the exception to recover its type, so ERROR must not be null. GuardedStep meets this by
// calling from inside its catch block.
void LogEscapedException(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const Error& e) {
        Log::Error(std::string(e.what()) + "\n" + e.Trace());
    } catch (const std::exception& e) {
        Log::Error(e.what());
    } catch (...) {
        Log::Error("An exception of unknown type escaped a lifecycle step");
    }
}

namespace {

// std::sort does not keep the order of equal elements, so the sequence number breaks ties: (order
// 0, sequence 5) comes before (0, 7), and (-10, 9) before both.
bool ByOrder(const auto& a, const auto& b) {
    return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
}

}  // namespace

void Lifecycle::SetScenes(Scene* current, Scene* persistent) {
    current_ = current;
    persistent_ = persistent;
    MarkTreeChanged();
}

void Lifecycle::MarkTreeChanged() {
    ++treeVersion_;
    MarkDirty();
}

// Raises flags without rebuilding, so many changes between two dispatches cost one rebuild per
// list used. A pass already running sees its list's flag and begins to check each remaining
// component.
void Lifecycle::MarkDirty() {
    activeDirty_ = true;
    for (List* list : {&physics_, &frame_, &lateFrame_, &gui_, &gizmos_, &pause_}) list->dirty = true;
}

// Stops at an inactive or dying object, which leaves out its whole subtree. A parent is added
// before its children, and this is the scene order that ties are broken by.
void Lifecycle::CollectActive(Object& object) {
    if (!object.ActiveInHierarchy() || object.IsBeingDestroyed()) return;
    activeObjects_.push_back(&object);
    for (Node* child : object.GetNode().Children()) CollectActive(child->GetObject());
}

// Returns a reference to the shared cache. A call after a structural change refills it in place,
// so do not run steps while looping over the result.
const std::vector<Object*>& Lifecycle::ActiveObjects() {
    if (activeDirty_) {
        activeObjects_.clear();
        for (Scene* scene : {current_, persistent_}) {
            if (scene == nullptr) continue;
            for (Object* root : scene->Roots()) CollectActive(*root);
        }
        activeDirty_ = false;
    }
    return activeObjects_;
}

// Checks the component's own flags alone, since ActiveObjects has already dealt with the object's
// state. Components not yet started are left out; RunPendingStarts marks the lists dirty again
// once they are.
void Lifecycle::Rebuild(List& list) {
    sortScratch_.clear();
    uint32_t sequence = 0;
    for (Object* object : ActiveObjects()) {
        for (const auto& owned : object->Components()) {
            Component* component = owned.get();
            if ((component->Type().callbacks & list.bit) == 0 || !component->started_ ||
                !component->enabled_ || component->destroyed_) {
                continue;
            }
            sortScratch_.push_back({component->Type().executionOrder, sequence++, component});
        }
    }
    std::sort(sortScratch_.begin(), sortScratch_.end(),
              [](const SortEntry& a, const SortEntry& b) { return ByOrder(a, b); });
    list.items.clear();
    for (const SortEntry& entry : sortScratch_) list.items.push_back(entry.component);
    list.dirty = false;
}

template <class F>
void Lifecycle::Dispatch(List& list, F&& call) {
    // A pass nested in another over the same list (a step that dispatches again) keeps the list
    // it walks; nothing is freed during a pass, so stale entries are safe and re-checked below.
    if (list.dirty && list.iterating == 0) Rebuild(list);
    // While this count is above zero the list is not rebuilt, so the indices below stay valid.
    // Components started during the pass join at the next outermost dispatch.
    ++list.iterating;
    for (size_t i = 0; i < list.items.size(); ++i) {
        Component* component = list.items[i];
        // The rebuild took only active, enabled components; until a structural change marks the
        // list dirty (a step switching one off, destroying it or deactivating its object), each
        // one still is.
        if (list.dirty && !component->IsActiveAndEnabled()) continue;
        // An exception from the step ends inside GuardedStep, so the loop goes on and the count
        // below is lowered again.
        GuardedStep([&] { call(*component); });
    }
    --list.iterating;
}

void Lifecycle::DispatchPhysicsStep() {
    Dispatch(physics_, [](Component& c) { c.OnPhysicsStep(); });
}
void Lifecycle::DispatchFrame() {
    Dispatch(frame_, [](Component& c) { c.OnFrame(); });
}
void Lifecycle::DispatchLateFrame() {
    Dispatch(lateFrame_, [](Component& c) { c.OnLateFrame(); });
}
void Lifecycle::DispatchGui(const std::vector<std::unique_ptr<EngineModule>>& modules) {
    // The modules' calls share one guarded step with OnGui: if a module throws, this component's
    // OnGui is skipped and the next component still gets its turn.
    Dispatch(gui_, [&modules](Component& c) {
        for (const auto& module : modules) module->BeginComponentGui(c);
        c.OnGui();
    });
}
void Lifecycle::DispatchGizmos(Gizmos& gizmos) {
    Dispatch(gizmos_, [&gizmos](Component& c) { c.OnGizmos(gizmos); });
}
void Lifecycle::DispatchApplicationPause(bool paused) {
    Dispatch(pause_, [paused](Component& c) { c.OnApplicationPause(paused); });
}

void Lifecycle::DispatchSceneLoaded(int sceneIndex) {
    // All receivers are collected before the first call, because a step may change the tree and
    // make ActiveObjects refill its vector. Each one is checked again just before its own call.
    std::vector<SortEntry> entries;
    uint32_t sequence = 0;
    for (Object* object : ActiveObjects()) {
        for (const auto& owned : object->Components()) {
            Component* component = owned.get();
            if ((component->Type().callbacks & kCallsSceneLoaded) != 0 && component->created_ &&
                component->IsActiveAndEnabled()) {
                entries.push_back({component->Type().executionOrder, sequence++, component});
            }
        }
    }
    std::sort(entries.begin(), entries.end(),
              [](const SortEntry& a, const SortEntry& b) { return ByOrder(a, b); });
    for (const SortEntry& entry : entries) {
        if (!entry.component->IsActiveAndEnabled()) continue;
        GuardedStep([&] { entry.component->OnSceneLoaded(sceneIndex); });
    }
}

void Lifecycle::CreateObjects(std::span<Object* const> objects) {
    const ScratchStack<SortEntry>::Lease lease(createScratch_);
    std::vector<SortEntry>& entries = *lease;
    uint32_t sequence = 0;
    // Collected before any creation step runs, so components that those steps add are not part of
    // this batch.
    for (Object* object : objects) {
        for (const auto& owned : object->Components()) {
            entries.push_back({owned->Type().executionOrder, sequence++, owned.get()});
        }
    }
    std::sort(entries.begin(), entries.end(),
              [](const SortEntry& a, const SortEntry& b) { return ByOrder(a, b); });
    for (const SortEntry& entry : entries) {
        Component& component = *entry.component;
        // An earlier creation step may have deactivated or destroyed this one's object: it is
        // created when it becomes active again, or never.
        if (component.created_ || component.destroyed_ || !component.object_->ActiveInHierarchy() ||
            component.object_->IsBeingDestroyed()) {
            continue;
        }
        // Set before the call, so that a nested CreateObjects over the same object does not create
        // it twice. A creation step that throws is not repeated either.
        component.created_ = true;
        GuardedStep([&] { component.OnCreate(); });
    }
    // Queued after the whole batch is created. This also covers components created earlier whose
    // start was dropped while they were inactive; QueueStart filters out the rest.
    for (const SortEntry& entry : entries) QueueStart(*entry.component);
}

void Lifecycle::CreateAdded(Component& component) {
    component.created_ = true;
    GuardedStep([&] { component.OnCreate(); });
    QueueStart(component);
}

// May be called repeatedly: a component already queued or started is ignored. The queue holds a
// handle, not a pointer, because the component may be freed before its start runs.
void Lifecycle::QueueStart(Component& component) {
    if (!component.created_ || component.started_ || component.startQueued_ ||
        !component.IsActiveAndEnabled()) {
        return;
    }
    component.startQueued_ = true;
    pendingStarts_.push_back({component.handle_, component.Type().executionOrder, startSequence_++});
}

void Lifecycle::RunPendingStarts() {
    // Order holds within a round, not across rounds. If a start step of order 5 queues one of
    // order -1, the new one still waits until the current batch is done.
    while (!pendingStarts_.empty()) {
        // Starts queued by these start steps run in the next round, after the current one.
        startBatch_.swap(pendingStarts_);
        std::sort(startBatch_.begin(), startBatch_.end(),
                  [](const PendingStart& a, const PendingStart& b) { return ByOrder(a, b); });
        for (const PendingStart& pending : startBatch_) {
            auto* component = static_cast<Component*>(pending.handle.Target());
            if (component == nullptr) continue;
            // Cleared before the check below, or a component skipped there could not be queued
            // again later.
            component->startQueued_ = false;
            // Disabled or deactivated since it was queued: queued again when that is undone.
            if (component->started_ || !component->IsActiveAndEnabled()) continue;
            // Set before the call, so a component whose start step throws still counts as started.
            // Marking the lists dirty lets the next dispatch include it.
            component->started_ = true;
            MarkDirty();
            GuardedStep([&] { component->OnStart(); });
        }
        startBatch_.clear();
    }
}

// Works for first activation and reactivation alike: components already created are passed over
// and at most have their start queued.
void Lifecycle::Activated(std::span<Object* const> objects) {
    CreateObjects(objects);
}

// Routines are ended, not paused; Activated does not bring them back.
void Lifecycle::Deactivated(std::span<Object* const> objects) {
    for (Object* object : objects) {
        for (const auto& component : object->Components()) routines_.StopAll(*component);
    }
}

void Lifecycle::RequestDestroy(Object& object) {
    if (object.IsBeingDestroyed()) return;
    struct Mark {
        void operator()(Object& o) {
            o.destroyPending_ = true;
            for (Node* child : o.GetNode().Children()) (*this)(child->GetObject());
        }
    };
    // The whole subtree is marked at once, so it drops out of ActiveObjects right away, but only
    // the top object is queued. A later request for one of its descendants returns early.
    Mark{}(object);
    StopSubtreeRoutines(object);
    pendingObjectDestroys_.push_back(object.GetHandle());
    MarkTreeChanged();
}

void Lifecycle::RequestDestroy(Component& component) {
    if (component.destroyed_) return;
    // Takes the component out of dispatch at once, while its memory stays until
    // ProcessPendingDestroys.
    component.destroyed_ = true;
    component.GetNode().NoteWatchedChange();
    routines_.StopAll(component);
    pendingComponentDestroys_.push_back(component.handle_);
    MarkTreeChanged();
}

void Lifecycle::CollectDestroySteps(Object& object, std::vector<SortEntry>& entries) {
    for (const auto& owned : object.Components()) {
        // The current size serves as the sequence number, so on equal order a parent's components
        // are destroyed before those of its children.
        entries.push_back({owned->Type().executionOrder, static_cast<uint32_t>(entries.size()), owned.get()});
    }
    for (Node* child : object.GetNode().Children()) CollectDestroySteps(child->GetObject(), entries);
}

void Lifecycle::RunDestroySteps(std::vector<SortEntry>& entries) {
    std::sort(entries.begin(), entries.end(),
              [](const SortEntry& a, const SortEntry& b) { return ByOrder(a, b); });
    for (const SortEntry& entry : entries) {
        Component& component = *entry.component;
        // A component that was never created gets no destruction step. The flag also matters for
        // duplicates: when a child and then its parent are requested, both are in the batch and
        // the child's components are collected twice.
        if (!component.created_ || component.destroyStepRun_) continue;
        component.destroyStepRun_ = true;
        GuardedStep([&] { component.OnDestroy(); });
    }
}

void Lifecycle::StopSubtreeRoutines(Object& object) {
    for (const auto& component : object.Components()) routines_.StopAll(*component);
    for (Node* child : object.GetNode().Children()) StopSubtreeRoutines(child->GetObject());
}

void Lifecycle::FreeObject(Object& object) {
    // Stopped again, since destruction steps may have started routines after the request. The
    // object is then unlinked from its parent or the root list before it is freed, so that neither
    // keeps a pointer to it.
    StopSubtreeRoutines(object);
    Scene& scene = object.GetScene();
    if (object.GetNode().Parent() != nullptr) {
        object.GetNode().Detach();
    } else {
        scene.RemoveRoot(object);
    }
    scene.FreeSubtree(object);
}

void Lifecycle::ProcessPendingDestroys() {
    std::vector<SortEntry> entries;
    // Requests made by destruction steps land in the pending lists, not in the batch being walked,
    // and the loop repeats until both are empty.
    while (!pendingObjectDestroys_.empty() || !pendingComponentDestroys_.empty()) {
        // Single components whose object is not going as well.
        destroyBatch_.swap(pendingComponentDestroys_);
        entries.clear();
        for (Handle handle : destroyBatch_) {
            auto* component = static_cast<Component*>(handle.Target());
            if (component != nullptr && !component->GetObject().IsBeingDestroyed()) {
                entries.push_back(
                    {component->Type().executionOrder, static_cast<uint32_t>(entries.size()), component});
            }
        }
        RunDestroySteps(entries);
        for (Handle handle : destroyBatch_) {
            auto* component = static_cast<Component*>(handle.Target());
            // Looked up again because a destruction step above may have requested the whole
            // object. The component is then left to the object's batch, where its run flag
            // prevents a second OnDestroy.
            if (component == nullptr || component->GetObject().IsBeingDestroyed()) continue;
            routines_.StopAll(*component);
            auto& owned = component->object_->components_;
            std::erase_if(owned, [component](const auto& c) { return c.get() == component; });
        }
        destroyBatch_.clear();

        // Whole objects: every destruction step of the batch first, then the frees, so that a
        // destruction step never sees another object of the batch half gone.
        destroyBatch_.swap(pendingObjectDestroys_);
        entries.clear();
        for (Handle handle : destroyBatch_) {
            if (auto* object = static_cast<Object*>(handle.Target())) CollectDestroySteps(*object, entries);
        }
        RunDestroySteps(entries);
        for (Handle handle : destroyBatch_) {
            // An object freed with an ancestor earlier in the batch reads as dead here.
            if (auto* object = static_cast<Object*>(handle.Target())) FreeObject(*object);
        }
        destroyBatch_.clear();
        // The requests marked the tree already, but a destruction step may have refilled the
        // active objects since. Marking after the frees keeps those pointers from being used
        // again.
        MarkTreeChanged();
    }
}

void Lifecycle::DestroyScene(Scene& scene) {
    std::vector<SortEntry> entries;
    // A copy, because destruction steps may add or remove roots during the walk.
    const std::vector<Object*> roots = scene.Roots();
    for (Object* root : roots) CollectDestroySteps(*root, entries);
    RunDestroySteps(entries);
    // Destruction steps may have added objects or components; everything of the scene goes.
    for (Object* root : scene.Roots()) StopSubtreeRoutines(*root);
    scene.FreeAll();
    MarkTreeChanged();
}

}  // namespace vtr
