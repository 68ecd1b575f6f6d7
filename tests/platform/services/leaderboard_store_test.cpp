/*
 * Checks how a leaderboard file behaves when scores are added, ranked and read back, and when the
 * file is damaged, locked, of an unknown layout or impossible to open. Each test builds a
 * LeaderboardStore on the path from File() and drives it through AddScore and BestScores. A failed
 * AddScore returns false and a failed BestScores returns no page, and the failure tests count the
 * warnings through Log::Capture. Where a test has to prepare or inspect the file behind the
 * store's back, it uses a raw SQLite connection or reads the bytes directly.
 */
#include "platform/services/leaderboard_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "platform/base/log.h"
#include "tests/platform/services/services_test_support.h"

namespace vtr {
namespace {

using testing::ReadText;
using testing::WriteText;

class LeaderboardStoreTest : public testing::ServicesTest {
protected:
    std::filesystem::path File() const { return DataFile(kLeaderboardFileName); }

    // Keeps the order of page.top, so one comparison with a list checks both the ranking and the
    // number of rows.
    static std::vector<std::int64_t> Scores(const LeaderboardPage& page) {
        std::vector<std::int64_t> scores;
        for (const LeaderboardEntry& entry : page.top) scores.push_back(entry.score);
        return scores;
    }

    // A raw connection to FILE, as another program would hold it.
    struct OtherConnection {
        explicit OtherConnection(const std::filesystem::path& file) {
            // sqlite3_open creates a missing file but not a missing folder, so the folder has to
            // exist first.
            std::filesystem::create_directories(file.parent_path());
            EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        }
        ~OtherConnection() { sqlite3_close(db); }
        // Runs all statements in SQL, split at the semicolons, and stops at the first that fails,
        // returning its code.
        int Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
        sqlite3* db = nullptr;
    };
};

TEST_F(LeaderboardStoreTest, ScoresSurviveClosingAndReopening) {
    {
        LeaderboardStore store(File());
        EXPECT_TRUE(store.AddScore("race", "Ann", 83, 1000));
        EXPECT_TRUE(store.AddScore("race", "Bob", 75, 1001));
    }
    {
        // The first store is closed by now, so whatever this one knows about the board comes from
        // the file.
        LeaderboardStore store(File());
        EXPECT_TRUE(store.AddScore("race", "Ann", 90, 1002));
    }
    LeaderboardStore reopened(File());
    const std::optional<LeaderboardPage> page =
        reopened.BestScores("race", LeaderboardOrder::LowerIsBetter, "Ann", 10);
    ASSERT_TRUE(page);
    // Ann counts twice: a row is kept for each report, not one for each player.
    ASSERT_EQ(page->top.size(), 3u);
    EXPECT_EQ(page->top[0], (LeaderboardEntry{1, "Bob", 75, 1001}));
    EXPECT_EQ(page->top[1], (LeaderboardEntry{2, "Ann", 83, 1000}));
    EXPECT_EQ(page->top[2], (LeaderboardEntry{3, "Ann", 90, 1002}));
    // Empty because Ann's best, 83 at rank 2, is already among the listed rows.
    EXPECT_FALSE(page->playerBest);
}

TEST_F(LeaderboardStoreTest, BoardsAreKeptApartAndRankedByTheirOrder) {
    LeaderboardStore store(File());
    ASSERT_TRUE(store.AddScore("times", "A", 50, 10));
    ASSERT_TRUE(store.AddScore("times", "B", 40, 11));
    ASSERT_TRUE(store.AddScore("times", "C", 40, 9));  // the same score reported earlier ranks first
    ASSERT_TRUE(store.AddScore("points", "A", 7, 12));
    ASSERT_TRUE(store.AddScore("points", "B", 9, 13));

    const auto times = store.BestScores("times", LeaderboardOrder::LowerIsBetter, "A", 10);
    ASSERT_TRUE(times);
    EXPECT_EQ(Scores(*times), (std::vector<std::int64_t>{40, 40, 50}));
    // B was added before C, so it is the report time, 9 against 11, that puts C first and not the
    // order of insertion.
    EXPECT_EQ(times->top[0].player, "C");

    // The order is an argument of the query, so the caller has to pass the one that fits the
    // board.
    const auto points = store.BestScores("points", LeaderboardOrder::HigherIsBetter, "A", 10);
    ASSERT_TRUE(points);
    EXPECT_EQ(Scores(*points), (std::vector<std::int64_t>{9, 7}));

    // A board without reports gives a page with no rows, which is different from the absent page
    // of a failed read.
    const auto unknown = store.BestScores("nothing", LeaderboardOrder::LowerIsBetter, "A", 10);
    ASSERT_TRUE(unknown);
    EXPECT_TRUE(unknown->top.empty());
    EXPECT_FALSE(unknown->playerBest);
}

TEST_F(LeaderboardStoreTest, ThePlayersBestBelowTheListComesWithItsRank) {
    LeaderboardStore store(File());
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(store.AddScore("race", "Rival", 10 + i, i));
    ASSERT_TRUE(store.AddScore("race", "Me", 30, 10));
    ASSERT_TRUE(store.AddScore("race", "Me", 12, 11));  // ties with a rival's earlier 12: ranks after it

    // The full ranking is 10, 11, 12 (Rival, time 2), 12 (Me, time 11), 13, 14, 30. With three
    // rows listed, Me's better score falls just below the list at rank 4, and the 30 plays no
    // part.
    const auto page = store.BestScores("race", LeaderboardOrder::LowerIsBetter, "Me", 3);
    ASSERT_TRUE(page);
    EXPECT_EQ(Scores(*page), (std::vector<std::int64_t>{10, 11, 12}));
    ASSERT_TRUE(page->playerBest);
    EXPECT_EQ(*page->playerBest, (LeaderboardEntry{4, "Me", 12, 11}));
}

TEST_F(LeaderboardStoreTest, TextsThatLookLikeSqlAreStoredVerbatim) {
    // The entry with a NUL is built with its length, 10 bytes, because a plain literal would end
    // at "nul". It checks that texts are bound and read back by length.
    const std::string names[] = {
        "Robert'); DROP TABLE scores;--",
        "\" OR 1=1 --",
        "x' OR '1'='1",
        "%s%n%x",
        std::string("nul\0inside", 10),
        "\xE5\x90\x8D\xE5\x89\x8D",  // UTF-8
        "\xFF\xFE not UTF-8",
    };
    LeaderboardStore store(File());
    std::int64_t score = 1;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // The same text serves as board and as player, so both columns are tested, and in the
        // query both the board filter and the player lookup.
        ASSERT_TRUE(store.AddScore(name, name, score, score));
        const auto page = store.BestScores(name, LeaderboardOrder::LowerIsBetter, name, 10);
        ASSERT_TRUE(page);
        ASSERT_EQ(page->top.size(), 1u);  // exactly its own row: the text matched nothing else
        EXPECT_EQ(page->top[0].player, name);
        EXPECT_EQ(page->top[0].score, score);
        ++score;
    }
    // The table is still there with every row.
    OtherConnection other(File());
    sqlite3_stmt* count = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(other.db, "SELECT COUNT(*) FROM scores", -1, &count, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(count, 0), static_cast<int>(std::size(names)));
    // Has to happen before OTHER goes out of scope: sqlite3_close refuses to close a connection
    // that still has an unfinalized statement.
    sqlite3_finalize(count);
}

TEST_F(LeaderboardStoreTest, ExtremeScoresRoundTrip) {
    LeaderboardStore store(File());
    // Listed in ascending order, so the array is also the expected lower-is-better ranking.
    // INT64_MAX would come back changed if a score ever passed through a double.
    const std::int64_t extremes[] = {INT64_MIN, -1, 0, INT64_MAX};
    for (const std::int64_t score : extremes) ASSERT_TRUE(store.AddScore("race", "A", score, 0));
    const auto page = store.BestScores("race", LeaderboardOrder::LowerIsBetter, "A", 10);
    ASSERT_TRUE(page);
    EXPECT_EQ(Scores(*page), (std::vector<std::int64_t>(std::begin(extremes), std::end(extremes))));
}

TEST_F(LeaderboardStoreTest, AFileThatIsNoDatabaseIsKeptAndEveryCallFails) {
    std::string garbage;
    // Repeatable noise that begins with the bytes 11 and 48, so it cannot match the text a SQLite
    // header starts with.
    for (int i = 0; i < 4096; ++i) garbage += static_cast<char>((i * 37 + 11) % 251);
    WriteText(File(), garbage);

    // Capturing starts before the store is built, so a warning from the constructor would count
    // towards the one expected below.
    Log::Capture log;
    LeaderboardStore store(File());
    EXPECT_FALSE(store.AddScore("race", "Ann", 83, 1000));
    EXPECT_EQ(log.CountAt(LogLevel::Warning), 1);
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, "the file is kept as it is"), 1);
    EXPECT_FALSE(store.BestScores("race", LeaderboardOrder::LowerIsBetter, "Ann", 10));
    EXPECT_EQ(log.CountAt(LogLevel::Warning), 2);

    EXPECT_EQ(ReadText(File()), garbage);
    // Nothing was put beside it either (no journal left behind, no replacement).
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(File().parent_path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(LeaderboardStoreTest, ADamagedDatabaseFailsWithoutLosingTheFile) {
    {
        LeaderboardStore store(File());
        // Makes the store create the scores table, which the raw INSERT below depends on.
        ASSERT_TRUE(store.AddScore("race", "Ann", 0, 0));
    }
    {
        // Enough rows for the table to span several pages, in one transaction (one sync, not 200).
        OtherConnection other(File());
        ASSERT_EQ(
            other.Exec(
                "BEGIN; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
                "INSERT INTO scores (board, player, score, reported_at) SELECT 'race', 'Ann', i, i FROM n; "
                "COMMIT;"),
            SQLITE_OK);
    }
    // Overwrite page 2, the root of the scores table, with noise; the header page stays valid.
    std::string bytes = ReadText(File());
    // Page 2 must lie wholly inside the file, with more data after it, or the loop below would
    // write past the end of BYTES.
    ASSERT_GT(bytes.size(), 8192u);
    // Pages count from 1, so with pages of 4096 bytes the second covers offsets 4096 to 8191. A
    // page filled with 0xA5 has no valid b-tree type, so SQLite reports corruption on reaching it.
    for (std::size_t i = 4096; i < 8192; ++i) bytes[i] = static_cast<char>(0xA5);
    WriteText(File(), bytes);

    Log::Capture log;
    LeaderboardStore store(File());
    EXPECT_FALSE(store.AddScore("race", "Ann", 1, 1));
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, "the file is kept as it is"), 1);
    EXPECT_EQ(ReadText(File()), bytes);
}

