/*
 * Supplies the names for computer drivers from the ai_names document, with a built-in list to fall
 * back on. The text is read, stripped of line ends and parsed strictly, and a problem on the way
 * is thrown as an error. GetRacerNames catches it, logs the cause and returns the stock names, so
 * a bad file doesn't stop the caller.
 */
#include "race/racer_names.h"

#include <algorithm>
#include <string_view>

#include "platform/base/error.h"
#include "platform/base/log.h"
#include "platform/io/json.h"
#include "platform/io/json_utils.h"

namespace vtr {
namespace {

constexpr std::string_view kInvalidNamesFile =
    "ai_names.txt document have invalid JSON data. Using stock AI Names! Please consult documentation.\r\n";

void EraseAll(std::string& text, std::string_view part) {
    // The search resumes at the erased place because the following text has moved there. PART must
    // not be empty, or it would be found at the same spot forever.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at))
        text.erase(at, part.size());
}

std::vector<std::string> ParseRacerNames(const std::string& text) {
    JsonParseResult parsed = ParseJson(text);
    if (!parsed) throw Error("ai_names: " + parsed.error);
    const nlohmann::json& root = *parsed.value;
    if (!root.is_object()) throw Error("ai_names: the top level is not an object");
    std::vector<std::string> names;
    const auto list = root.find("ainames");
    // An object without the key gives an empty list and no error, so the stock names don't step
    // in.
    if (list == root.end()) return names;
    if (!list->is_array()) throw Error("ai_names: \"ainames\" is not an array");
    for (size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& entry = (*list)[i];
        if (!entry.is_object() || !entry.contains("ainame")) {
            // One bad entry rejects the whole file, including the names gathered before it.
            throw Error("ai_names: " + JsonChildPath("/ainames", i) + " has no \"ainame\"");
        }
        // The value's JSON text without its quotes, so a number names a driver too.
        std::string text = DumpJson(entry.at("ainame"));
        text.erase(std::remove(text.begin(), text.end(), '"'), text.end());
        names.push_back(std::move(text));
    }
    return names;
}

}  // namespace

const std::vector<std::string>& DefaultRacerNames() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<std::string> names = {"AI Player 1", "AI Player 2", "AI Player 3",
                                                   "AI Player 4", "AI Player 5", "AI Player 6",
                                                   "AI Player 7", "AI Player 8"};
    return names;
}

std::vector<std::string> GetRacerNames() {
    try {
        std::string text = JsonUtils::ReadJsonFile("ai_names");
        // Done before the empty test, so that a file holding only such line ends counts as empty.
        EraseAll(text, "\r\n");
        // An empty file (or one of comment lines only) names nobody: the stock names, reported
        // like any other file that gives no names.
        if (text.empty()) throw Error("ai_names: the file is empty");
        return ParseRacerNames(text);
    } catch (const Error& failure) {
        Log::Info(std::string(kInvalidNamesFile) + failure.what() + "\r\n" + failure.Inner() + "\r\n" +
                  failure.Trace());
    } catch (const std::exception& failure) {
        // Other exceptions bring no trace along, so the stack logged is the one at this handler.
        Log::Info(std::string(kInvalidNamesFile) + failure.what() + "\r\n\r\n" + CaptureStackTrace());
    }
    // Reached only after a logged failure; the caller gets its own copy of the list.
    return DefaultRacerNames();
}

}  // namespace vtr
