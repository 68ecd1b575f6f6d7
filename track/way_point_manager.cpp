#include "track/way_point_manager.h"

#include "platform/core/fields.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "track/container_order.h"
#include "track/way_point_item.h"

namespace vtr {

VTR_COMPONENT(WayPointManager);

void WayPointManager::Fields(FieldVisitor& f) {
    f("ShowHelperIcons", ShowHelperIcons);
    f("ShowHelperSpline", ShowHelperSpline);
    f("CloseSpline", CloseSpline);
    f("HelperSplineColor", HelperSplineColor);
    f("SplineSoftnessFactor", SplineSoftnessFactor);
    f("Duration", Duration);
}

void WayPointManager::OnPhysicsStep() {
    Node& node = GetNode();
    if (node.Position() != Vector3::zero) node.SetPosition(Vector3::zero);
}

std::vector<Node*> WayPointManager::GetTransforms() {
    std::vector<Node*> waypoints = ContainerOrder(GetNode());
    SplineSoftnessFactor = static_cast<int32_t>(waypoints.size()) * 3;
    return waypoints;
}

void WayPointManager::ShowHideChildIcons(bool ShowIcons) {
    for (WayPointItem* item : GetObject().GetComponentsInChildren<WayPointItem>(true)) {
        item->ShowIconGizmo = ShowIcons;
    }
}

}  // namespace vtr
