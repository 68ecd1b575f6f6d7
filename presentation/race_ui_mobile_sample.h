#pragma once
// The game's own race HUD for phones. The engine of the player's car tells it about the final
// crash; the rest of the HUD comes with the mobile-HUD work.

#include "platform/core/component.h"

namespace vtr {

class RaceUIMobileSample : public Component {
public:
    // The player's car crashed once too often: shows the crash screen.
    void PlayerCrashed();
};

}  // namespace vtr
