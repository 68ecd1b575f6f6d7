#pragma once
// Stepped routines: C++20 coroutines owned by a component.
//
//   Routine ShowAdsLater() {
//       co_await WaitSeconds{2.0f};   // scaled game time: never ends while the time scale is 0
//       ShowInterstitial();
//   }
//   ...
//   StartRoutine(ShowAdsLater());
//
// A routine runs at once up to its first wait. Waits on time and frames resume after the frame
// steps; waits on the physics step resume after that step's physics callbacks. A routine stops
// (its frame is destroyed) when its owner is destroyed or its owner's object is deactivated.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>

namespace vtr {

class AsyncOperation;

using RoutineId = uint64_t;

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { None, GameSeconds, RealSeconds, NextFrame, NextPhysicsStep, Operation };
    RoutineWait() = default;
    RoutineWait(Kind k) : kind(k) {}  // NOLINT: {Kind::NextFrame} reads as the wait itself
    Kind kind = Kind::None;
    double until = 0.0;  // GameSeconds: GameTimeDouble() to reach; RealSeconds: RealTime() to reach
    std::shared_ptr<AsyncOperation> operation;
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr error;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Done() const { return !handle_ || handle_.done(); }
    const RoutineWait& Wait() const { return handle_.promise().wait; }
    // Runs the routine up to its next wait; rethrows an error that escaped it.
    void Resume();

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace detail {
struct RoutineAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) { handle.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};
RoutineWait WaitForGameSeconds(float seconds);
RoutineWait WaitForRealSeconds(float seconds);
}  // namespace detail

struct WaitSeconds {
    float seconds;
    detail::RoutineAwaiter operator co_await() const { return {detail::WaitForGameSeconds(seconds)}; }
};
struct WaitRealSeconds {
    float seconds;
    detail::RoutineAwaiter operator co_await() const { return {detail::WaitForRealSeconds(seconds)}; }
};
struct NextFrame {
    detail::RoutineAwaiter operator co_await() const { return {{RoutineWait::Kind::NextFrame}}; }
};
struct NextPhysicsStep {
    detail::RoutineAwaiter operator co_await() const { return {{RoutineWait::Kind::NextPhysicsStep}}; }
};

// An asynchronous operation (a scene load): done after the frame in which it completes.
class AsyncOperation {
public:
    bool IsDone() const { return done_; }
    float Progress() const { return progress_; }
    void SetProgress(float progress) { progress_ = progress; }
    void Complete() {
        progress_ = 1.0f;
        done_ = true;
    }

private:
    bool done_ = false;
    float progress_ = 0.0f;
};

inline detail::RoutineAwaiter operator co_await(std::shared_ptr<AsyncOperation> operation) {
    RoutineWait wait{RoutineWait::Kind::Operation};
    wait.operation = std::move(operation);
    return {std::move(wait)};
}

}  // namespace vtr
