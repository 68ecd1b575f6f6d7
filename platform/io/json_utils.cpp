/*
 * Turns a commented text resource into one string without its comment lines: Resources::LoadText
 * finds and reads the file, then a single pass cuts it at line ends and joins the lines that are
 * kept.
 */
#include "platform/io/json_utils.h"

#include <optional>

#include "platform/base/error.h"
#include "platform/io/resources.h"

namespace vtr {

std::string JsonUtils::ReadJsonFile(std::string_view fileName) {
    std::string why;
    const std::optional<TextAsset> asset = Resources::LoadText(fileName, &why);
    // LoadText fills the reason when a file was found but not read, so an empty reason here means
    // no such resource.
    if (!asset && !why.empty()) throw Error("Text resource " + why);
    if (!asset) throw Error("Text resource \"" + std::string(fileName) + "\" not found");
    const std::string_view text = asset->text;
    std::string result;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        // "//" alone is not a comment: it takes a third character.
        const bool comment = line.size() >= 3 && line.starts_with("//");
        if (!comment) result += line;
        // A line ends at "\r\n", "\n" or "\r".
        const bool crlf = end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n';
        // On a last line without a line end, end is text.size(), so start passes the size and the
        // loop stops.
        start = end + (crlf ? 2 : 1);
    }
    return result;
}

}  // namespace vtr
