/*
 * Drives LocalSocialService through sign-in, score reports and the leaderboard screen, with a real
 * store, callback queue and screens behind it. Authenticate and ReportScore never answer inside
 * the call: their results wait in the queue until Deliver runs, which stands for a later frame.
 * Activate has to come before Authenticate, and a successful sign-in before a report or the
 * leaderboard. Player name and offline state come from Settings, so the tests change them between
 * calls.
 */
#include "platform/services/local_social_service.h"

#include <gtest/gtest.h>

#include "platform/base/log.h"
#include "platform/io/settings.h"
#include "tests/platform/services/services_test_support.h"

namespace vtr {
namespace {

// Collects the results a service delivers.
struct Results {
    // One entry for each callback, in order of delivery, so the size also shows that none was lost
    // or called twice.
    std::vector<bool> received;
    // The callback holds a pointer to this object, so the Results must still be alive, at the same
    // address, when the queue delivers.
    ServiceResult Callback() {
        return [this](bool success) { received.push_back(success); };
    }
};

class LocalSocialServiceTest : public testing::ServicesTest {
protected:
    // Three rows make the five scores of the leaderboard test overflow the list, so the player's
    // own line appears apart.
    LocalSocialServiceTest() { config_.leaderboardRows = 3; }

    // Authenticate takes a null callback when nobody waits for the answer. The sign-in still takes
    // effect only in Deliver.
    void SignIn() {
        social_.Activate();
        social_.Authenticate(nullptr);
        queue_.Deliver();
        ASSERT_TRUE(social_.IsAuthenticated());
    }

    // Reads straight from the store, so it works whatever the service's sign-in state. A failed
    // read also comes back as an empty list.
    std::vector<LeaderboardEntry> Stored(std::string_view board = "board") {
        const auto page = store_.BestScores(board, LeaderboardOrder::LowerIsBetter, "", 100);
        return page ? page->top : std::vector<LeaderboardEntry>{};
    }

    ServicesConfig config_;
    LeaderboardStore store_{DataFile(kLeaderboardFileName), 20};
    CallbackQueue queue_;
    ServicesScreens screens_;
    // Has to stay below the four members it is built from: members are constructed in the order of
    // declaration and destroyed in reverse.
    LocalSocialService social_{config_, store_, queue_, screens_};
    Results results_;
};

TEST_F(LocalSocialServiceTest, SignInSucceedsInALaterFrame) {
    social_.SetDebugLog(true);
    social_.Activate();
    Log::Capture log;
    social_.Authenticate(results_.Callback());
    EXPECT_TRUE(results_.received.empty());  // not inside the call
    EXPECT_FALSE(social_.IsAuthenticated());
    queue_.Deliver();
    EXPECT_EQ(results_.received, std::vector<bool>{true});
    EXPECT_TRUE(social_.IsAuthenticated());
    EXPECT_EQ(log.CountContaining(LogLevel::Info, "Local sign-in: authenticated as \"Player\""), 1);
}

TEST_F(LocalSocialServiceTest, SignInFailsWhenNotActivatedOrOffline) {
    {
        Log::Capture log;
        // Even a call that cannot work gets its answer through the queue, as false.
        social_.Authenticate(results_.Callback());
        queue_.Deliver();
        EXPECT_EQ(log.CountContaining(LogLevel::Warning, "not activated"), 1);
    }
    social_.Activate();
    Settings::SetInt(kServicesOfflineSetting, 1);
    social_.Authenticate(results_.Callback());
    queue_.Deliver();
    // One false for the sign-in without Activate and one for the offline attempt.
    EXPECT_EQ(results_.received, (std::vector<bool>{false, false}));
    EXPECT_FALSE(social_.IsAuthenticated());

    // Back online, a retry works (the game retries when the leaderboard is opened).
    Settings::SetInt(kServicesOfflineSetting, 0);
    // Activate is not repeated: a failed sign-in leaves the service activated.
    social_.Authenticate(results_.Callback());
    queue_.Deliver();
    EXPECT_EQ(results_.received.back(), true);
}

TEST_F(LocalSocialServiceTest, AReportedScoreIsStoredUnderThePlayersCurrentName) {
    SignIn();
    // The blanks around the name are trimmed before it is stored, as the first row below shows.
    Settings::SetString(config_.playerNameSetting, "  Ann  ");
    social_.ReportScore(83, "board", results_.Callback());
    EXPECT_TRUE(results_.received.empty());
    queue_.Deliver();
    EXPECT_EQ(results_.received, std::vector<bool>{true});
    Settings::SetString(config_.playerNameSetting, "");
    social_.ReportScore(90, "board", results_.Callback());
    queue_.Deliver();

    // Ranked lower-is-better, 83 comes before 90, so the rows happen to be in the order they were
    // reported.
    const std::vector<LeaderboardEntry> rows = Stored();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].player, "Ann");
    EXPECT_EQ(rows[0].score, 83);
    EXPECT_EQ(rows[1].player, config_.defaultPlayerName);
    EXPECT_GT(rows[0].reportedAt, 1600000000);  // a real time, in seconds since 1970
}

