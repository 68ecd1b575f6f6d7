#pragma once
// The distance points a racer measures along, in container order, with a count of the writes
// through it: a racer that checked the points at one count knows the list itself is unchanged
// while the count holds. Reading through a non-const reference counts as a write, because the
// caller may then move the point or put another one in its place.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/node.h"
#include "platform/core/ref.h"

namespace vtr {

class DistancePointList {
public:
    DistancePointList& operator=(std::vector<Ref<Node>> points) {
        points_ = std::move(points);
        ++writes_;
        return *this;
    }

    const std::vector<Ref<Node>>& All() const { return points_; }
    size_t size() const { return points_.size(); }
    bool empty() const { return points_.empty(); }
    const Ref<Node>& operator[](size_t i) const { return points_[i]; }
    Ref<Node>& operator[](size_t i) {
        ++writes_;
        return points_[i];
    }
    void clear() {
        points_.clear();
        ++writes_;
    }
    template <typename... Args>
    Ref<Node>& emplace_back(Args&&... args) {
        ++writes_;
        return points_.emplace_back(std::forward<Args>(args)...);
    }
    std::vector<Ref<Node>>::const_iterator begin() const { return points_.begin(); }
    std::vector<Ref<Node>>::const_iterator end() const { return points_.end(); }

    uint64_t Writes() const { return writes_; }

private:
    std::vector<Ref<Node>> points_;
    uint64_t writes_ = 0;
};

}  // namespace vtr
