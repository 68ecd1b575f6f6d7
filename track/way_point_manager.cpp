/*
 * Turns an ordered list of waypoint nodes into a timed path on a spline interpolator and previews
 * it in the overlay. The preview fetches the nodes, fills the interpolator found on start, samples
 * it segment by segment and resets it, so a path already held there is lost. The segment count is
 * shared state: both the preview and GetTransforms write it.
 */
#include "track/way_point_manager.h"

#include "platform/core/fields.h"
#include "platform/core/gizmos.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "track/container_order.h"
#include "track/spline_interpolator.h"
#include "track/way_point_item.h"

namespace vtr {

VTR_COMPONENT(WayPointManager);

void SetupWaypointPath(SplineInterpolator& interp, std::span<Node* const> nodes, float duration,
                       bool closed) {
    interp.Reset();
    const size_t n = nodes.size();
    // Returning after the reset leaves no stale path, and keeps the divisor below from being zero
    // for a single node on an open line.
    if (n < 2) return;
    const float d = static_cast<float>(closed ? n : n - 1);
    // Five nodes over 10 s: open gives steps of 2.5 s and times 0 to 10; closed gives steps of 2
    // s, times 0 to 8 and the join at 10.
    const float step = duration / d;
    for (size_t i = 0; i < n; ++i) {
        const Node& node = *nodes[i];
        interp.AddPoint(node.Position(), node.Rotation(), step * static_cast<float>(i), Vector2(0.0f, 1.0f));
    }
    if (closed) interp.SetAutoCloseMode(step * static_cast<float>(n));
}

void WayPointManager::Fields(FieldVisitor& f) {
    f("ShowHelperIcons", ShowHelperIcons);
    f("ShowHelperSpline", ShowHelperSpline);
    f("CloseSpline", CloseSpline);
    f("HelperSplineColor", HelperSplineColor);
    f("SplineSoftnessFactor", SplineSoftnessFactor);
    f("Duration", Duration);
}

void WayPointManager::OnStart() {
    mSplineInterp = GetComponent<SplineInterpolator>();
}

void WayPointManager::OnPhysicsStep() {
    Node& node = GetNode();
    if (node.Position() != Vector3::zero) node.SetPosition(Vector3::zero);
}

void WayPointManager::SetupSplineInterpolator(SplineInterpolator& interp,
                                              std::span<Node* const> trans) const {
    SetupWaypointPath(interp, trans, Duration, CloseSpline);
}

void WayPointManager::OnGizmos(Gizmos& gizmos) {
    SplineInterpolator* interp = mSplineInterp.Get();
    if (!ShowHelperSpline || interp == nullptr) return;
    const std::vector<Node*> waypoints = ContainerOrder(GetNode());
    if (waypoints.size() < 2) return;
    const int32_t count = static_cast<int32_t>(waypoints.size());
    // Raises the field itself, not a local copy, so the higher count stays; it also keeps the
    // division by segments away from zero.
    if (SplineSoftnessFactor < count) SplineSoftnessFactor = count;

    SetupSplineInterpolator(*interp, waypoints);
    interp->StartInterpolation(nullptr, false, eWrapMode::ONCE);
    gizmos.SetColor(HelperSplineColor);
    Vector3 from = waypoints.front()->Position();
    const float segments = static_cast<float>(SplineSoftnessFactor);
    for (int32_t i = 1; i <= SplineSoftnessFactor; ++i) {
        // Starting at i = 1 skips the first waypoint, already held in from; the last sample falls
        // at Duration.
        const Vector3 to = interp->GetHermiteAtTime(static_cast<float>(i) * Duration / segments);
        gizmos.DrawLine(from, to);
        from = to;
    }
    // Left started, the interpolator's clock would end its run after Duration and place this
    // container at the last waypoint, moving every waypoint with it until the next physics step.
    interp->Reset();
}

std::vector<Node*> WayPointManager::GetTransforms() {
    std::vector<Node*> waypoints = ContainerOrder(GetNode());
    // Overwrites a count set by hand: 4 waypoints give 12, none give 0.
    SplineSoftnessFactor = static_cast<int32_t>(waypoints.size()) * 3;
    return waypoints;
}

void WayPointManager::ShowHideChildIcons(bool ShowIcons) {
    for (WayPointItem* item : GetObject().GetComponentsInChildren<WayPointItem>(true)) {
        // Only the icon is switched; the waypoint's red edge lines are still drawn.
        item->ShowIconGizmo = ShowIcons;
    }
}

}  // namespace vtr
