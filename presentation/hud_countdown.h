#pragma once
// Pieces of the race HUDs' countdown: how the countdown is drawn, and the hide timer that keeps
// the start lights or the "GO!" window up for a few timer steps after the start.

#include "platform/core/fields.h"

namespace vtr {

enum class enumCoundownStyle {
    Character = 1,  // the count as text, then "GO!"
    Images = 2,     // three start lights
};

// One tick of a hide timer. TIMER (seconds) runs down by FRAMETIME; each time it drops below 0.1
// one of DELAY's steps is used up and it restarts at 1, so a step lasts 0.9 s at most frame rates.
// Returns true when the window is to hide now: on the first tick that finds DELAY at 0 or less.
inline bool StepHideTimer(int& delay, float& timer, float frameTime) {
    timer -= frameTime;
    if (delay <= 0) return true;
    if (timer < 0.1f) {
        delay -= 1;
        timer = 1.0f;
    }
    return false;
}

}  // namespace vtr

VTR_ENUM(vtr::enumCoundownStyle, Character, Images);
