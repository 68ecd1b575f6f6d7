// The depth-limited JSON reader and its printer. Beyond not crashing on any text:
//  - a rejected text gets an error that starts with its "line L, column C" position;
//  - an accepted value nests no deeper than the limit, and the limit is exact: a printed value
//    reads with a limit equal to its depth and is refused with one less;
//  - printing is a fixed point: the printed text reads back and prints the same, compact and
//    indented alike.

#include <algorithm>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/io/json.h"

namespace {

using nlohmann::json;

// Levels of arrays and objects: 0 for a scalar, 1 for [] or [1], 2 for [[1]]. The reader keeps
// values within kJsonMaxDepth, so recursion stays shallow.
int Depth(const json& value) {
    if (!value.is_structured()) return 0;
    int deepest = 0;
    for (const json& child : value) deepest = std::max(deepest, Depth(child));
    return deepest + 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = vtr::fuzz::Text(data, size);
    const vtr::JsonParseResult parsed = vtr::ParseJson(text);
    if (!parsed) {
        VTR_FUZZ_EXPECT(parsed.error.starts_with("line "), "error: " + parsed.error);
        return 0;
    }
    VTR_FUZZ_EXPECT(parsed.error.empty(), "error beside a value: " + parsed.error);

    // The limit counts the text's brackets; a key given twice keeps only its last value, so the
    // value may nest less deeply than its text, never more.
    const int depth = Depth(*parsed.value);
    VTR_FUZZ_EXPECT(depth <= vtr::kJsonMaxDepth, "depth " + std::to_string(depth));
    if (depth > 0) {
        const vtr::JsonParseResult shallower = vtr::ParseJson(text, depth - 1);
        VTR_FUZZ_EXPECT(!shallower, "read with a limit below its depth " + std::to_string(depth));
        VTR_FUZZ_EXPECT(shallower.error.starts_with("line "), "error: " + shallower.error);
    }

    const std::string printed = vtr::DumpJson(*parsed.value);
    const vtr::JsonParseResult reread = vtr::ParseJson(printed);
    VTR_FUZZ_EXPECT(reread, "printed text does not read back: " + reread.error + "\n" + printed);
    VTR_FUZZ_EXPECT(vtr::DumpJson(*reread.value) == printed, "printing changed the value: " + printed);
    // A printed text has no key twice: its nesting is the value's, and the limit is exact there.
    VTR_FUZZ_EXPECT(vtr::ParseJson(printed, depth),
                    "printed text refused at its depth " + std::to_string(depth));
    if (depth > 0) VTR_FUZZ_EXPECT(!vtr::ParseJson(printed, depth - 1), "printed text read below its depth");

    const vtr::JsonParseResult indented = vtr::ParseJson(vtr::DumpJson(*parsed.value, 2));
    VTR_FUZZ_EXPECT(indented, "indented text does not read back: " + indented.error);
    VTR_FUZZ_EXPECT(vtr::DumpJson(*indented.value) == printed, "indenting changed the value: " + printed);
    return 0;
}
