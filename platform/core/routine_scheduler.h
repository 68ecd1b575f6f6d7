#pragma once
// Runs the stepped routines of components: resumes each when what it waits for has happened, and
// stops a routine with its owner. Internal to the core; components use StartRoutine.
//
// Every wait resumes at the earliest one pass after the one in which it was made: NextFrame in the
// next frame, NextPhysicsStep in the next physics step, so a routine never resumes twice in the
// pass that started it.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/routine.h"

namespace vtr {

class Component;

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs ROUTINE at once up to its first wait. Returns 0 when it ended there (or was empty).
    RoutineId Start(Component& owner, Routine routine);
    void Stop(RoutineId id);
    void StopAll(const Component& owner);
    void StopEverything();

    // After the physics-step callbacks of physics step number STEP.
    void ResumePhysicsStepWaits(uint64_t step);
    // After the frame steps of frame number FRAME: time, frame and operation waits.
    void ResumeFrameWaits(int64_t frame);

    size_t Count() const;  // routines still waiting

private:
    struct Entry {
        RoutineId id = 0;
        const Component* owner = nullptr;
        Routine routine;
        int64_t waitFrame = 0;  // the frame in which the current wait was made
        uint64_t waitStep = 0;  // the physics step count when the current wait was made
        bool running = false;
        bool finished = false;
    };

    void Step(Entry& entry);
    void Finish(Entry& entry);
    void Compact();
    template <class Ready>
    void ResumeWhere(Ready&& ready);

    std::vector<std::unique_ptr<Entry>> entries_;
    RoutineId nextId_ = 1;
    int passDepth_ = 0;
};

}  // namespace vtr
