/*
 * Wraps text in double quotes, escaping whatever could end the quote or the line.
 */
#include "platform/services/detail/quoted.h"

namespace vtr::detail {

std::string Quoted(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string quoted = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // A newline becomes \x0A; escaping the backslash as well keeps it distinct from those four
        // characters typed literally.
        if (byte < 0x20 || byte >= 0x7F || c == '\\' || c == '"') {
            quoted += "\\x";
            quoted += kHex[byte >> 4];
            quoted += kHex[byte & 0x0F];
        } else {
            quoted += c;
        }
    }
    quoted += '"';
    return quoted;
}

}  // namespace vtr::detail
