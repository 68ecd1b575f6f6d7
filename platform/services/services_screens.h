#pragma once
// The screens the desktop services put over the game, as state: the leaderboard window and the
// short confirmation toast. The services overlay draws them in the GUI pass; tests read them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/leaderboard_store.h"
#include "platform/services/services_config.h"

namespace vtr {

// One row of the leaderboard window, as text.
struct LeaderboardLine {
    std::string rank;  // "1."
    std::string player;
    std::string score;       // ScoreText of the row's score
    bool own = false;        // the local player's row, highlighted
    bool separated = false;  // the player's own best below the list, after a gap
};

struct LeaderboardView {
    LeaderboardBoard board;
    std::string title;   // the board's title, else its id
    std::string player;  // whose rows are highlighted
    // Nothing when the database could not be read: the window says so.
    std::optional<LeaderboardPage> page;
    std::vector<LeaderboardLine> lines;  // the page's rows, then the player's own best if separate
};

// SCORE as BOARD shows it: "1,234", or whole seconds as "1:23" ("62:05" past an hour).
std::string ScoreText(std::int64_t score, ScoreFormat format);

class ServicesScreens {
public:
    // How long a toast stays, real seconds.
    static constexpr float kToastSeconds = 2.0f;

    // Opens (or replaces) the leaderboard window on PAGE of BOARD, highlighting PLAYER's rows.
    void OpenLeaderboard(const LeaderboardBoard& board, std::string player,
                         std::optional<LeaderboardPage> page);
    void CloseLeaderboard() { leaderboard_.reset(); }
    const std::optional<LeaderboardView>& Leaderboard() const { return leaderboard_; }

    // Replaces any toast on screen.
    void ShowToast(std::string text);
    // The toast on screen, or nullptr.
    const std::string* Toast() const { return toastSecondsLeft_ > 0.0f ? &toast_ : nullptr; }

    void Tick(float realSeconds);

private:
    std::optional<LeaderboardView> leaderboard_;
    std::string toast_;
    float toastSecondsLeft_ = 0.0f;
};

}  // namespace vtr
