#pragma once
// A checkpoint: a node below the checkpoint container whose trigger volume is tagged "CheckPoint".

#include "race/race_enums.h"
#include "track/item_base.h"

namespace vtr {

class CheckPointItem : public ItemBase {
public:
    // Seconds. On the first checkpoint in container order: the initial allowance of a time-attack race.
    float CheckpointTime = 0.0f;
    // Seconds added to the time-attack allowance when the player passes this checkpoint.
    float CheckpointBonus = 0.0f;
    bool ShowIcons = true;
    eCheckpointItemType ItemType = eCheckpointItemType::Checkpoint;  // selects the overlay icon only

    void Fields(FieldVisitor& f) override;
    void OnGizmos(Gizmos& gizmos) override;
};

}  // namespace vtr
