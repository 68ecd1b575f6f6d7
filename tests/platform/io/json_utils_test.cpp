/*
 * Checks how JsonUtils::ReadJsonFile turns a text resource into one string: comment lines go, line
 * endings go, and what is left is joined. The fixture points the global Resources root at a
 * temporary folder, so a resource name leads to a file the test has just written. Missing and
 * refused names must end in an Error.
 */
#include "platform/io/json_utils.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/base/error.h"
#include "platform/io/resources.h"
#include "tests/platform/io/temp_dir.h"

namespace vtr {
namespace {

using testing::TempDir;
using testing::WriteText;

class ReadJsonFileTest : public ::testing::Test {
protected:
    void SetUp() override { Resources::SetRoot(dir_.Path()); }
    // Runs before dir_ is destroyed, so the global root stops pointing at the folder before it is
    // deleted.
    void TearDown() override { Resources::SetRoot({}); }
    TempDir dir_;
};

TEST_F(ReadJsonFileTest, CommentLinesAndJoining) {
    struct Case {
        const char* what;
        const char* text;
        const char* expected;
    };
    // A line is dropped when it starts in its first column with // and at least one more
    // character: "//x" goes, while "//" alone and "  // note" stay.
    const Case cases[] = {
        {"lines joined without separators", "{\n\"a\": 1,\n\"b\": 2\n}", "{\"a\": 1,\"b\": 2}"},
        {"comment line dropped", "// names\n{\"a\": 1}", "{\"a\": 1}"},
        {"bare // kept", "//\n{}", "//{}"},
        {"// plus one character dropped", "//x\n{}", "{}"},
        {"// plus a blank dropped", "// \n{}", "{}"},
        {"comment in the middle", "{\n// the list\n\"a\": []\n}", "{\"a\": []}"},
        {"indented // is not a comment", "  // note\n{}", "  // note{}"},
        {"single slash kept", "/x\n{}", "/x{}"},
        {"CRLF endings", "// c\r\n{\r\n}\r\n", "{}"},
        {"lone CR endings", "// c\r{\r}", "{}"},
        {"blank lines vanish", "\n\n{}\n\n", "{}"},
        {"no final newline", "{}", "{}"},
        {"empty file", "", ""},
        {"only comments", "// one\n// two\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases overwrite one file, so ReadJsonFile has to read the disk again on each call.
        WriteText(dir_ / "ai_names.txt", c.text);
        EXPECT_EQ(JsonUtils::ReadJsonFile("ai_names"), c.expected);
    }
}

TEST_F(ReadJsonFileTest, MissingResourceThrows) {
    try {
        JsonUtils::ReadJsonFile("ai_setup_missing");
        // FAIL returns from the test, so the check after the catch block is skipped too.
        FAIL() << "no throw";
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "Text resource \"ai_setup_missing\" not found");
        EXPECT_FALSE(error.Trace().empty());
    }
    EXPECT_THROW(JsonUtils::ReadJsonFile("../outside"), Error);
}

}  // namespace
}  // namespace vtr
