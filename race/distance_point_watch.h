#pragma once
// Whether any of the race's distance points moved, turned or went, checked at most once per frame
// however many racers ask: each racer compares the version it measured its path at. A point moved
// during a frame after the check counts from the next frame.

#include <cstdint>
#include <vector>

#include "platform/core/node.h"
#include "platform/core/ref.h"

namespace vtr {

class Object;

class DistancePointWatch {
public:
    // A new value whenever a point below CONTAINER (taken in container order at the first call)
    // changed since the check of an earlier frame.
    uint64_t Version(const Object* container);
    // The watched points, in container order; empty before the first Version call.
    const std::vector<Ref<Node>>& Points() const { return points_; }

private:
    std::vector<Ref<Node>> points_;
    std::vector<uint64_t> worldVersions_;  // 0 for a point that went
    bool taken_ = false;
    int64_t checkedFrame_ = -1;
    uint64_t version_ = 0;
};

}  // namespace vtr
