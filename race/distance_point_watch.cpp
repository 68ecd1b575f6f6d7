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
    // Written only where a point changed: the loop then stores nothing on a still track, and the
    // handle table need not be read again after each point.
    bool changed = false;
    const size_t count = points_.size();
    const Ref<Node>* points = points_.data();
    uint64_t* versions = worldVersions_.data();
    for (size_t i = 0; i < count; ++i) {
        const Node* point = points[i].Get();
        const uint64_t seen = point != nullptr ? point->WorldVersion() : 0;
        if (seen != versions[i]) {
            versions[i] = seen;
            changed = true;
        }
    }
    if (changed) ++version_;
    return version_;
}

}  // namespace vtr
