#pragma once
// A node of the waypoint line: the speed zone a computer driver brakes for here and the road
// half-widths either side of the node.

#include "platform/math/vector3.h"
#include "track/item_base.h"

namespace vtr {

class WayPointItem : public ItemBase {
public:
    float SoftBrakeSpeed = 0.0f;        // km/h above which a computer driver brakes gently; 0: no zone
    float HardBrakeSpeed = 0.0f;        // km/h above which a computer driver brakes hard
    bool SeperatedWiders = false;       // left and right half-widths are set separately
    float LeftWide = 2.0f;              // metres of road left of the node
    float RightWide = 2.0f;             // metres of road right of the node
    Vector3 LeftLine = Vector3::zero;   // left road edge point, editing data
    Vector3 RightLine = Vector3::zero;  // right road edge point, editing data
    bool ShowIconGizmo = true;

    void Fields(FieldVisitor& f) override;
    void OnGizmos(Gizmos& gizmos) override;

    // What the editing tool applies before a track is saved: equal half-widths unless
    // SeperatedWiders, a hard-brake speed at least 10 km/h above a soft-brake speed, and the road
    // edge points derived from them. The race reads the stored values as they are.
    void ApplyEditingRules();

private:
    struct EdgePoints {
        Vector3 left;
        Vector3 right;
    };
    // The edge points for these half-widths: the node position ± its right direction × width,
    // turned about ± that direction (about the world origin) by the rotation quaternion's z
    // component taken as degrees.
    EdgePoints EdgePointsFor(float leftWide, float rightWide) const;
};

}  // namespace vtr
