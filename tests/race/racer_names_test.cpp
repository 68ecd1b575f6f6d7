/*
 * Checks how the computer drivers' names are loaded from the ai_names resource, and what happens
 * when that fails. The tests point the resource store at a folder, call GetRacerNames and compare
 * the list it returns, together with the captured log where a failure could show. A failed read
 * has two effects: the whole default list is returned, with no names kept from the file, and one
 * entry with a fixed header is logged. A valid file without names is no failure and gives an empty
 * list.
 */
#include "race/racer_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/io/resources.h"
#include "tests/race/race_test_support.h"

namespace vtr {
namespace {

constexpr std::string_view kInvalidHeader =
    "ai_names.txt document have invalid JSON data. Using stock AI Names! Please consult documentation.\r\n";

using Names = std::vector<std::string>;

// Matches the header as a prefix, because the failure's own message and trace follow it and vary.
int InvalidFileLines(const Log::Capture& log) {
    int count = 0;
    for (const LogEntry& entry : log.Entries()) {
        if (entry.level == LogLevel::Info && entry.text.starts_with(kInvalidHeader)) ++count;
    }
    return count;
}

TEST(RacerNames, ShippedFileHoldsTheDefaultNames) {
    Resources::SetRoot(test::ShippedResources());
    Log::Capture log;
    EXPECT_EQ(GetRacerNames(), DefaultRacerNames());
    EXPECT_EQ(log.Entries().size(), 0u);
    // The root is set through a static call and outlives the test, so it is replaced before the
    // next one.
    Resources::SetRoot({});
    EXPECT_EQ(DefaultRacerNames().front(), "AI Player 1");
    EXPECT_EQ(DefaultRacerNames().back(), "AI Player 8");
    EXPECT_EQ(DefaultRacerNames().size(), 8u);
}

TEST(RacerNames, FileContents) {
    struct Case {
        const char* what;
        std::string text;
        Names names;  // empty with useDefaults
        bool useDefaults;
        bool logged;
    };
    // Balanced brackets, 100000 deep. The reader has to stop at its depth limit, as recursing
    // through them all could exhaust the stack.
    const std::string nested = std::string(100000, '[') + std::string(100000, ']');
    const Case cases[] = {
        {"comment line and a spread object",
         "//list of names\r\n{\"ainames\": [\r\n  {\"ainame\": \"Rossa\"},\r\n  {\"ainame\": "
         "\"Kemp\"}\r\n]}\r\n",
         {"Rossa", "Kemp"},
         false,
         false},
        {"unix line ends", "{\"ainames\":\n[{\"ainame\":\"Rossa\"}]}\n", {"Rossa"}, false, false},
        {"number as a name", "{\"ainames\":[{\"ainame\":42}]}", {"42"}, false, false},
        {"no ainames field", "{\"names\":[{\"ainame\":\"Rossa\"}]}", {}, false, false},
        {"empty ainames", "{\"ainames\":[]}", {}, false, false},
        {"empty file", "", {}, true, true},
        {"only comment lines", "//one\n//two\n", {}, true, true},
        // Two slashes alone are not a comment line: they stay and break the JSON.
        {"bare slashes", "//\n{\"ainames\":[{\"ainame\":\"Rossa\"}]}", {}, true, true},
        {"entry without ainame",
         "{\"ainames\":[{\"ainame\":\"Rossa\"},{\"name\":\"Kemp\"}]}",
         {},
         true,
         true},
        {"ainames not an array", "{\"ainames\":\"Rossa\"}", {}, true, true},
        {"top level not an object", "[{\"ainame\":\"Rossa\"}]", {}, true, true},
        {"not JSON", "ainames: Rossa", {}, true, true},
        {"nested beyond the depth limit", nested, {}, true, true},
    };
    for (const Case& c : cases) {
        // A new folder for each case keeps the previous case's file out of the lookup.
        test::TempResources resources;
        resources.Write("ai_names.json", c.text);
        Log::Capture log;
        const Names names = GetRacerNames();
        EXPECT_EQ(names, c.useDefaults ? DefaultRacerNames() : c.names) << c.what;
        EXPECT_EQ(InvalidFileLines(log), c.logged ? 1 : 0) << c.what;
        // Counts entries of every level, so that an extra message of another kind fails the case
        // too.
        EXPECT_EQ(log.Entries().size(), c.logged ? 1u : 0u) << c.what;
    }
}

TEST(RacerNames, MissingFileLogsTheFailureAndItsTrace) {
    test::TempResources resources;
    Log::Capture log;
    EXPECT_EQ(GetRacerNames(), DefaultRacerNames());
    // Asserted, not just expected, as the next line indexes the entry.
    ASSERT_EQ(log.Entries().size(), 1u);
    const std::string& text = log.Entries()[0].text;
    ASSERT_TRUE(text.starts_with(kInvalidHeader)) << text;
    // Then the failure's message, its inner text (none), and the stack trace, each after "\r\n".
    const std::string rest = text.substr(kInvalidHeader.size());
    // The layout is header, message, break, empty inner text, break, trace. With the first break
    // at index 40, the second sits at 42 and the trace starts at 44.
    const size_t firstBreak = rest.find("\r\n");
    ASSERT_NE(firstBreak, std::string::npos);
    EXPECT_NE(rest.substr(0, firstBreak).find("ai_names"), std::string::npos) << rest;
    EXPECT_EQ(rest.substr(firstBreak + 2, 2), "\r\n") << "the inner failure text is empty";
    EXPECT_GT(rest.size(), firstBreak + 4) << "a stack trace follows";
}

TEST(RacerNames, TextFileNameIsFoundToo) {
    test::TempResources resources;
    // No .json file exists in this folder, so the name can only come from the .txt one.
    resources.Write("ai_names.txt", "{\"ainames\":[{\"ainame\":\"Vell\"}]}");
    EXPECT_EQ(GetRacerNames(), Names{"Vell"});
}

}  // namespace
}  // namespace vtr
