#pragma once
// One finger on the screen as a frame sees it.

#include <optional>
#include <string_view>

#include "platform/math/vector2.h"

namespace vtr {

// Began: the finger touched down this frame. Moved: it moved since the last frame. Stationary: it
// rests. Ended: it lifted this frame. Canceled: the system took it away (a mouse finger that a
// real touch replaces). A finger that touches down and lifts within one frame reads Began in that
// frame and Ended in the next, so no tap is lost.
enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

std::string_view TouchPhaseName(TouchPhase phase);
std::optional<TouchPhase> TouchPhaseFromName(std::string_view name);

struct Touch {
    int fingerId = 0;  // the lowest id not in use when the finger touched down; kept until it lifts
    TouchPhase phase = TouchPhase::Began;
    Vector2 position;       // pixels, origin at the bottom-left of the screen
    Vector2 deltaPosition;  // pixels moved since the last frame; zero in the Began frame
};

}  // namespace vtr
