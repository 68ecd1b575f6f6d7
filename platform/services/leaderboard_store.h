#pragma once
// The local leaderboard: one row per reported score (board id, player name, score, time of the
// report) in an SQLite database, by default "leaderboard.sqlite3" in the user's data folder.
//
// Texts are stored verbatim, as bytes, through bound parameters only. Trouble with the file (locked
// by another program past the busy timeout, not a database, damaged, read-only, a full disk) makes
// that one call fail with one warning; the file is never deleted, recreated or rewritten to
// recover, so no earlier score is lost, and the next call tries again. A report is one statement:
// it is stored whole or not at all.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/services_config.h"

struct sqlite3;

namespace vtr {

struct LeaderboardEntry {
    int rank = 0;  // 1 for the best score of the board
    std::string player;
    std::int64_t score = 0;
    std::int64_t reportedAt = 0;  // seconds since 1970-01-01 UTC
    bool operator==(const LeaderboardEntry&) const = default;
};

struct LeaderboardPage {
    // The best rows of the board, best first. Equal scores rank by the earlier report.
    std::vector<LeaderboardEntry> top;
    // The player's own best row when it is not among TOP.
    std::optional<LeaderboardEntry> playerBest;
};

inline constexpr std::string_view kLeaderboardFileName = "leaderboard.sqlite3";

class LeaderboardStore {
public:
    // How long a call waits for another connection's lock before it fails.
    static constexpr int kDefaultBusyTimeoutMs = 200;

    explicit LeaderboardStore(std::filesystem::path file, int busyTimeoutMs = kDefaultBusyTimeoutMs);
    ~LeaderboardStore();
    LeaderboardStore(const LeaderboardStore&) = delete;
    LeaderboardStore& operator=(const LeaderboardStore&) = delete;

    const std::filesystem::path& File() const { return file_; }

    // Stores one score; false, with one warning, when it could not be stored.
    bool AddScore(std::string_view boardId, std::string_view player, std::int64_t score,
                  std::int64_t reportedAt);
    // The best ROWS rows of BOARDID in ORDER, and PLAYER's best when it ranks below them. Nothing,
    // with one warning, when the database cannot be read; an empty page for an unknown board.
    std::optional<LeaderboardPage> BestScores(std::string_view boardId, LeaderboardOrder order,
                                              std::string_view player, int rows);
    // Closes the connection; the next call opens the file again.
    void Close();

private:
    bool EnsureOpen();
    // Logs the connection's last error for ACTION and closes the connection.
    void Fail(std::string_view action);

    std::filesystem::path file_;
    int busyTimeoutMs_;
    sqlite3* db_ = nullptr;
};

}  // namespace vtr
