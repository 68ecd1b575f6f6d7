#pragma once
// The reduced standard race HUD (see hud_standard.h): no placement-by-speed window, a narrower
// distance column (55 pixels), and window ids placement 0, lap and time 1, both countdowns and
// "GO!" 3, results 4, checkpoint timer 5, wrong way 6.

#include "presentation/hud_standard.h"

namespace vtr {

class RaceUISample : public StandardRaceHud {
public:
    RaceUISample();
};

}  // namespace vtr
