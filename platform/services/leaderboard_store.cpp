/*
 * Keeps scores in a single SQLite table and answers ranked reads from it. The connection opens on
 * first use: AddScore and BestScores begin with EnsureOpen, which also checks the layout version
 * and creates the table. Statement remembers its first error, so binds and steps run in sequence
 * and one Ok() check afterwards covers them. A failed check goes to Fail, which logs and drops the
 * connection, so the next call starts from a fresh open.
 */
#include "platform/services/leaderboard_store.h"

#include <sqlite3.h>

#include <utility>

#include "platform/base/log.h"
#include "platform/io/paths.h"

namespace vtr {
namespace {

// The layout this code writes; a database of a later layout is left alone.
constexpr int kSchemaVersion = 1;

// The version is set in the same transaction as the table, so an interrupted set-up leaves the old
// version and runs again at the next open. IMMEDIATE takes the write lock at the start: a second
// program that also read version 0 waits, then finds the table present and leaves it as it is. The
// number must match kSchemaVersion; were it smaller, each open would repeat the set-up.
constexpr const char* kCreateSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE IF NOT EXISTS scores ("
    " id INTEGER PRIMARY KEY,"
    " board TEXT NOT NULL,"
    " player TEXT NOT NULL,"
    " score INTEGER NOT NULL,"
    " reported_at INTEGER NOT NULL);"
    "CREATE INDEX IF NOT EXISTS scores_by_board ON scores (board, score);"
    "PRAGMA user_version = 1;"
    "COMMIT;";

constexpr const char* kInsert =
    "INSERT INTO scores (board, player, score, reported_at) VALUES (?1, ?2, ?3, ?4)";

// The two orders differ only in the direction of the score, which cannot be a bound parameter.
// Equal scores rank by the earlier report, then by the earlier row.
constexpr const char* kTopLowerIsBetter =
    "SELECT player, score, reported_at FROM scores WHERE board = ?1 "
    "ORDER BY score ASC, reported_at ASC, id ASC LIMIT ?2";
constexpr const char* kTopHigherIsBetter =
    "SELECT player, score, reported_at FROM scores WHERE board = ?1 "
    "ORDER BY score DESC, reported_at ASC, id ASC LIMIT ?2";
constexpr const char* kPlayerBestLowerIsBetter =
    "SELECT player, score, reported_at, id FROM scores WHERE board = ?1 AND player = ?2 "
    "ORDER BY score ASC, reported_at ASC, id ASC LIMIT 1";
constexpr const char* kPlayerBestHigherIsBetter =
    "SELECT player, score, reported_at, id FROM scores WHERE board = ?1 AND player = ?2 "
    "ORDER BY score DESC, reported_at ASC, id ASC LIMIT 1";
// Rows ranked before the row (?2 score, ?3 time, ?4 id).
constexpr const char* kRowsBeforeLowerIsBetter =
    "SELECT COUNT(*) FROM scores WHERE board = ?1 AND (score < ?2 OR (score = ?2 AND "
    "(reported_at < ?3 OR (reported_at = ?3 AND id < ?4))))";
// The conditions must mirror the ORDER BY of the best-row query, tie-breaks included, or the rank
// would disagree with the list. With rows (90, time 5, id 1), (80, time 3, id 2) and (80, time 3,
// id 4), the last has two before it: one by score, one by id.
constexpr const char* kRowsBeforeHigherIsBetter =
    "SELECT COUNT(*) FROM scores WHERE board = ?1 AND (score > ?2 OR (score = ?2 AND "
    "(reported_at < ?3 OR (reported_at = ?3 AND id < ?4))))";

// One prepared statement, finalised when it goes.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        ok_ = sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) == SQLITE_OK;
    }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Ok() const { return ok_; }
    void Text(int index, std::string_view text) {
        // SQLITE_TRANSIENT: SQLite copies the bytes, embedded zeros included.
        ok_ = ok_ && sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_TRANSIENT,
                                         SQLITE_UTF8) == SQLITE_OK;
    }
    void Int(int index, std::int64_t value) {
        ok_ = ok_ && sqlite3_bind_int64(statement_, index, value) == SQLITE_OK;
    }
    // True with a row, false when done or failed (Ok() tells which).
    bool Row() {
        // After a failed prepare or bind nothing is stepped, so a statement with missing
        // parameters does not run.
        if (!ok_) return false;
        const int result = sqlite3_step(statement_);
        if (result == SQLITE_ROW) return true;
        ok_ = result == SQLITE_DONE;
        return false;
    }
    std::string ColumnText(int column) const {
        // The text is fetched before its byte count, because fetching may convert the value and
        // the count must describe the converted form. NULL becomes an empty string.
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
        return bytes == nullptr ? std::string()
                                : std::string(bytes, sqlite3_column_bytes(statement_, column));
    }
    std::int64_t ColumnInt(int column) const { return sqlite3_column_int64(statement_, column); }

private:
    sqlite3_stmt* statement_ = nullptr;
    bool ok_ = false;
};

// Relies on the column order the queries share: player, score, time. The rank stays 0 for the
// caller to fill in.
LeaderboardEntry ReadEntry(const Statement& row) {
    LeaderboardEntry entry;
    entry.player = row.ColumnText(0);
    entry.score = row.ColumnInt(1);
    entry.reportedAt = row.ColumnInt(2);
    return entry;
}

}  // namespace

