#pragma once
// A node of a racing line (RacingLineManager's own numbered children).

#include "platform/math/color.h"
#include "track/item_base.h"

namespace vtr {

class RacingLineItem : public ItemBase {
public:
    bool ShowIconGizmo = true;
    Color GizmoColor = Color::green;

    void Fields(FieldVisitor& f) override;
    void OnGizmos(Gizmos& gizmos) override;
};

}  // namespace vtr
