#include "race/distance_point_watch.h"

#include "platform/core/time.h"
#include "track/container_order.h"

namespace vtr {

uint64_t DistancePointWatch::Version(const Object* container) {
    if (!taken_) {
        taken_ = true;
        const std::vector<Node*> nodes = ContainerOrder(container);
        points_.assign(nodes.begin(), nodes.end());
        worldVersions_.assign(points_.size(), 0);
    }
    const int64_t frame = Time::FrameCount();
    if (frame == checkedFrame_) return version_;
    checkedFrame_ = frame;
    bool changed = false;
    for (size_t i = 0; i < points_.size(); ++i) {
        const Node* point = points_[i].Get();
        const uint64_t seen = point != nullptr ? point->WorldVersion() : 0;
        changed = changed || seen != worldVersions_[i];
        worldVersions_[i] = seen;
    }
    if (changed) ++version_;
    return version_;
}

}  // namespace vtr