LeaderboardStore::LeaderboardStore(std::filesystem::path file, int busyTimeoutMs)
    : file_(std::move(file)), busyTimeoutMs_(busyTimeoutMs) {}

LeaderboardStore::~LeaderboardStore() {
    Close();
}

void LeaderboardStore::Close() {
    // A failure is handled while its statement still lives: close_v2 finishes the close when the
    // last statement is finalised instead of refusing it.
    sqlite3_close_v2(db_);
    // A null handle makes EnsureOpen open again. Closing null does nothing, so Close may be called
    // repeatedly.
    db_ = nullptr;
}

void LeaderboardStore::Fail(std::string_view action) {
    // The message belongs to the connection, so it is copied before Close. The handle is null when
    // SQLite could not allocate one.
    const std::string reason = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
    Log::Warning("Leaderboard " + std::string(action) + " failed: \"" + file_.string() + "\": " + reason +
                 " (the file is kept as it is)");
    Close();
}

bool LeaderboardStore::EnsureOpen() {
    if (db_ != nullptr) return true;
    if (file_.has_parent_path() && !Paths::CreateDirectories(file_.parent_path(), 0755)) return false;
    const int opened =
        sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // A failed open usually still yields a handle, which holds the error message and has to be
    // closed; Fail does both.
    if (opened != SQLITE_OK) {
        Fail("open");
        return false;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, busyTimeoutMs_);

    // Reading the layout version is the first read of the file: a file that is no database, or is
    // locked, fails here.
    int version = -1;
    {
        Statement query(db_, "PRAGMA user_version");
        if (query.Row()) version = static_cast<int>(query.ColumnInt(0));
        if (!query.Ok()) {
            Fail("open");
            return false;
        }
    }
    if (version > kSchemaVersion) {
        Log::Warning("Leaderboard \"" + file_.string() + "\" was written by a later version (layout " +
                     std::to_string(version) +
                     "); scores are neither read nor stored, the file is kept as it is");
        Close();
        return false;
    }
    // A new file reports version 0, which is below 1, so the table is created; a file at version 1
    // skips this.
    if (version < kSchemaVersion &&
        sqlite3_exec(db_, kCreateSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
        // The transaction rolls back with the connection.
        Fail("set-up");
        return false;
    }
    return true;
}

bool LeaderboardStore::AddScore(std::string_view boardId, std::string_view player, std::int64_t score,
                                std::int64_t reportedAt) {
    if (!EnsureOpen()) return false;
    Statement insert(db_, kInsert);
    insert.Text(1, boardId);
    insert.Text(2, player);
    insert.Int(3, score);
    insert.Int(4, reportedAt);
    insert.Row();
    // An insert yields no row, so Row() returns false on success too; only Ok() tells the outcome.
    if (!insert.Ok()) {
        Fail("report");
        return false;
    }
    return true;
}

std::optional<LeaderboardPage> LeaderboardStore::BestScores(std::string_view boardId, LeaderboardOrder order,
                                                            std::string_view player, int rows) {
    if (!EnsureOpen()) return std::nullopt;
    const bool lowerIsBetter = order == LeaderboardOrder::LowerIsBetter;
    LeaderboardPage page;
    {
        Statement top(db_, lowerIsBetter ? kTopLowerIsBetter : kTopHigherIsBetter);
        top.Text(1, boardId);
        top.Int(2, rows);
        while (top.Row()) {
            LeaderboardEntry entry = ReadEntry(top);
            entry.rank = static_cast<int>(page.top.size()) + 1;
            page.top.push_back(std::move(entry));
        }
        if (!top.Ok()) {
            Fail("read");
            return std::nullopt;
        }
    }
    // A player already listed gets no separate best row, since the first listed row is that best.
    // With ROWS 0 the list is empty and the search below still runs.
    for (const LeaderboardEntry& entry : page.top) {
        if (entry.player == player) return page;
    }

    Statement best(db_, lowerIsBetter ? kPlayerBestLowerIsBetter : kPlayerBestHigherIsBetter);
    best.Text(1, boardId);
    best.Text(2, player);
    if (best.Row()) {
        LeaderboardEntry entry = ReadEntry(best);
        // BEST stays on its row while this runs, because the id in column 3 is read from it. If 12
        // rows come before, the rank is 13.
        Statement before(db_, lowerIsBetter ? kRowsBeforeLowerIsBetter : kRowsBeforeHigherIsBetter);
        before.Text(1, boardId);
        before.Int(2, entry.score);
        before.Int(3, entry.reportedAt);
        before.Int(4, best.ColumnInt(3));
        if (before.Row()) {
            entry.rank = static_cast<int>(before.ColumnInt(0)) + 1;
            page.playerBest = std::move(entry);
        }
        if (!before.Ok()) {
            Fail("read");
            return std::nullopt;
        }
    }
    // A player without any score on this board also ends up here with no row; that is no error,
    // and the page goes out without playerBest.
    if (!best.Ok()) {
        Fail("read");
        return std::nullopt;
    }
    return page;
}

}  // namespace vtr
