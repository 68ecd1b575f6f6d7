// The depth-limited JSON reader and its printer. Beyond not crashing on any text:
//  - a rejected text gets an error that starts with its "line L, column C" position;
//  - an accepted value nests no deeper than the limit, and the limit is exact: the text reads
//    with a limit equal to the value's depth and is refused with one less;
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

    const int depth = Depth(*parsed.value);
    VTR_FUZZ_EXPECT(depth <= vtr::kJsonMaxDepth, "depth " + std::to_string(depth));
    VTR_FUZZ_EXPECT(vtr::ParseJson(text, depth), "refused at its own depth " + std::to_string(depth));
    if (depth > 0) {
        const vtr::JsonParseResult shallower = vtr::ParseJson(text, depth - 1);
        VTR_FUZZ_EXPECT(!shallower, "read with a limit below its depth " + std::to_string(depth));
        VTR_FUZZ_EXPECT(shallower.error.starts_with("line "), "error: " + shallower.error);
    }

    const std::string printed = vtr::DumpJson(*parsed.value);
    const vtr::JsonParseResult reread = vtr::ParseJson(printed);
    VTR_FUZZ_EXPECT(reread, "printed text does not read back: " + reread.error + "\n" + printed);
    VTR_FUZZ_EXPECT(vtr::DumpJson(*reread.value) == printed, "printing changed the value: " + printed);

    const vtr::JsonParseResult indented = vtr::ParseJson(vtr::DumpJson(*parsed.value, 2));
    VTR_FUZZ_EXPECT(indented, "indented text does not read back: " + indented.error);
    VTR_FUZZ_EXPECT(vtr::DumpJson(*indented.value) == printed, "indenting changed the value: " + printed);
    return 0;
}
