#include "touch/touch_item_data.h"

namespace vtr {

void TouchItemData::Set(const Touch& touch) {
    Checked = true;
    Position = touch.position;
    PositionDelta = touch.deltaPosition;
    Phase = touch.phase;
    ID = touch.fingerId;
}

void TouchItemData::ResetState() {
    ID = -1;
    Phase = TouchPhase::Ended;
    Position = Vector2::zero;
    PositionDelta = Vector2::zero;
    Checked = false;
}

bool TouchItemData::HoldsTouch() const {
    // The emulated mouse keeps whatever ID the entry had (often −1) but rests: phase Stationary.
    return ID != -1 || (Phase != TouchPhase::Ended && Phase != TouchPhase::Canceled);
}

}  // namespace vtr
