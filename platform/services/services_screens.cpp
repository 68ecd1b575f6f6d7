/*
 * Builds the text state of the leaderboard window and the toast, ready to be drawn.
 * OpenLeaderboard turns a page of entries into lines through LineOf and ScoreText, then replaces
 * the whole view at once. ShowToast starts a countdown that Tick runs down.
 */
#include "platform/services/services_screens.h"

#include <utility>

#include "platform/base/text.h"

namespace vtr {

std::string ScoreText(std::int64_t score, ScoreFormat format) {
    if (format == ScoreFormat::Number) return FormatThousands(score);
    // Magnitude as unsigned, so the lowest int64 has one too.
    const std::uint64_t magnitude =
        score < 0 ? 0 - static_cast<std::uint64_t>(score) : static_cast<std::uint64_t>(score);
    // A score of -83 has magnitude 83, so 83 / 60 and 83 % 60 give "-1:23"; the sign is added
    // once, in front.
    const std::uint64_t seconds = magnitude % 60;
    return std::string(score < 0 ? "-" : "") + std::to_string(magnitude / 60) + (seconds < 10 ? ":0" : ":") +
           std::to_string(seconds);
}

namespace {

LeaderboardLine LineOf(const LeaderboardEntry& entry, const LeaderboardView& view) {
    LeaderboardLine line;
    line.rank = std::to_string(entry.rank) + ".";
    line.player = entry.player;
    line.score = ScoreText(entry.score, view.board.format);
    line.own = entry.player == view.player;
    return line;
}

}  // namespace

void ServicesScreens::OpenLeaderboard(const LeaderboardBoard& board, std::string player,
                                      std::optional<LeaderboardPage> page) {
    LeaderboardView view;
    view.board = board;
    view.title = board.title.empty() ? board.id : board.title;
    view.player = std::move(player);
    view.page = std::move(page);
    if (view.page) {
        // LineOf reads view.board and view.player, so both must be set before this loop.
        for (const LeaderboardEntry& entry : view.page->top) view.lines.push_back(LineOf(entry, view));
        if (view.page->playerBest) {
            view.lines.push_back(LineOf(*view.page->playerBest, view));
            view.lines.back().separated = true;
        }
    }
    leaderboard_ = std::move(view);
}

void ServicesScreens::ShowToast(std::string text) {
    toast_ = std::move(text);
    toastSecondsLeft_ = kToastSeconds;
}

void ServicesScreens::Tick(float realSeconds) {
    // May end slightly below zero; Toast() tests for more than 0, so that counts as gone.
    if (toastSecondsLeft_ > 0.0f) toastSecondsLeft_ -= realSeconds;
}

}  // namespace vtr
