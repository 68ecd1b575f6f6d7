#pragma once
// One record of a touch manager's touch bank: the finger it follows and what that finger did this
// frame. The manager owns the bank and refreshes it once per frame; items keep pointers to its
// entries, which stay valid because the bank is built once and never resized.

#include <cstdint>

#include "platform/input/touch.h"
#include "platform/math/vector2.h"

namespace vtr {

struct TouchItemData {
    int32_t ID = -1;                          // finger id held in this entry; −1 = free
    TouchPhase Phase = TouchPhase::Canceled;  // that finger's phase this frame
    Vector2 Position;                         // screen pixels, origin bottom-left
    Vector2 PositionDelta;                    // pixels moved since the previous frame
    bool Checked = false;                     // refreshed this frame

    // Fills the entry from a device touch, with the touch's own delta.
    void Set(const Touch& touch);
    // Frees the entry: phase Ended at (0, 0), so an item still following it lets go.
    void ResetState();
    // Whether the entry holds a finger (or the emulated mouse) rather than being free. A free entry
    // lies at (0, 0) and must not press an item placed in the bottom-left corner.
    bool HoldsTouch() const;
};

}  // namespace vtr
