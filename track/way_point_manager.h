#pragma once
// The waypoint container. Its nodes are the waypoint line in container order; it keeps itself at
// the world origin so that waypoint positions are world positions wherever it was placed.

#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/math/color.h"

namespace vtr {

class Node;

class WayPointManager : public Component {
public:
    bool ShowHelperIcons = true;
    bool ShowHelperSpline = true;  // draw the spline preview in the debug overlay
    bool CloseSpline = false;      // the waypoint line is a closed loop
    Color HelperSplineColor = Color::red;
    int32_t SplineSoftnessFactor = 10;  // preview segments
    float Duration = 10.0f;             // seconds of spline time for the preview

    void Fields(FieldVisitor& f) override;
    void OnPhysicsStep() override;

    // The waypoints in container order; sets SplineSoftnessFactor to three per waypoint.
    std::vector<Node*> GetTransforms();
    // Shows or hides the overlay icon of every waypoint below the container.
    void ShowHideChildIcons(bool ShowIcons);
};

}  // namespace vtr
