/*
 * Marks one racing line node in the gizmo view with an icon in the node's own colour, and draws
 * nothing while that icon is switched off.
 */
#include "track/racing_line_item.h"

#include "platform/core/fields.h"
#include "platform/core/gizmos.h"
#include "platform/core/node.h"

namespace vtr {

VTR_COMPONENT(RacingLineItem);

void RacingLineItem::Fields(FieldVisitor& f) {
    ItemBase::Fields(f);
    f("ShowIconGizmo", ShowIconGizmo);
    f("GizmoColor", GizmoColor);
}

void RacingLineItem::OnGizmos(Gizmos& gizmos) {
    if (!ShowIconGizmo) return;
    gizmos.SetColor(GizmoColor);
    gizmos.DrawIcon(GetNode().Position(), "racingline");
}

}  // namespace vtr
