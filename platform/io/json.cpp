#include "platform/io/json.h"

#include <algorithm>
#include <exception>

namespace vtr {
namespace {

std::string Position(int line, int column) {
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Finds the first place where arrays and objects nest deeper than MAXDEPTH, looking only at
// brackets outside strings. Empty when the text stays within the limit (or is malformed in a way
// the parser will report).
std::optional<std::string> FindTooDeep(std::string_view text, int maxDepth) {
    int depth = 0;
    int line = 1;
    int column = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        ++column;
        if (c == '\n') {
            ++line;
            column = 0;
        }
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                if (++depth > maxDepth) {
                    return Position(line, column) + ": arrays and objects nested deeper than " +
                           std::to_string(maxDepth) + " levels";
                }
                break;
            case ']':
            case '}':
                if (depth > 0) --depth;
                break;
            default:
                break;
        }
    }
    return std::nullopt;
}

// The library's message reads "[json.exception.parse_error.101] parse error at line 2, column 5:
// syntax error ..."; the part from "line" on is ours.
std::string ParseErrorText(const nlohmann::json::parse_error& error) {
    const std::string_view what = error.what();
    const std::size_t at = what.find("line ");
    if (at != std::string_view::npos) return std::string(what.substr(at));
    return Position(1, static_cast<int>(error.byte)) + ": " + std::string(what);
}

// The position of byte OFFSET, counted as FindTooDeep counts.
std::string PositionOf(std::string_view text, std::size_t offset) {
    const std::string_view before = text.substr(0, offset);
    const std::size_t lineStart = before.rfind('\n');
    const std::size_t column = lineStart == std::string_view::npos ? offset + 1 : offset - lineStart;
    const auto lines = std::count(before.begin(), before.end(), '\n');
    return Position(static_cast<int>(lines) + 1, static_cast<int>(column));
}

}  // namespace

JsonParseResult ParseJson(std::string_view text, int maxDepth) {
    JsonParseResult result;
    // The library takes a NUL byte for the end of the text and would ignore whatever follows it.
    // A JSON text holds none (not even raw inside a string), so one is refused here.
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        result.error = PositionOf(text, nul) + ": a NUL byte, which JSON texts never hold";
        return result;
    }
    if (std::optional<std::string> tooDeep = FindTooDeep(text, maxDepth)) {
        result.error = std::move(*tooDeep);
        return result;
    }
    try {
        result.value = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& error) {
        result.error = ParseErrorText(error);
    } catch (const std::exception& error) {
        result.error = Position(1, 1) + ": " + error.what();
    }
    return result;
}

std::string DumpJson(const nlohmann::json& value, int indent) {
    return value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string JsonChildPath(std::string_view parent, std::string_view key) {
    // JSON pointer escapes: "~" as "~0", "/" as "~1". Control characters are written as JSON
    // string escapes ("\u000a"), so that a key holding a line break cannot split a message's line.
    static constexpr char kHex[] = "0123456789abcdef";
    std::string path(parent);
    path += '/';
    for (const char c : key) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '~') {
            path += "~0";
        } else if (c == '/') {
            path += "~1";
        } else if (byte < 0x20) {
            path += "\\u00";
            path += kHex[byte >> 4];
            path += kHex[byte & 0xf];
        } else {
            path += c;
        }
    }
    return path;
}

std::string JsonChildPath(std::string_view parent, std::size_t index) {
    return std::string(parent) + "/" + std::to_string(index);
}

}  // namespace vtr
