/*
 * Turns numbers into display text, folds, compares and checks text byte by byte, and splits times
 * for a stopwatch, all without consulting the C locale. The two fixed formatters round and
 * saturate a double to int before padding its digits, so sign and padding are settled in one
 * place. Case folding touches ASCII letters alone, which leaves multi-byte UTF-8 sequences intact.
 * No state is kept between calls. TrimBlanks returns a view into the caller's text, which must
 * outlive the result.
 */
#include "platform/base/text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "platform/math/mathf.h"

namespace vtr {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Rounds half away from zero (std::round) and saturates to the int range.
int RoundAwayFromZero(double value) {
    return Mathf::SaturatingToInt(std::round(value));
}

std::string PaddedInteger(int value, std::size_t minDigits) {
    // An int magnitude has at most 10 digits, so the conversion always fits and ec needs no test.
    std::array<char, 16> digits{};
    // The magnitude as a 64-bit value so that INT_MIN has one.
    const std::int64_t magnitude = value < 0 ? -static_cast<std::int64_t>(value) : value;
    const auto [end, ec] = std::to_chars(digits.data(), digits.data() + digits.size(), magnitude);
    const std::string_view text(digits.data(), static_cast<std::size_t>(end - digits.data()));
    std::string result = value < 0 ? "-" : "";
    // The minimum counts digits, not the sign: -5 with minDigits 2 becomes "-05".
    if (text.size() < minDigits) result.append(minDigits - text.size(), '0');
    result += text;
    return result;
}

}  // namespace

std::string FloatText(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // Also catches -0, which compares equal to 0 but would otherwise print as "-0".
    if (value == 0.0f) return "0";
    std::array<char, 64> buffer{};
    const float magnitude = std::fabs(value);
    const bool plain = magnitude >= 1e-5f && magnitude < 1e15f;
    const auto format = plain ? std::chars_format::fixed : std::chars_format::scientific;
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, format);
    std::string text(buffer.data(), end);
    if (!plain) {
        // to_chars writes a lower-case exponent, so "1e+20" becomes "1E+20".
        for (char& c : text) c = AsciiUpper(c);
    }
    return text;
}

std::string FormatFixed0(double value) {
    return PaddedInteger(RoundAwayFromZero(value), 1);
}
std::string FormatFixed00(double value) {
    return PaddedInteger(RoundAwayFromZero(value), 2);
}

std::string FormatThousands(std::int64_t value) {
    // Unsigned so that INT64_MIN has a magnitude.
    std::uint64_t magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::string reversed;
    int digits = 0;
    // The body runs at least once, so that 0 still yields a digit.
    do {
        // Digits come out last first, with a comma before the 4th, 7th and so on: 1234567 builds
        // "765,432,1", which is reversed at the end.
        if (digits > 0 && digits % 3 == 0) reversed += ',';
        reversed += static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
        ++digits;
    } while (magnitude != 0);
    if (value < 0) reversed += '-';
    return std::string(reversed.rbegin(), reversed.rend());
}

std::string_view TrimBlanks(std::string_view value) {
    while (!value.empty() && IsBlank(value.front())) value.remove_prefix(1);
    while (!value.empty() && IsBlank(value.back())) value.remove_suffix(1);
    return value;
}

std::string ToUpper(std::string_view value) {
    std::string result(value);
    for (char& c : result) c = AsciiUpper(c);
    return result;
}

std::string ToLower(std::string_view value) {
    std::string result(value);
    for (char& c : result) c = AsciiLower(c);
    return result;
}

bool IsValidUtf8(std::string_view value) {
    std::size_t i = 0;
    while (i < value.size()) {
        const auto lead = static_cast<unsigned char>(value[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // Length and the allowed range of the second byte (which rules out overlong forms,
        // surrogates and code points above U+10FFFF), after the Unicode table of well-formed bytes.
        std::size_t length = 0;
        unsigned char low = 0x80, high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            // E0 followed by 80..9F would encode a value below U+0800, which has a shorter form.
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            // Stray continuation bytes (80..BF), C0, C1 and F5 upwards can never lead a sequence.
            return false;
        }
        // A sequence cut off by the end of the text is malformed; this test also keeps the loop
        // below inside the view.
        if (value.size() - i < length) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto c = static_cast<unsigned char>(value[i + k]);
            const unsigned char min = k == 1 ? low : 0x80;
            const unsigned char max = k == 1 ? high : 0xBF;
            if (c < min || c > max) return false;
        }
        i += length;
    }
    return true;
}

int CompareText(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        // Compared as unsigned, so that bytes above 0x7F sort after ASCII whether or not char is
        // signed.
        const auto la = static_cast<unsigned char>(AsciiLower(a[i]));
        const auto lb = static_cast<unsigned char>(AsciiLower(b[i]));
        if (la != lb) return la < lb ? -1 : 1;
    }
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    // Reached only for texts equal but for case; the raw bytes then decide, and 0 means identical.
    const int ordinal = a.compare(b);
    return ordinal < 0 ? -1 : (ordinal > 0 ? 1 : 0);
}

ClockParts MinutesSeconds(double seconds) {
    // !(x > 0) also catches NaN.
    const double clamped = !(seconds > 0.0) ? 0.0 : std::min(seconds, kMaxClockSeconds);
    const std::int64_t millis = Mathf::SaturatingToInt64(std::round(clamped * 1000.0));
    // 65.05 gives 65050 ms, then 6505 hundredths: 1 minute, 5 seconds, 5 hundredths.
    const std::int64_t hundredths = millis / 10;
    return {static_cast<int>(hundredths / 6000), static_cast<int>(hundredths / 100 % 60),
            static_cast<int>(hundredths % 100)};
}

}  // namespace vtr
