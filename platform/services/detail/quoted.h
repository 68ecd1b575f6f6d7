#pragma once
// Texts from settings or callers quoted for a log line: control characters and bytes outside
// printable ASCII are written as \xNN, so a link or name can never forge or break a log line.

#include <string>
#include <string_view>

namespace vtr::detail {

std::string Quoted(std::string_view text);

}  // namespace vtr::detail
