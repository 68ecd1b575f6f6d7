#include "platform/services/callback_queue.h"

#include <exception>
#include <string>
#include <utility>

#include "platform/base/log.h"

namespace vtr {

void CallbackQueue::Post(std::function<void()> callback) {
    if (callback) pending_.push_back(std::move(callback));
}

void CallbackQueue::Deliver() {
    if (pending_.empty()) return;
    std::swap(pending_, delivering_);
    for (auto& callback : delivering_) {
        // A failing result handler must not stop the others, nor the frame.
        try {
            callback();
        } catch (const std::exception& error) {
            Log::Error(std::string("A service result handler failed: ") + error.what());
        }
    }
    delivering_.clear();
}

}  // namespace vtr
