/*
 * Adds a checkpoint's timing and icon settings to the fields the base class exposes, and marks its
 * node with an icon in the gizmo pass.
 */
#include "track/check_point_item.h"

#include "platform/core/fields.h"
#include "platform/core/gizmos.h"
#include "platform/core/node.h"

namespace vtr {

VTR_COMPONENT(CheckPointItem);

void CheckPointItem::Fields(FieldVisitor& f) {
    ItemBase::Fields(f);
    f("CheckpointTime", CheckpointTime);
    f("CheckpointBonus", CheckpointBonus);
    f("ShowIcons", ShowIcons);
    f("ItemType", ItemType);
}

void CheckPointItem::OnGizmos(Gizmos& gizmos) {
    if (!ShowIcons) return;
    // There is no default case, so a value outside these three kinds draws nothing.
    switch (ItemType) {
        case eCheckpointItemType::Checkpoint:
            gizmos.DrawIcon(GetNode().Position(), "checkpoint");
            break;
        case eCheckpointItemType::Sector:
            gizmos.DrawIcon(GetNode().Position(), "sector");
            break;
        case eCheckpointItemType::SpeedTrap:
            gizmos.DrawIcon(GetNode().Position(), "speed trap");
            break;
    }
}

}  // namespace vtr
