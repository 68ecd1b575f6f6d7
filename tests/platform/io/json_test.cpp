/*
 * Pins down what the JSON wrapper adds to the library: errors that begin with line and column,
 * refusal of NUL bytes and of deep nesting, output that survives invalid UTF-8, and paths that
 * name a value inside a document.
 */
#include "platform/io/json.h"

#include <gtest/gtest.h>

#include <string>

namespace vtr {
namespace {

TEST(JsonTest, ParsesValues) {
    const JsonParseResult result = ParseJson(R"({"ainames": [{"ainame": "Kai"}], "n": 1.5, "b": true})");
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ((*result.value)["ainames"][0]["ainame"], "Kai");
    EXPECT_EQ((*result.value)["n"], 1.5);
    EXPECT_TRUE(result.error.empty());
}

TEST(JsonTest, ErrorsNameLineAndColumn) {
    struct Case {
        const char* text;
        const char* position;
    };
    const Case cases[] = {
        {"{\n  \"a\": 1,\n  \"b\": x\n}", "line 3, column 8"},
        {"", "line 1, column 1"},
        {"{\"a\": 1", "line 1, column 8"},
        {"[1] trailing", "line 1, column 7"},  // the column ends the token read
        {"// comment\n{}", "line 1, column 1"},
        {"\"bad \xFF byte\"", "line 1, column 6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const JsonParseResult result = ParseJson(c.text);
        ASSERT_FALSE(result);
        EXPECT_TRUE(result.error.starts_with(c.position)) << result.error;
    }
}

TEST(JsonTest, RefusesNulBytes) {
    // The JSON library alone would stop at the NUL and take {"a": 1}, dropping the rest.
    const JsonParseResult result = ParseJson(std::string_view("{\"a\": 1}\0{\"b\"", 13));
    ASSERT_FALSE(result);
    EXPECT_TRUE(result.error.starts_with("line 1, column 9")) << result.error;
}

std::string Nested(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
}

TEST(JsonTest, DepthLimit) {
    EXPECT_TRUE(ParseJson(Nested(kJsonMaxDepth)));
    const JsonParseResult tooDeep = ParseJson(Nested(kJsonMaxDepth + 1));
    ASSERT_FALSE(tooDeep);
    // The column is that of the first bracket too many: 64 are allowed, so the 65th is named.
    EXPECT_EQ(tooDeep.error, "line 1, column 65: arrays and objects nested deeper than 64 levels");
    // Deep enough to overflow the stack if it were ever built, copied or printed.
    const JsonParseResult huge = ParseJson(Nested(100000));
    EXPECT_FALSE(huge);
    std::string objects;
    for (int i = 0; i < 100000; ++i) objects += "{\"a\":";
    EXPECT_FALSE(ParseJson(objects));
}

TEST(JsonTest, BracketsInsideStringsDoNotCount) {
    // The escaped quote must not end the string, or the 200 braces after it would count as
    // nesting. It is one character once parsed, hence 200 + 1 + 200 = 401.
    const std::string text = "{\"s\": \"" + std::string(200, '[') + "\\\"" + std::string(200, '{') + "\"}";
    const JsonParseResult result = ParseJson(text);
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ((*result.value)["s"].get<std::string>().size(), 401u);
}

TEST(JsonTest, DumpReplacesInvalidUtf8) {
    const nlohmann::json value = {{"name", std::string("bad \xFF")}, {"ok", "J\xC3\xBCrgen"}};
    // The bad byte becomes U+FFFD, three bytes in UTF-8, where the library's default dump would
    // throw. The valid two-byte letter passes unchanged.
    EXPECT_EQ(DumpJson(value), "{\"name\":\"bad \xEF\xBF\xBD\",\"ok\":\"J\xC3\xBCrgen\"}");
}

TEST(JsonTest, ChildPaths) {
    EXPECT_EQ(JsonChildPath("", "ainames"), "/ainames");
    EXPECT_EQ(JsonChildPath(JsonChildPath("", "ainames"), std::size_t{3}), "/ainames/3");
    // As in JSON Pointer, a slash in a key becomes ~1 and a tilde ~0, so that a slash in a path
    // can only be a separator.
    EXPECT_EQ(JsonChildPath("", "a/b~c"), "/a~1b~0c");
    EXPECT_EQ(JsonChildPath("", "line\nbreak\x01"), "/line\\u000abreak\\u0001");
}

}  // namespace
}  // namespace vtr
