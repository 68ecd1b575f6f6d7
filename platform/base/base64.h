#pragma once
// Base64 (RFC 4648, standard alphabet, '=' padding) for storing arbitrary bytes in text files.

#include <optional>
#include <string>
#include <string_view>

namespace vtr {

std::string EncodeBase64(std::string_view bytes);
// Nothing when TEXT is not canonical padded base64.
std::optional<std::string> DecodeBase64(std::string_view text);

}  // namespace vtr
