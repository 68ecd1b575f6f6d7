/*
 * Connects a component to the Lifecycle of the scene that holds its object, looked up through
 * object_ on each call rather than stored. Enabling and routine control go through that link.
 * Without an object or a lifecycle, SetEnabled just keeps the flag, a routine start is refused
 * with a warning, and stopping does nothing.
 */
#include "platform/core/component.h"

#include "platform/base/log.h"
#include "platform/core/lifecycle.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"

namespace vtr {

Component::~Component() {
    HandleTable::Remove(handle_);
}

Node& Component::GetNode() const {
    return object_->GetNode();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (object_ == nullptr) return;
    object_->GetNode().NoteWatchedChange();
    if (Lifecycle* lifecycle = object_->GetScene().GetLifecycle()) {
        lifecycle->MarkDirty();
        if (enabled) lifecycle->QueueStart(*this);
    }
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && !destroyed_ && object_ != nullptr && object_->ActiveInHierarchy() &&
           !object_->IsBeingDestroyed();
}

RoutineId Component::StartRoutine(Routine routine) {
    Lifecycle* lifecycle = object_ != nullptr ? object_->GetScene().GetLifecycle() : nullptr;
    // A null object_ gives a null lifecycle and the test ends there, so the object_ calls after it
    // are never reached with null. enabled_ is not tested: a disabled component on an active
    // object can still start routines.
    if (lifecycle == nullptr || destroyed_ || !object_->ActiveInHierarchy() || object_->IsBeingDestroyed()) {
        Log::Warning("Cannot start a routine on " +
                     std::string(type_ != nullptr ? type_->name : "a component") + " of \"" +
                     (object_ != nullptr ? object_->Name() : std::string()) +
                     "\": its object is inactive or destroyed");
        return 0;
    }
    return lifecycle->Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
    if (Lifecycle* lifecycle = object_ != nullptr ? object_->GetScene().GetLifecycle() : nullptr) {
        lifecycle->Routines().Stop(id);
    }
}

void Component::StopAllRoutines() {
    if (Lifecycle* lifecycle = object_ != nullptr ? object_->GetScene().GetLifecycle() : nullptr) {
        lifecycle->Routines().StopAll(*this);
    }
}

void Component::Fields(FieldVisitor& fields) {
    (void)fields;
}

}  // namespace vtr