TEST_F(LeaderboardStoreTest, ALockedDatabaseFailsTheReportAndKeepsEarlierScores) {
    // A locked call waits up to the busy timeout before it gives up, so a short one keeps the test
    // quick.
    LeaderboardStore store(File(), /*busyTimeoutMs=*/20);
    ASSERT_TRUE(store.AddScore("race", "Ann", 83, 1000));

    OtherConnection other(File());
    // EXCLUSIVE takes the write lock at once, where a plain BEGIN would wait for the first
    // statement that needs it.
    ASSERT_EQ(other.Exec("BEGIN EXCLUSIVE"), SQLITE_OK);
    {
        Log::Capture log;
        EXPECT_FALSE(store.AddScore("race", "Ann", 70, 1001));
        EXPECT_EQ(log.CountContaining(LogLevel::Warning, "Leaderboard report failed"), 1);
        // A fresh connection (the next run of the game) is refused the same way.
        LeaderboardStore second(File(), 20);
        EXPECT_FALSE(second.AddScore("race", "Ann", 71, 1002));
        EXPECT_EQ(log.CountAt(LogLevel::Warning), 2);
    }
    ASSERT_EQ(other.Exec("ROLLBACK"), SQLITE_OK);

    // The same store object works again once the lock is gone, so one refused report does not
    // disable it.
    EXPECT_TRUE(store.AddScore("race", "Ann", 90, 1003));
    const auto page = store.BestScores("race", LeaderboardOrder::LowerIsBetter, "Ann", 10);
    ASSERT_TRUE(page);
    // Neither 70 nor 71 turns up later: a refused report is dropped, not held back for a retry.
    EXPECT_EQ(Scores(*page), (std::vector<std::int64_t>{83, 90}));
}

