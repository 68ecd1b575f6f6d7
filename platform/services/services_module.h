#pragma once
// The outside services of a desktop run: owns the desktop implementations, installs them in the
// Services registry while it lives, and drives them from the loop. Once per frame, before the
// frame steps (RefreshInput), it counts the adverts' loading time down in real seconds, ages the
// toast, collects exited link openers and delivers the service results posted since the last
// frame. In the GUI pass its overlay object ("_VantorServices", kept across scene loads) draws the
// house adverts, the leaderboard window and the toast above everything else.
//
// Headless runs and tests record links and shared text instead of starting programs or touching
// the clipboard; everything else works the same, the leaderboard database included.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/engine_module.h"
#include "platform/core/ref.h"
#include "platform/services/callback_queue.h"
#include "platform/services/desktop_link_opener.h"
#include "platform/services/desktop_share_sheet.h"
#include "platform/services/house_adverts.h"
#include "platform/services/leaderboard_store.h"
#include "platform/services/local_social_service.h"
#include "platform/services/services.h"
#include "platform/services/services_config.h"
#include "platform/services/services_screens.h"

namespace vtr {

class Object;

struct ServicesModuleOptions {
    // Record links and shared text only: no opener process, no clipboard.
    bool headless = true;
    // Empty: LoadServicesConfig().
    std::optional<ServicesConfig> config;
    // Empty: leaderboard.sqlite3 in Paths::DataDir().
    std::filesystem::path leaderboardFile;
    int busyTimeoutMs = LeaderboardStore::kDefaultBusyTimeoutMs;
    // The program that opens links on the desktop.
    std::string linkOpenerProgram = "xdg-open";
};

class ServicesModule : public EngineModule {
public:
    // The name of the overlay object the module adds to the running scene.
    static constexpr std::string_view kOverlayObjectName = "_VantorServices";

    explicit ServicesModule(ServicesModuleOptions options = {});
    ~ServicesModule() override;
    ServicesModule(const ServicesModule&) = delete;
    ServicesModule& operator=(const ServicesModule&) = delete;

    void RefreshInput() override;

    // One frame of upkeep after REALSECONDS of real time; RefreshInput calls it.
    void Tick(float realSeconds);

    const ServicesConfig& Config() const { return config_; }
    CallbackQueue& Results() { return results_; }
    LeaderboardStore& Leaderboard() { return store_; }
    HouseAdverts& Adverts() { return adverts_; }
    HouseAdNetwork1& AdNetwork1() { return network1_; }
    HouseAdNetwork2& AdNetwork2() { return network2_; }
    LocalSocialService& Social() { return social_; }
    ServicesScreens& Screens() { return screens_; }
    DesktopShareSheet& ShareSheet() { return shareSheet_; }
    DesktopLinkOpener& LinkOpener() { return linkOpener_; }

private:
    // Adds the overlay object to the running scene when it is missing.
    void EnsureOverlay();

    ServicesConfig config_;
    CallbackQueue results_;
    LeaderboardStore store_;
    HouseAdverts adverts_;
    HouseAdNetwork1 network1_;
    HouseAdNetwork2 network2_;
    ServicesScreens screens_;
    LocalSocialService social_;
    DesktopShareSheet shareSheet_;
    DesktopLinkOpener linkOpener_;
    ServiceSet installed_;
    ServiceSet previous_;
    Ref<Object> overlay_;
};

}  // namespace vtr
