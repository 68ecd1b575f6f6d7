#pragma once
// Locale-free text helpers: number texts as the game shows them, trimming, case and comparison.

#include <cstdint>
#include <string>
#include <string_view>

namespace vtr {

// The default text of a float: the shortest text that reads back as the same float, in plain
// decimals ("1", "0", "-3", "0.84", "2.5", "100000") for magnitudes from 1e-5 to below 1e15, in
// exponent form otherwise ("1E+20", "1E-06"). -0 prints as "0"; "NaN", "Infinity", "-Infinity".
std::string FloatText(float value);

// "{0:0}": rounded half away from zero to a whole number ("3" for 2.5, "-3" for -2.5, "0" for
// -0.4). Values beyond the int range print as the nearest int limit; NaN prints as "0".
std::string FormatFixed0(double value);
// "{0:00}": as FormatFixed0 with at least two digits ("05", "13" for 12.5, "-05").
std::string FormatFixed00(double value);
// "#,##0": groups of three digits separated by commas ("1,234,567", "-1,234", "0").
std::string FormatThousands(std::int64_t value);

// VALUE without leading and trailing ASCII blanks (space, tab, CR, LF, VT, FF).
std::string_view TrimBlanks(std::string_view value);
// ASCII letters upper-cased; every other byte (UTF-8 included) unchanged.
std::string ToUpper(std::string_view value);
std::string ToLower(std::string_view value);

// True when VALUE is well-formed UTF-8 (no overlong forms, surrogates or values above U+10FFFF).
bool IsValidUtf8(std::string_view value);

// Orders texts for lists shown to the player: ASCII case-insensitive first, then by bytes so that
// the order is total ("abc" < "ABD", "ABC" < "abc"). Returns <0, 0 or >0.
int CompareText(std::string_view a, std::string_view b);

struct ClockParts {
    int minutes = 0;
    int seconds = 0;     // 0..59
    int hundredths = 0;  // 0..99
};

inline constexpr double kMaxClockSeconds = 99 * 60 + 59.99;

// Splits a time in seconds into a stopwatch reading. The time is first clamped: NaN and negative
// times read 0, times above 99:59.99 (and +infinity) read 99:59.99. It is then rounded to the
// nearest millisecond, so that 65.05 (stored as 65.04999...) reads 01:05.05, and the hundredths
// are truncated as a stopwatch shows them (12.996 reads 00:12.99).
ClockParts MinutesSeconds(double seconds);

}  // namespace vtr