TEST_F(LeaderboardStoreTest, ADatabaseOfALaterLayoutIsLeftAlone) {
    {
        OtherConnection other(File());
        // user_version is a number SQLite keeps in the file header for the application. The store
        // takes 7 as a layout newer than its own and refuses the file.
        ASSERT_EQ(other.Exec("CREATE TABLE future (x); PRAGMA user_version = 7;"), SQLITE_OK);
    }
    // Read after the other connection has closed, so these are the final bytes on disk.
    const std::string before = ReadText(File());
    Log::Capture log;
    LeaderboardStore store(File());
    EXPECT_FALSE(store.AddScore("race", "Ann", 83, 1000));
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, "written by a later version"), 1);
    EXPECT_EQ(ReadText(File()), before);
}

TEST_F(LeaderboardStoreTest, AMissingDataFolderIsMadeAndAFolderInTheWayFails) {
    // Neither "a" nor "b" exists yet, so the store has to create both levels before SQLite can
    // open the file.
    LeaderboardStore nested(temp_ / "a" / "b" / "board.sqlite3");
    EXPECT_TRUE(nested.AddScore("race", "Ann", 1, 1));

    // A folder now bears the database's own name, so opening it as a file must fail and leave the
    // folder in place.
    std::filesystem::create_directories(File());
    Log::Capture log;
    LeaderboardStore blocked(File());
    EXPECT_FALSE(blocked.AddScore("race", "Ann", 1, 1));
    EXPECT_EQ(log.CountAt(LogLevel::Warning), 1);
    EXPECT_TRUE(std::filesystem::is_directory(File()));
}

}  // namespace
}  // namespace vtr