TEST_F(LocalSocialServiceTest, AReportFailsWithAWarningWhileSignedOutOfflineOrWithoutABoard) {
    Log::Capture log;
    social_.ReportScore(1, "board", results_.Callback());
    // Has to come before the offline setting, because signing in fails offline. Its Deliver also
    // hands out the answer to the first report.
    SignIn();
    social_.ReportScore(2, "", results_.Callback());
    Settings::SetInt(kServicesOfflineSetting, 1);
    // The player is still signed in here, so it is the offline check alone that refuses the
    // report.
    social_.ReportScore(3, "board", results_.Callback());
    queue_.Deliver();
    EXPECT_EQ(results_.received, (std::vector<bool>{false, false, false}));
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, "not signed in"), 1);
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, "the board has no id"), 1);
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, "offline"), 1);
    Settings::SetInt(kServicesOfflineSetting, 0);
    EXPECT_TRUE(Stored().empty());
}

TEST_F(LocalSocialServiceTest, ACorruptDatabaseFailsTheReportAndTheLeaderboardSaysSo) {
    SignIn();
    // The store was built with the fixture but has not been used yet, so the report is the first
    // call to meet this text.
    testing::WriteText(DataFile(kLeaderboardFileName), "this is not a database, but it is the player's file");
    Log::Capture log;
    social_.ReportScore(83, "board", results_.Callback());
    queue_.Deliver();
    EXPECT_EQ(results_.received, std::vector<bool>{false});
    // Exactly one warning for the whole failure: the store and the service must not both log it.
    EXPECT_EQ(log.CountAt(LogLevel::Warning), 1);

    social_.ShowLeaderboard("board");
    ASSERT_TRUE(screens_.Leaderboard());
    // The screen opens even so. An absent page tells it that the scores could not be read, which a
    // page without rows would not.
    EXPECT_FALSE(screens_.Leaderboard()->page);
    EXPECT_TRUE(screens_.Leaderboard()->lines.empty());
    EXPECT_EQ(testing::ReadText(DataFile(kLeaderboardFileName)),
              "this is not a database, but it is the player's file");
}

TEST_F(LocalSocialServiceTest, TheLeaderboardListsTheBestRowsAndHighlightsThePlayers) {
    // The scores are seconds. Me's best, 95, ranks fourth behind 70, 75 and 80, and 101 must not
    // be shown.
    for (const auto& [name, score] : std::vector<std::pair<std::string, int>>{
             {"Rival", 70}, {"Rival", 75}, {"Other", 80}, {"Me", 95}, {"Me", 101}}) {
        ASSERT_TRUE(store_.AddScore("board", name, score, score));
    }
    {
        Log::Capture log;
        social_.ShowLeaderboard("board");  // not signed in
        EXPECT_EQ(log.CountContaining(LogLevel::Warning, "not signed in"), 1);
        EXPECT_FALSE(screens_.Leaderboard());
    }
    SignIn();
    Settings::SetString(config_.playerNameSetting, "Me");
    social_.ShowLeaderboard("board");
    ASSERT_TRUE(screens_.Leaderboard());
    // Refers into the screens object, so it must not be used after CloseLeaderboard below.
    const LeaderboardView& view = *screens_.Leaderboard();
    EXPECT_EQ(view.title, "board");
    EXPECT_EQ(view.player, "Me");
    ASSERT_EQ(view.lines.size(), 4u);  // the three best, then the player's own best apart
    EXPECT_EQ(view.lines[0].rank, "1.");
    EXPECT_EQ(view.lines[0].score, "1:10");
    EXPECT_FALSE(view.lines[0].own);
    EXPECT_EQ(view.lines[3].rank, "4.");
    EXPECT_EQ(view.lines[3].player, "Me");
    EXPECT_EQ(view.lines[3].score, "1:35");
    EXPECT_TRUE(view.lines[3].own);
    EXPECT_TRUE(view.lines[3].separated);
    screens_.CloseLeaderboard();
    EXPECT_FALSE(screens_.Leaderboard());
}

// Time is minutes and seconds without hours: 3725 is 62 * 60 + 5, so "62:05". The sign goes in
// front of the whole text. INT64_MIN has no positive counterpart in 64 bits, so its case fails if
// the code simply negates the score.
TEST(ScoreText, ShowsNumbersOrClockTimes) {
    EXPECT_EQ(ScoreText(1234567, ScoreFormat::Number), "1,234,567");
    EXPECT_EQ(ScoreText(83, ScoreFormat::Time), "1:23");
    EXPECT_EQ(ScoreText(5, ScoreFormat::Time), "0:05");
    EXPECT_EQ(ScoreText(3725, ScoreFormat::Time), "62:05");
    EXPECT_EQ(ScoreText(-65, ScoreFormat::Time), "-1:05");
    EXPECT_EQ(ScoreText(INT64_MIN, ScoreFormat::Time), "-153722867280912930:08");
}

}  // namespace
}  // namespace vtr
