/*
 * Signs a local player in and passes scores to the leaderboard store. Results reach the caller
 * through the callback queue rather than inside the call, although a score is written to the store
 * at once. The order matters: Activate, then Authenticate, then delivery of its result, and only
 * then are reports and leaderboards accepted.
 */
#include "platform/services/local_social_service.h"

#include <chrono>
#include <utility>

#include "platform/base/log.h"
#include "platform/base/text.h"
#include "platform/io/settings.h"
#include "platform/services/detail/quoted.h"

namespace vtr {

bool LocalSocialService::Offline() {
    return Settings::GetInt(kServicesOfflineSetting, 0) != 0;
}

std::string LocalSocialService::PlayerName() const {
    const std::string name = Settings::GetString(config_.playerNameSetting);
    // The trimmed text is a view into NAME, so NAME must stay alive until the copy is returned.
    const std::string_view trimmed = TrimBlanks(name);
    return trimmed.empty() ? config_.defaultPlayerName : std::string(trimmed);
}

void LocalSocialService::Debug(std::string_view text) const {
    if (debugLog_) Log::Info("Local sign-in: " + std::string(text));
}

void LocalSocialService::Deliver(ServiceResult done, bool success) {
    if (done) results_.Post([done = std::move(done), success] { done(success); });
}

void LocalSocialService::Activate() {
    active_ = true;
    Debug("activated");
}

void LocalSocialService::Authenticate(ServiceResult done) {
    if (!active_) {
        Log::Warning("Sign-in refused: the sign-in service was not activated");
        Deliver(std::move(done), false);
        return;
    }
    // Read once, so the delivered result matches the log even if the setting changes in between.
    // The posted callback uses this service, which must still exist when the queue runs.
    const bool offline = Offline();
    if (offline)
        Log::Info("Sign-in failed: offline (setting \"" + std::string(kServicesOfflineSetting) + "\")");
    Debug(offline ? "authentication failed" : "authenticated as " + detail::Quoted(PlayerName()));
    // The state changes with the result, in a later frame, as with a remote service.
    results_.Post([this, done = std::move(done), offline] {
        authenticated_ = !offline;
        if (done) done(!offline);
    });
}

void LocalSocialService::ReportScore(std::int64_t score, std::string_view boardId, ServiceResult done) {
    const std::string what = "Score " + std::to_string(score) + " for board " + detail::Quoted(boardId);
    bool stored = false;
    // The first check that applies gives the logged reason. A report made right after
    // Authenticate, before its result is delivered, is refused here.
    if (!authenticated_) {
        Log::Warning(what + " not reported: the player is not signed in");
    } else if (Offline()) {
        Log::Warning(what + " not reported: offline (setting \"" + std::string(kServicesOfflineSetting) +
                     "\")");
    } else if (boardId.empty()) {
        Log::Warning(what + " not reported: the board has no id");
    } else {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        // Whole seconds are stored, so equal scores reported within one second are ranked by row
        // order.
        stored = store_.AddScore(boardId, PlayerName(), score,
                                 std::chrono::duration_cast<std::chrono::seconds>(now).count());
    }
    Debug(what + (stored ? " stored" : " not stored"));
    Deliver(std::move(done), stored);
}

void LocalSocialService::ShowLeaderboard(std::string_view boardId) {
    if (!authenticated_) {
        Log::Warning("Leaderboard " + detail::Quoted(boardId) + " not shown: the player is not signed in");
        return;
    }
    const LeaderboardBoard board = config_.Board(boardId);
    std::string player = PlayerName();
    // The page is empty of value when the database could not be read; the screen is opened all the
    // same and receives that.
    std::optional<LeaderboardPage> page =
        store_.BestScores(boardId, board.order, player, config_.leaderboardRows);
    Debug("showing leaderboard " + detail::Quoted(boardId));
    screens_.OpenLeaderboard(board, std::move(player), std::move(page));
}

}  // namespace vtr
