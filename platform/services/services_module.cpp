/*
 * Builds the desktop services, puts them in the registry and takes them out again at the end. Each
 * frame RefreshInput makes sure the overlay object exists, then Tick passes real time to the parts
 * that age and delivers waiting results.
 */
#include "platform/services/services_module.h"

#include <utility>

#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/io/paths.h"
#include "platform/services/services_overlay.h"

namespace vtr {
namespace {

std::filesystem::path LeaderboardFileOf(const ServicesModuleOptions& options) {
    return options.leaderboardFile.empty() ? Paths::DataDir() / std::string(kLeaderboardFileName)
                                           : options.leaderboardFile;
}

}  // namespace

// The members are built in the order the class declares them, so the set's pointers refer to
// finished services. The previous set must be saved before the body replaces it.
ServicesModule::ServicesModule(ServicesModuleOptions options)
    : config_(options.config ? std::move(*options.config) : LoadServicesConfig()),
      store_(LeaderboardFileOf(options), options.busyTimeoutMs),
      adverts_(config_),
      network1_(adverts_),
      network2_(adverts_),
      social_(config_, store_, results_, screens_),
      shareSheet_(screens_, !options.headless),
      linkOpener_(options.headless ? DesktopLinkOpener::Mode::Record : DesktopLinkOpener::Mode::StartOpener,
                  std::move(options.linkOpenerProgram)),
      installed_{&network1_, &network2_, &social_, &shareSheet_, &linkOpener_, &config_},
      previous_(Services::Installed()) {
    Services::Install(installed_);
}

ServicesModule::~ServicesModule() {
    // Results still waiting refer to the services about to go: they are dropped, not delivered.
    results_.Clear();
    // Puts the old set back only while this module's social service is still installed, so a set
    // installed later is not overwritten.
    if (Services::Social() == &social_) Services::Install(previous_);
}

void ServicesModule::RefreshInput() {
    EnsureOverlay();
    Tick(Time::UnscaledFrameTime());
}

void ServicesModule::Tick(float realSeconds) {
    adverts_.Tick(realSeconds);
    screens_.Tick(realSeconds);
    linkOpener_.Reap();
    // Last, so that nothing a result starts is aged by this frame's time.
    results_.Deliver();
}

void ServicesModule::EnsureOverlay() {
    if (overlay_ || Engine::CurrentOrNull() == nullptr) return;
    Object& overlay = CreateObject(kOverlayObjectName);
    overlay.AddComponent<ServicesOverlay>();
    DontDestroyOnLoad(overlay);
    overlay_ = &overlay;
}

}  // namespace vtr
