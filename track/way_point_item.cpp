/*
 * Registers the waypoint component, lists its values for a field visitor and works out the road
 * edges beside the node. One helper derives both edge points from the node's current pose, so the
 * stored lines and the overlay agree. The overlay only reads, while the editing rules overwrite
 * fields.
 */
#include "track/way_point_item.h"

#include "platform/core/fields.h"
#include "platform/core/gizmos.h"
#include "platform/core/node.h"
#include "platform/math/quaternion.h"

namespace vtr {

VTR_COMPONENT(WayPointItem);

namespace {
// Hard braking starts at least this many km/h above soft braking.
constexpr float kHardAboveSoftBrake = 10.0f;
}  // namespace

void WayPointItem::Fields(FieldVisitor& f) {
    ItemBase::Fields(f);
    f("SoftBrakeSpeed", SoftBrakeSpeed);
    f("HardBrakeSpeed", HardBrakeSpeed);
    f("SeperatedWiders", SeperatedWiders);
    f("LeftWide", LeftWide);
    f("RightWide", RightWide);
    f("LeftLine", LeftLine);
    f("RightLine", RightLine);
    f("ShowIconGizmo", ShowIconGizmo);
}

WayPointItem::EdgePoints WayPointItem::EdgePointsFor(float leftWide, float rightWide) const {
    const Node& node = GetNode();
    const Vector3 position = node.Position();
    const Vector3 right = node.Right();
    const float turn = node.Rotation().z;
    // An unrotated node at (10, 0, 0) with both widths 2 has no turn and gives (8, 0, 0) and (12,
    // 0, 0).
    return {Quaternion::AngleAxis(turn, -right) * (position - right * leftWide),
            Quaternion::AngleAxis(turn, right) * (position + right * rightWide)};
}

void WayPointItem::ApplyEditingRules() {
    if (!SeperatedWiders) LeftWide = RightWide;
    // Soft 80 with hard 85 gives hard 90; a soft speed of 0 leaves the hard speed alone. The
    // negated test also replaces a hard speed that is not a number.
    if (SoftBrakeSpeed > 0.0f && !(HardBrakeSpeed > SoftBrakeSpeed + kHardAboveSoftBrake)) {
        HardBrakeSpeed = SoftBrakeSpeed + kHardAboveSoftBrake;
    }
    const EdgePoints edges = EdgePointsFor(LeftWide, RightWide);
    LeftLine = edges.left;
    RightLine = edges.right;
}

void WayPointItem::OnGizmos(Gizmos& gizmos) {
    const Vector3 position = GetNode().Position();
    if (ShowIconGizmo) gizmos.DrawIcon(position, "waypoint");
    // Drawn as the editing rules would store them, without changing the race's values.
    const EdgePoints edges = EdgePointsFor(SeperatedWiders ? LeftWide : RightWide, RightWide);
    gizmos.SetColor(Color::red);
    gizmos.DrawLine(position, edges.left);
    gizmos.DrawLine(position, edges.right);
}

}  // namespace vtr
