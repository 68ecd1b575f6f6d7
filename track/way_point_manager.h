#pragma once
// The waypoint container. Its nodes are the waypoint line in container order; it keeps itself at
// the world origin so that waypoint positions are world positions wherever it was placed. With
// the debug overlay on it previews the spline through its waypoints.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/color.h"

namespace vtr {

class Node;
class SplineInterpolator;

// The waypoint path on INTERP: Reset, then one node per waypoint at its world position and
// rotation, without easing, at the times duration / d × i (d = n − 1 for an open line, n for a
// closed one), and for a closed line the loop joined at DURATION. With fewer than 2 nodes there is
// no path: the interpolator is only reset.
void SetupWaypointPath(SplineInterpolator& interp, std::span<Node* const> nodes, float duration, bool closed);

class WayPointManager : public Component {
public:
    bool ShowHelperIcons = true;
    bool ShowHelperSpline = true;  // draw the spline preview in the debug overlay
    bool CloseSpline = false;      // the waypoint line is a closed loop
    Color HelperSplineColor = Color::red;
    int32_t SplineSoftnessFactor = 10;      // preview segments
    float Duration = 10.0f;                 // seconds of spline time for the preview
    Ref<SplineInterpolator> mSplineInterp;  // the interpolator on the same object, found on start

    void Fields(FieldVisitor& f) override;
    void OnStart() override;
    void OnPhysicsStep() override;
    // The spline preview: SplineSoftnessFactor segments in HelperSplineColor from the first
    // waypoint along the curve (ShowHelperSpline, at least 2 waypoints).
    void OnGizmos(Gizmos& gizmos) override;

    // The waypoint path over Duration, closed when CloseSpline is set.
    void SetupSplineInterpolator(SplineInterpolator& interp, std::span<Node* const> trans) const;

    // The waypoints in container order; sets SplineSoftnessFactor to three per waypoint.
    std::vector<Node*> GetTransforms();
    // Shows or hides the overlay icon of every waypoint below the container.
    void ShowHideChildIcons(bool ShowIcons);
};

}  // namespace vtr
