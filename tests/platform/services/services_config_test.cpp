/*
 * Checks how the services settings are read, through LoadServicesConfig for the file in the
 * resource folder and through ParseServicesConfig for text given directly. The inputs run from
 * files that are of no use as a whole, through texts with a single wrong value, to complete ones.
 * Fallbacks are mostly compared with a default-constructed ServicesConfig instead of literals, so
 * those built-in values can change without breaking the tests. Each log capture is opened before
 * the read, since the number of entries is part of the result.
 */
#include "platform/services/services_config.h"

#include <gtest/gtest.h>

#include "platform/base/log.h"
#include "platform/io/resources.h"
#include "platform/services/link_opener.h"
#include "tests/platform/services/services_test_support.h"

namespace vtr {
namespace {

class ServicesConfigTest : public testing::ServicesTest {
protected:
    // Lands under the resource root that the base fixture sets, which is where LoadServicesConfig
    // looks.
    void WriteResource(std::string_view text) {
        testing::WriteText(temp_ / "resources" / "services.json", text);
    }
};

TEST_F(ServicesConfigTest, AMissingOrUnreadableFileGivesTheDefaultsAndOneWarning) {
    const ServicesConfig defaults;
    const std::string cases[] = {
        "",  // no file at all
        "{\"adverts\": ",
        "[1, 2, 3]",
        "\"text\"",
        std::string(100, '[') + std::string(100, ']'),             // deeper than the reader allows
        "{}",                                                      // none of the sections
        "{\"advert\": {\"enabled\": false}, \"leaderbord\": {}}",  // misspelt sections only
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        // The cases share one folder, so the file of the case before must go first; remove does
        // not mind if there is none.
        std::filesystem::remove(temp_ / "resources" / "services.json");
        if (!text.empty()) WriteResource(text);
        // A new capture for each case, so the counts below start from zero.
        Log::Capture log;
        const ServicesConfig config = LoadServicesConfig();
        EXPECT_EQ(log.CountAt(LogLevel::Warning), 1);
        // Together the two counts say that the single warning is the one about the defaults: a
        // useless file does not also warn once per section.
        EXPECT_EQ(log.CountContaining(LogLevel::Warning, "using the built-in defaults"), 1);
        EXPECT_EQ(config.leaderboardId, defaults.leaderboardId);
        EXPECT_EQ(config.rateLink, defaults.rateLink);
        EXPECT_EQ(config.testDeviceId, defaults.testDeviceId);
    }
}

TEST_F(ServicesConfigTest, EveryValueIsRead) {
    Log::Capture log;
    const ServicesConfig config = ParseServicesConfig(R"({
        "adverts": {"primaryInterstitialId": "int-1", "primaryBannerId": "ban-1",
                    "testDeviceId": "00112233445566778899aabbccddeeff", "keywords": ["race", "cars"],
                    "loadSeconds": 2, "house": [{"title": "T", "text": "X", "link": "https://a.example"}]},
        "leaderboard": {"id": "board-1", "rows": 5, "playerNameSetting": "Name", "defaultPlayerName": "Anon",
                        "boards": {"board-1": {"title": "Laps", "order": "higherIsBetter", "format": "number"}}},
        "links": {"rate": "https://r.example", "moreGames": "https://m.example", "socialPage": "https://s.example"},
        "share": {"text": "Play it"}
    })",
                                                      "test");
    // Counts entries of every level, so a complete text must be read without any remark.
    EXPECT_EQ(log.Entries().size(), 0u);
    EXPECT_EQ(config.primaryInterstitialId, "int-1");
    EXPECT_EQ(config.primaryBannerId, "ban-1");
    EXPECT_EQ(config.testDeviceId, "00112233445566778899aabbccddeeff");
    EXPECT_EQ(config.keywords, (std::vector<std::string>{"race", "cars"}));
    EXPECT_EQ(config.advertLoadSeconds, 2.0f);
    // Stops the test if the list is empty, as the next line indexes it.
    ASSERT_EQ(config.houseAdverts.size(), 1u);
    EXPECT_EQ(config.houseAdverts[0].link, "https://a.example");
    EXPECT_EQ(config.leaderboardId, "board-1");
    EXPECT_EQ(config.leaderboardRows, 5);
    EXPECT_EQ(config.playerNameSetting, "Name");
    EXPECT_EQ(config.defaultPlayerName, "Anon");
    // Its order and format both differ from what an unlisted board gets, so a match shows that
    // they were read and not defaulted.
    const LeaderboardBoard board = config.Board("board-1");
    EXPECT_EQ(board.title, "Laps");
    EXPECT_EQ(board.order, LeaderboardOrder::HigherIsBetter);
    EXPECT_EQ(board.format, ScoreFormat::Number);
    EXPECT_EQ(config.rateLink, "https://r.example");
    EXPECT_EQ(config.moreGamesLink, "https://m.example");
    EXPECT_EQ(config.socialPageLink, "https://s.example");
    EXPECT_EQ(config.shareText, "Play it");

