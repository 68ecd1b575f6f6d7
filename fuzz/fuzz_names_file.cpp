// The computer drivers' names file ("ai_names"), read from a resource folder of this process.
// The reader gives the names of the file, an empty list for an object without "ainames", the
// default names for a file empty after its comment lines, and the default names with exactly
// one log line (the invalid-file text naming the file) for anything else. So:
//  - no more than one log line, and a line means the invalid-file text and the default names;
//  - without a line, either the file was empty (default names) or it is a JSON object whose
//    "ainames" array held that many entries, and no name keeps a double quote.

#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/io/json.h"
#include "platform/io/json_utils.h"
#include "platform/io/resources.h"
#include "race/racer_names.h"

namespace {

constexpr std::string_view kInvalidFileHeader =
    "ai_names.txt document have invalid JSON data. Using stock AI Names! Please consult documentation.\r\n";

// The file's JSON text: comment lines dropped, lines joined, and "\r\n" pairs that the joining
// brings together removed as the reader does.
std::string JoinedText() {
    std::string text = vtr::JsonUtils::ReadJsonFile("ai_names");
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at))
        text.erase(at, 2);
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool rooted = [] {
        vtr::Resources::SetRoot(vtr::fuzz::ProcessDir());
        return true;
    }();
    (void)rooted;
    vtr::fuzz::WriteFile(vtr::fuzz::ProcessDir() / "ai_names.json", vtr::fuzz::Text(data, size));

    std::vector<std::string> names;
    std::string lines;
    std::size_t lineCount = 0;
    bool invalidLine = false;
    {
        vtr::Log::Capture log;
        names = vtr::GetRacerNames();
        lines = vtr::fuzz::Lines(log);
        lineCount = log.Entries().size();
        invalidLine = lineCount == 1 && log.Entries()[0].level == vtr::LogLevel::Info &&
                      log.Entries()[0].text.starts_with(kInvalidFileHeader);
    }
    VTR_FUZZ_EXPECT(lineCount <= 1, lines);
    if (lineCount == 1) {
        VTR_FUZZ_EXPECT(invalidLine, lines);
        VTR_FUZZ_EXPECT(names == vtr::DefaultRacerNames(), "rejected file, names not the defaults; " + lines);
        return 0;
    }

    const std::string text = JoinedText();
    if (text.empty()) {
        VTR_FUZZ_EXPECT(names == vtr::DefaultRacerNames(), "empty file, names not the defaults");
        return 0;
    }
    const vtr::JsonParseResult parsed = vtr::ParseJson(text);
    VTR_FUZZ_EXPECT(parsed && parsed.value->is_object(),
                    "accepted silently but not a JSON object: " + parsed.error);
    const auto list = parsed.value->find("ainames");
    const std::size_t entries = list == parsed.value->end() ? 0 : list->size();
    VTR_FUZZ_EXPECT(names.size() == entries,
                    std::to_string(names.size()) + " names of " + std::to_string(entries) + " entries");
    for (const std::string& name : names) {
        VTR_FUZZ_EXPECT(name.find('"') == std::string::npos, "a name keeps a double quote: " + name);
    }
    return 0;
}
