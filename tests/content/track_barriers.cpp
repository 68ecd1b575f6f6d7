/*
 * Tells whether a position lies beyond a track barrier. The constructor copies the waypoint
 * positions and takes a layer mask from the scene; Outside then finds the closest point of that
 * line and casts a level ray from it to the position. Positions are copied once, so later scene
 * changes go unnoticed.
 */
#include "tests/content/track_barriers.h"

#include <algorithm>
#include <optional>

#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/math/mathf.h"
#include "platform/physics/physics.h"
#include "race/race_manager.h"
#include "track/container_order.h"
#include "track/way_point_manager.h"

namespace vtr::test {
namespace {

constexpr float kProbeLift = 0.3f;  // m above a car's origin the probe runs, through its box

}  // namespace

TrackBarriers::TrackBarriers() {
    const Race_Manager* manager = FindObjectOfType<Race_Manager>();
    const Object* barriers = FindObject("Scenery/BarrierColliders");
    if (manager == nullptr || !manager->Waypoints || barriers == nullptr ||
        barriers->GetNode().Children().empty())
        return;
    for (const Node* node : ContainerOrder(manager->Waypoints.Get())) line_.push_back(node->Position());
    const auto* waypoints = manager->Waypoints->GetComponent<WayPointManager>();
    closed_ = waypoints != nullptr && waypoints->CloseSpline;
    // The first child's layer stands for every barrier: a collider on another layer is not hit.
    mask_.bits = 1u << barriers->GetNode().Children().front()->GetObject().Layer();
    valid_ = true;
}

// Needs a non-empty line, which Outside ensures by checking Valid() first. Distances ignore
// height.
Vector3 TrackBarriers::NearestOnLine(const Vector3& point) const {
    Vector3 best = line_.front();
    float bestDistance = Mathf::Infinity;
    // With 4 waypoints a closed line has 4 segments, the last running from index 3 back to 0; an
    // open one has 3.
    const size_t segments = closed_ ? line_.size() : line_.size() - 1;
    for (size_t i = 0; i < segments; ++i) {
        const Vector3 a = line_[i];
        const Vector3 b = line_[(i + 1) % line_.size()];
        Vector3 ab = b - a;
        ab.y = 0.0f;
        Vector3 ap = point - a;
        ap.y = 0.0f;
        const float length2 = Vector3::Dot(ab, ab);
        // Coincident waypoints give length 0, so t stays 0 instead of dividing by zero.
        const float t = length2 > 0.0f ? std::clamp(Vector3::Dot(ap, ab) / length2, 0.0f, 1.0f) : 0.0f;
        const Vector3 candidate = a + (b - a) * t;
        Vector3 offset = point - candidate;
        offset.y = 0.0f;
        if (offset.Magnitude() < bestDistance) {
            bestDistance = offset.Magnitude();
            best = candidate;
        }
    }
    return best;
}

bool TrackBarriers::Outside(const Vector3& position) const {
    if (!Valid()) return false;
    const Vector3 probe = position + Vector3::up * kProbeLift;
    Vector3 from = NearestOnLine(probe);
    from.y = probe.y;
    const Vector3 out = probe - from;
    const float reach = out.Magnitude();
    if (reach < 0.01f) return false;
    // The ray ends at the probe: with a barrier 6 m out, a car at 5 m gets no hit.
    return Physics::Raycast(from, out / reach, reach, mask_, QueryTriggers::Ignore).has_value();
}

}  // namespace vtr::test
