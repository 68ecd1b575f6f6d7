#pragma once
// The desktop sign-in and leaderboard service: a local player profile and the local leaderboard
// database. Sign-in succeeds unless the setting "ServicesOffline" is set (to anything but 0), which
// makes sign-in and score reports fail as they would without a network, so the game's failure
// paths can be run. The player's name is read from the settings store at each report (the key is
// ServicesConfig::playerNameSetting), so a name typed after sign-in is the one on the board.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/services/callback_queue.h"
#include "platform/services/leaderboard_store.h"
#include "platform/services/services_config.h"
#include "platform/services/services_screens.h"
#include "platform/services/social_service.h"

namespace vtr {

class LocalSocialService : public ISocialService {
public:
    LocalSocialService(const ServicesConfig& config, LeaderboardStore& store, CallbackQueue& results,
                       ServicesScreens& screens)
        : config_(config), store_(store), results_(results), screens_(screens) {}

    void SetDebugLog(bool on) override { debugLog_ = on; }
    void Activate() override;
    void Authenticate(ServiceResult done) override;
    bool IsAuthenticated() const override { return authenticated_; }
    void ReportScore(std::int64_t score, std::string_view boardId, ServiceResult done) override;
    void ShowLeaderboard(std::string_view boardId) override;

    // The local player's name as it stands now.
    std::string PlayerName() const;
    static bool Offline();

private:
    void Debug(std::string_view text) const;
    void Deliver(ServiceResult done, bool success);

    const ServicesConfig& config_;
    LeaderboardStore& store_;
    CallbackQueue& results_;
    ServicesScreens& screens_;
    bool debugLog_ = false;
    bool active_ = false;
    bool authenticated_ = false;
};

}  // namespace vtr
