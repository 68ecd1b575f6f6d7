#pragma once
// Locale-free number parsing of text from files and the command line. The whole text must be a
// number once leading and trailing ASCII blanks (space, tab, CR, LF, VT, FF) are trimmed; one
// leading '+' is accepted. Rejected: empty text, a lone sign, trailing characters ("1.0abc"),
// comma decimals ("1,5"), "nan", "inf", hexadecimal, and values out of the type's range
// (including decimals too small for the type, such as "1e-50" for a float).

#include <cstdint>
#include <optional>
#include <string_view>

namespace vtr {

std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);
std::optional<int> ParseInt(std::string_view text);
std::optional<std::int64_t> ParseInt64(std::string_view text);

}  // namespace vtr
