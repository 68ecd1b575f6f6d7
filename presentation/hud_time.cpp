/*
 * Splits a race time into whole minutes and seconds, plus hundredths taken from the time before
 * millisecond rounding.
 */
#include "presentation/hud_time.h"

#include <algorithm>
#include <cmath>

namespace vtr {

bool SplitHudTime(float TimeValue, HudTimeParts& parts) {
    if (!(TimeValue > 0.0f)) return false;
    const double time = std::min(static_cast<double>(TimeValue), kMaxHudTimeSeconds);
    // 59.9996 s rounds to 60.000, giving 1 min 0 s.
    const double wholeSeconds = std::floor(std::round(time * 1000.0) / 1000.0);
    parts.minutes = std::fmod(std::floor(wholeSeconds / 60.0), 60.0);
    parts.seconds = std::fmod(wholeSeconds, 60.0);
    parts.hundredths = std::fmod(time * 100.0, 100.0);
    return true;
}

}  // namespace vtr
