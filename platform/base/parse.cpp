/*
 * Turns text into numbers strictly: the whole text, apart from blanks around it and one leading
 * '+', must be a number that fits the type, or the result is empty. The public functions differ
 * only in the type they give to ParseNumber.
 */
#include "platform/base/parse.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "platform/base/text.h"

namespace vtr {
namespace {

// The digits std::from_chars is given: blanks trimmed and one '+' removed. from_chars itself
// accepts a '-' but no '+', and never looks at the locale.
std::optional<std::string_view> NumberBody(std::string_view text) {
    text = TrimBlanks(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // Without this, "+-5" would lose its '+' and be read as -5.
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    return text;
}

template <typename T>
std::optional<T> ParseNumber(std::string_view text) {
    const std::optional<std::string_view> body = NumberBody(text);
    if (!body) return std::nullopt;
    T value{};
    const char* const end = body->data() + body->size();
    const auto [ptr, ec] = std::from_chars(body->data(), end, value);
    // A value out of range sets ec; leftover characters leave ptr short of the end, so "12x" and,
    // for an int, "1.5" are refused.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    // from_chars reads "inf" and "nan" as valid floating-point values.
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(value)) return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<float> ParseFloat(std::string_view text) {
    return ParseNumber<float>(text);
}
std::optional<double> ParseDouble(std::string_view text) {
    return ParseNumber<double>(text);
}
std::optional<int> ParseInt(std::string_view text) {
    return ParseNumber<int>(text);
}
std::optional<std::int64_t> ParseInt64(std::string_view text) {
    return ParseNumber<std::int64_t>(text);
}

}  // namespace vtr
