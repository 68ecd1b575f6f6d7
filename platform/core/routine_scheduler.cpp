/*
 * Keeps started routines in a list and steps each one again once its recorded wait is met. Start
 * runs a routine up to its first wait; the two Resume passes then test waits through ResumeWhere,
 * and Step runs one routine and stamps the frame and physics step in which it suspended. Stopping
 * only marks an entry finished. Compact erases marked entries, and does so only while no pass is
 * under way, so the indices and references a pass holds stay good.
 */
#include "platform/core/routine_scheduler.h"

#include <algorithm>

#include "platform/core/lifecycle.h"
#include "platform/core/time.h"
#include "platform/core/time_control.h"

namespace vtr {

void Routine::Resume() {
    if (Done()) return;
    handle_.resume();
    // The exchange empties the promise's error before the rethrow, so one failure is thrown once.
    if (std::exception_ptr error = std::exchange(handle_.promise().error, nullptr))
        std::rethrow_exception(error);
}

namespace detail {
RoutineWait WaitForGameSeconds(float seconds) {
    RoutineWait wait{RoutineWait::Kind::GameSeconds};
    // An absolute deadline, not a countdown: a wait of 0.5 made at game time 10 is met by the
    // first later frame pass that reads 10.5 or more.
    wait.until = Time::GameTimeDouble() + static_cast<double>(seconds);
    return wait;
}
RoutineWait WaitForRealSeconds(float seconds) {
    RoutineWait wait{RoutineWait::Kind::RealSeconds};
    wait.until = Time::RealTime() + static_cast<double>(seconds);
    return wait;
}
}  // namespace detail

RoutineId RoutineScheduler::Start(Component& owner, Routine routine) {
    if (routine.Done()) return 0;
    auto entry = std::make_unique<Entry>();
    entry->id = nextId_++;
    entry->owner = &owner;
    entry->routine = std::move(routine);
    // Stays valid if the routine starts others and entries_ reallocates, because the vector holds
    // pointers to the entries.
    Entry& started = *entry;
    entries_.push_back(std::move(entry));
    // Above zero, Compact erases nothing, so the entry outlives any Stop the routine's own code
    // makes and can still be read below.
    ++passDepth_;
    Step(started);
    --passDepth_;
    const RoutineId id = started.finished ? 0 : started.id;
    Compact();
    return id;
}

void RoutineScheduler::Step(Entry& entry) {
    entry.running = true;
    try {
        entry.routine.Resume();
    } catch (...) {
        // The routine ends; its owner and every other routine go on.
        LogEscapedException(std::current_exception());
        entry.finished = true;
    }
    // Cleared before Finish, which releases the coroutine only when it is not running.
    entry.running = false;
    if (entry.finished || entry.routine.Done()) {
        Finish(entry);
        return;
    }
    entry.waitFrame = Time::FrameCount();
    entry.waitStep = TimeControl::PhysicsStepCount();
}

void RoutineScheduler::Finish(Entry& entry) {
    entry.finished = true;
    // A routine that stops itself is still on the stack: its frame goes once it has suspended.
    if (!entry.running) entry.routine = Routine();
}

void RoutineScheduler::Stop(RoutineId id) {
    for (auto& entry : entries_) {
        if (entry->id == id && !entry->finished) Finish(*entry);
    }
    Compact();
}

void RoutineScheduler::StopAll(const Component& owner) {
    for (auto& entry : entries_) {
        if (entry->owner == &owner && !entry->finished) Finish(*entry);
    }
    Compact();
}

void RoutineScheduler::StopEverything() {
    for (auto& entry : entries_) {
        if (!entry->finished) Finish(*entry);
    }
    Compact();
}

template <class Ready>
void RoutineScheduler::ResumeWhere(Ready&& ready) {
    ++passDepth_;
    // Routines started during the pass ran up to their first wait already.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        // Looked up by index each turn: a stepped routine may start others, and the growing vector
        // would invalidate iterators.
        Entry& entry = *entries_[i];
        if (entry.finished || entry.running || !ready(entry)) continue;
        Step(entry);
    }
    --passDepth_;
    Compact();
}

void RoutineScheduler::ResumePhysicsStepWaits(uint64_t step) {
    ResumeWhere([step](const Entry& entry) {
        return entry.routine.Wait().kind == RoutineWait::Kind::NextPhysicsStep && entry.waitStep < step;
    });
}

void RoutineScheduler::ResumeFrameWaits(int64_t frame) {
    const double gameTime = Time::GameTimeDouble();
    const double realTime = Time::RealTime();
    ResumeWhere([frame, gameTime, realTime](const Entry& entry) {
        // A wait made in frame 100 is first considered in frame 101, even one of zero seconds.
        if (entry.waitFrame >= frame) return false;
        const RoutineWait& wait = entry.routine.Wait();
        switch (wait.kind) {
            case RoutineWait::Kind::None:
            case RoutineWait::Kind::NextFrame:
                return true;
            case RoutineWait::Kind::GameSeconds:
                return gameTime >= wait.until;
            case RoutineWait::Kind::RealSeconds:
                return realTime >= wait.until;
            case RoutineWait::Kind::Operation:
                return wait.operation == nullptr || wait.operation->IsDone();
            case RoutineWait::Kind::NextPhysicsStep:
                return false;
        }
        return false;
    });
}

size_t RoutineScheduler::Count() const {
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& entry) { return !entry->finished; }));
}

void RoutineScheduler::Compact() {
    // Erasing waits for the outermost pass to end; the Compact that follows it clears everything
    // marked meanwhile.
    if (passDepth_ != 0) return;
    std::erase_if(entries_, [](const auto& entry) { return entry->finished && !entry->running; });
}

}  // namespace vtr
