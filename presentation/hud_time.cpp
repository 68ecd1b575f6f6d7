/*
 * Turns a race time in seconds into clock parts and into one integer built from those same parts,
 * so times that read alike compare equal.
 */
#include "presentation/hud_time.h"

#include <algorithm>
#include <cmath>

namespace vtr {

bool SplitHudTime(float TimeValue, HudTimeParts& parts) {
    if (!(TimeValue > 0.0f)) return false;
    const double time = std::min(static_cast<double>(TimeValue), kMaxHudTimeSeconds);
    const int64_t milliseconds = std::llround(time * 1000.0);
    const int64_t wholeSeconds = milliseconds / 1000;
    parts.minutes = static_cast<int32_t>((wholeSeconds / 60) % 60);
    parts.seconds = static_cast<int32_t>(wholeSeconds % 60);
    parts.hundredths = static_cast<int32_t>((milliseconds % 1000) / 10);
    parts.tenths = parts.hundredths / 10;
    return true;
}

int64_t HudTimeKey(float TimeValue, int FractionDecimals) {
    HudTimeParts parts;
    if (!SplitHudTime(TimeValue, parts)) return -1;
    // With two decimals 65.05 s gives 65 * 100 + 5 = 6505; with one decimal it gives 65 * 10 + 0 =
    // 650.
    const int64_t seconds = int64_t{parts.minutes} * 60 + parts.seconds;
    return FractionDecimals == 2 ? seconds * 100 + parts.hundredths : seconds * 10 + parts.tenths;
}

}  // namespace vtr
