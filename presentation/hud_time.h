#pragma once
// Race times as the HUDs split them for display: minutes and seconds of the clock (whole hours
// are dropped, a race never lasts one) and the hundredths as a fraction that may round up to 100.

namespace vtr {

struct HudTimeParts {
    double minutes = 0.0;     // 0..59, hours dropped
    double seconds = 0.0;     // 0..59
    double hundredths = 0.0;  // the remainder of seconds × 100 by 100: 0 up to below 100
};

// The largest time the HUDs show, 99 h 59 min 59.99 s; later and infinite times read as it.
inline constexpr double kMaxHudTimeSeconds = 99.0 * 3600.0 + 59.0 * 60.0 + 59.99;

// Splits TIMEVALUE seconds into PARTS; false (PARTS untouched) when it is not above 0 (NaN
// included). Huge and infinite times are clamped to kMaxHudTimeSeconds first, so that the parts
// are always finite. The clock parts come from the time rounded to the millisecond, so that
// 65.05 (stored as 65.04999...) is 1 min 5 s.
bool SplitHudTime(float TimeValue, HudTimeParts& parts);

}  // namespace vtr
