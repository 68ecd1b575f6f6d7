#pragma once
// Race times as the HUDs split them for display: minutes and seconds of the clock (whole hours
// are dropped, a race never lasts one) and the fraction as whole hundredths and tenths, cut off,
// never rounded into the next second (12.996 s is 12 s and 99 hundredths).

#include <cstdint>

namespace vtr {

struct HudTimeParts {
    int32_t minutes = 0;     // 0..59, hours dropped
    int32_t seconds = 0;     // 0..59
    int32_t hundredths = 0;  // 0..99
    int32_t tenths = 0;      // 0..9
};

// The largest time the HUDs show, 99 h 59 min 59.99 s; later and infinite times read as it.
inline constexpr double kMaxHudTimeSeconds = 99.0 * 3600.0 + 59.0 * 60.0 + 59.99;

// Splits TIMEVALUE seconds into PARTS; false (PARTS untouched) when it is not above 0 (NaN
// included). Huge and infinite times are clamped to kMaxHudTimeSeconds first, so that the parts
// are always finite. Every part comes from the time rounded to the whole millisecond, so that
// 65.05 (stored as 65.04999...) is 1 min 5 s and 5 hundredths.
bool SplitHudTime(float TimeValue, HudTimeParts& parts);

// What a time shows with FRACTIONDECIMALS (2: hundredths, else tenths) as one number: the shown
// minutes, seconds and fraction, or -1 for a time not above 0. Equal keys show equal texts.
int64_t HudTimeKey(float TimeValue, int FractionDecimals);

}  // namespace vtr
