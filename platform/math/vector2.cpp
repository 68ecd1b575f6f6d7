#include "platform/math/vector2.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace vtr {
namespace {

// The whole of text must be one finite number.
std::optional<float> ParseComponent(std::string_view text) {
    float value = 0.0f;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc{} || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

std::optional<Vector2> Vector2::Parse(std::string_view text) {
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    // A second comma lands in the y text and fails there.
    const std::optional<float> px = ParseComponent(text.substr(0, comma));
    const std::optional<float> py = ParseComponent(text.substr(comma + 1));
    if (!px || !py) return std::nullopt;
    return Vector2{*px, *py};
}

}  // namespace vtr
