#pragma once
// Results of the outside services wait here until the services module delivers them, once per
// frame, so that a result never arrives inside the call that asked for it. A callback posted while
// the queue delivers (a result that asks for more) waits for the next delivery.

#include <functional>
#include <vector>

namespace vtr {

class CallbackQueue {
public:
    void Post(std::function<void()> callback);
    // Runs the callbacks posted before this call, in posting order.
    void Deliver();
    bool Empty() const { return pending_.empty(); }
    // Drops every waiting callback without running it.
    void Clear() { pending_.clear(); }

private:
    std::vector<std::function<void()>> pending_;
    std::vector<std::function<void()>> delivering_;  // kept to reuse its storage
};

}  // namespace vtr
