#pragma once
// JSON reading for files and resources. Nesting is limited, and checked before any value is
// built, because the JSON library recurses when it copies, prints and destroys values: a file of
// 100,000 nested arrays would otherwise overflow the stack. No exception leaves these functions.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace vtr {

// Deepest nesting of arrays and objects accepted; our files need fewer than 10 levels.
inline constexpr int kJsonMaxDepth = 64;

struct JsonParseResult {
    std::optional<nlohmann::json> value;
    // When value is empty: "line L, column C: what went wrong" (1-based, columns in bytes).
    std::string error;

    explicit operator bool() const { return value.has_value(); }
};

// Parses one JSON text (no comments, nothing after the value but blanks).
JsonParseResult ParseJson(std::string_view text, int maxDepth = kJsonMaxDepth);

// The value as compact JSON text; bytes of strings that are not valid UTF-8 print as U+FFFD.
std::string DumpJson(const nlohmann::json& value, int indent = -1);

// JSON pointer of a child for error messages: JsonChildPath("/ainames", 3) == "/ainames/3".
std::string JsonChildPath(std::string_view parent, std::string_view key);
std::string JsonChildPath(std::string_view parent, std::size_t index);

}  // namespace vtr
