#pragma once
// The car screen's choice, carried into the race scene as a process-wide value.

namespace vtr {

class MenuController {
public:
    // The chosen car, 1 to 3; the race manager takes the player's template by it.
    static inline int objectIndex = 3;
};

}  // namespace vtr