    // A board that is not listed ranks race times.
    const LeaderboardBoard other = config.Board("other");
    EXPECT_EQ(other.id, "other");
    EXPECT_EQ(other.order, LeaderboardOrder::LowerIsBetter);
    EXPECT_EQ(other.format, ScoreFormat::Time);
}

TEST_F(ServicesConfigTest, AWrongValueWarnsWithItsPathAndKeepsItsDefault) {
    const ServicesConfig defaults;
    struct Case {
        std::string json;
        std::string path;
    };
    // Each text has one thing wrong, and the path names the value that is dropped: one bad keyword
    // costs the whole list, and a section of the wrong type is reported as the section itself. For
    // rows, both the fraction 2.5 and the whole number 0 are refused.
    const Case cases[] = {
        {R"({"adverts": {"primaryBannerId": 5}})", "/adverts/primaryBannerId"},
        {R"({"adverts": {"testDeviceId": "SIMULATOR"}})", "/adverts/testDeviceId"},
        {R"({"adverts": {"keywords": ["game", 3]}})", "/adverts/keywords"},
        {R"({"adverts": {"loadSeconds": -1}})", "/adverts/loadSeconds"},
        {R"({"adverts": {"house": []}})", "/adverts/house"},
        {R"({"leaderboard": {"rows": 2.5}})", "/leaderboard/rows"},
        {R"({"leaderboard": {"rows": 0}})", "/leaderboard/rows"},
        {R"({"leaderboard": {"boards": {"b": {"order": "best"}}}})", "/leaderboard/boards/b/order"},
        {R"({"links": "https://x.example"})", "/links"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        Log::Capture log;
        const ServicesConfig config = ParseServicesConfig(c.json, "\"services.json\"");
        ASSERT_EQ(log.Entries().size(), 1u);
        // The added space marks the end of the path: "/links " would not be found in a warning
        // about "/links/rate".
        EXPECT_NE(log.Entries()[0].text.find(c.path + " "), std::string::npos) << log.Entries()[0].text;
        EXPECT_EQ(config.primaryBannerId, defaults.primaryBannerId);
        EXPECT_EQ(config.testDeviceId, defaults.testDeviceId);
        EXPECT_EQ(config.keywords, defaults.keywords);
        EXPECT_EQ(config.advertLoadSeconds, defaults.advertLoadSeconds);
        EXPECT_EQ(config.houseAdverts.size(), defaults.houseAdverts.size());
        EXPECT_EQ(config.leaderboardRows, defaults.leaderboardRows);
        // Where the order is "best", board b falls back to LowerIsBetter; in the other cases it is
        // not listed and gets the same.
        EXPECT_EQ(config.Board("b").order, LeaderboardOrder::LowerIsBetter);
        EXPECT_EQ(config.rateLink, defaults.rateLink);
    }
}

TEST_F(ServicesConfigTest, TheShippedFileReadsWithoutWarnings) {
    // Replaces the temporary root from SetUp with the shipped resources; TearDown resets it.
    Resources::SetRoot(VANTOR_TEST_RESOURCES);
    Log::Capture log;
    const ServicesConfig config = LoadServicesConfig();
    EXPECT_EQ(log.Entries().size(), 0u);
    EXPECT_FALSE(config.primaryInterstitialId.empty());
    EXPECT_FALSE(config.primaryBannerId.empty());
    EXPECT_EQ(config.Board(config.leaderboardId).order, LeaderboardOrder::LowerIsBetter);
    for (const std::string* link : {&config.rateLink, &config.moreGamesLink, &config.socialPageLink}) {
        EXPECT_EQ(LinkRefusal(*link), "") << *link;
    }
    for (const HouseAdvert& advert : config.houseAdverts) {
        // A house advert may go without a link, while the three links above are checked in any
        // case.
        if (!advert.link.empty()) {
            EXPECT_EQ(LinkRefusal(advert.link), "") << advert.link;
        }
    }
}

}  // namespace
}  // namespace vtr
