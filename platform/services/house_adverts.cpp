/*
 * Simulates two advert networks with adverts taken from the configuration. The objects handed to
 * callers share a HouseAdState with HouseAdverts, which holds it only weakly, so destroying such
 * an object also ends its load or its banner. Load moves a state from Idle to Loading, Tick moves
 * it to Loaded when its time has run out, and showing an interstitial returns it to Idle. What is
 * on screen is read back through Interstitial and VisibleBanners. The networks and their adverts
 * keep a reference to HouseAdverts, which must outlive them.
 */
#include "platform/services/house_adverts.h"

#include <algorithm>

#include "platform/base/log.h"
#include "platform/io/settings.h"
#include "platform/services/detail/quoted.h"

namespace vtr {
namespace {

const char* NetworkName(AdNetworkId network) {
    return network == AdNetworkId::First ? "first advert network" : "second advert network";
}

class HouseInterstitial : public IAdInterstitial {
public:
    HouseInterstitial(HouseAdverts& adverts, std::shared_ptr<HouseAdState> state)
        : adverts_(adverts), state_(std::move(state)) {}
    void Load(const AdRequest& request) override {
        (void)request;  // house adverts are the same for every audience
        adverts_.Load(*state_);
    }
    bool IsLoaded() const override { return state_->phase == HouseAdState::Phase::Loaded; }
    void Show() override { adverts_.ShowInterstitial(*state_); }

private:
    HouseAdverts& adverts_;
    std::shared_ptr<HouseAdState> state_;
};

class HouseBanner : public IAdBanner {
public:
    HouseBanner(HouseAdverts& adverts, std::shared_ptr<HouseAdState> state)
        : adverts_(adverts), state_(std::move(state)) {}
    void Load(const AdRequest& request) override {
        (void)request;
        adverts_.Load(*state_);
    }
    // Only sets a flag: VisibleBanners also requires the Loaded phase, so Show and Load may come
    // in either order.
    void Show() override { state_->shown = true; }
    void Hide() override { state_->shown = false; }

private:
    HouseAdverts& adverts_;
    std::shared_ptr<HouseAdState> state_;
};

}  // namespace

HouseAdverts::HouseAdverts(const ServicesConfig& config) : config_(config) {}

// Reads the setting on every call, so a change takes effect without a restart; a missing setting
// counts as adverts on.
bool HouseAdverts::Enabled() {
    return Settings::GetInt(kAdvertsOffSetting, 0) == 0;
}

// The returned pointer is the only lasting owner. Once the caller drops it, Tick and
// VisibleBanners skip the expired entry until a later Track erases it.
std::shared_ptr<HouseAdState> HouseAdverts::Track(AdNetworkId network, std::string adUnitId) {
    auto ad = std::make_shared<HouseAdState>();
    ad->network = network;
    ad->adUnitId = std::move(adUnitId);
    // Forget adverts whose owners are gone before adding one, so the list stays short.
    std::erase_if(ads_, [](const std::weak_ptr<HouseAdState>& tracked) { return tracked.expired(); });
    ads_.push_back(ad);
    return ad;
}

void HouseAdverts::Tick(float realSeconds) {
    // Turning adverts off takes down the one on screen for good.
    if (!Enabled()) interstitial_.reset();
    for (const std::weak_ptr<HouseAdState>& tracked : ads_) {
        const std::shared_ptr<HouseAdState> ad = tracked.lock();
        if (ad == nullptr || ad->phase != HouseAdState::Phase::Loading) continue;
        // With 0.05 seconds to load and frames of 0.02, the advert becomes Loaded on the third
        // Tick. Even a load time of zero waits for a Tick, so nothing is ever loaded inside the
        // Load call.
        ad->secondsLeft -= realSeconds;
        if (ad->secondsLeft > 0.0f) continue;
        ad->phase = HouseAdState::Phase::Loaded;
        // Each load shows the next house advert, so a run shows them all in turn.
        ad->advert = nextAdvert_;
        // Three adverts give 0, 1, 2, 0; the minimum of 1 avoids a division by zero when none are
        // configured.
        nextAdvert_ =
            (nextAdvert_ + 1) % static_cast<int>(std::max<std::size_t>(config_.houseAdverts.size(), 1));
    }
}

void HouseAdverts::Load(HouseAdState& ad) {
    // Only an Idle advert starts, so a repeated Load neither restarts the countdown nor discards a
    // loaded advert. Banners never return to Idle here and thus load once.
    if (!Enabled() || ad.phase != HouseAdState::Phase::Idle) return;
    ad.phase = HouseAdState::Phase::Loading;
    ad.secondsLeft = config_.advertLoadSeconds;
}

void HouseAdverts::ShowInterstitial(HouseAdState& ad) {
    if (!Enabled()) return;
    if (ad.phase != HouseAdState::Phase::Loaded) {
        Log::Info(std::string("The ") + NetworkName(ad.network) + " has no interstitial loaded for " +
                  detail::Quoted(ad.adUnitId) + "; nothing shown");
        return;
    }
    // Returning before the phase changes leaves this advert Loaded, so it can be shown by a later
    // call.
    if (interstitial_) {
        Log::Info(std::string("An interstitial is already on screen; the ") + NetworkName(ad.network) +
                  " keeps its own for later");
        return;
    }
    // The shown advert is a copy and holds no link to the state, so the caller may destroy or
    // reload its own object while this one stays on screen.
    ShownInterstitial shown;
    shown.network = ad.network;
    shown.adUnitId = ad.adUnitId;
    if (!config_.houseAdverts.empty()) {
        shown.advert =
            config_.houseAdverts[static_cast<std::size_t>(ad.advert) % config_.houseAdverts.size()];
    }
    interstitial_ = std::move(shown);
    ++shown_[ad.network == AdNetworkId::First ? 0 : 1];
    ad.phase = HouseAdState::Phase::Idle;
}

const std::optional<ShownInterstitial>& HouseAdverts::Interstitial() const {
    static const std::optional<ShownInterstitial> kNone;
    // Hides the interstitial as soon as adverts are turned off, even before the next Tick clears
    // it. The static empty value gives the returned reference something lasting to refer to.
    return Enabled() ? interstitial_ : kNone;
}

int HouseAdverts::InterstitialsShown(AdNetworkId network) const {
    return shown_[network == AdNetworkId::First ? 0 : 1];
}

void HouseAdverts::VisibleBanners(int screenWidth, int screenHeight, std::vector<ShownBanner>& out) const {
    out.clear();
    if (!Enabled()) return;
    for (const std::weak_ptr<HouseAdState>& tracked : ads_) {
        const std::shared_ptr<HouseAdState> ad = tracked.lock();
        if (ad == nullptr || !ad->isBanner || !ad->shown || ad->phase != HouseAdState::Phase::Loaded)
            continue;
        ShownBanner banner;
        // Centred horizontally on whole pixels, against the chosen edge.
        banner.rect =
            Rect(static_cast<float>((screenWidth - ad->width) / 2),
                 static_cast<float>(ad->position == AdPosition::Bottom ? screenHeight - ad->height : 0),
                 static_cast<float>(ad->width), static_cast<float>(ad->height));
        if (!config_.houseAdverts.empty()) {
            // Points into the configured list rather than copying, so the result must not be used
            // after that list changes.
            banner.advert =
                &config_.houseAdverts[static_cast<std::size_t>(ad->advert) % config_.houseAdverts.size()];
        }
        out.push_back(banner);
    }
}

std::unique_ptr<IAdInterstitial> HouseAdNetwork1::CreateInterstitial(std::string_view adUnitId) {
    return std::make_unique<HouseInterstitial>(adverts_,
                                               adverts_.Track(AdNetworkId::First, std::string(adUnitId)));
}

std::unique_ptr<IAdBanner> HouseAdNetwork1::CreateBanner(std::string_view adUnitId, int width, int height,
                                                         AdPosition position) {
    std::shared_ptr<HouseAdState> state = adverts_.Track(AdNetworkId::First, std::string(adUnitId));
    state->isBanner = true;
    state->width = std::max(width, 0);
    state->height = std::max(height, 0);
    state->position = position;
    return std::make_unique<HouseBanner>(adverts_, std::move(state));
}

void HouseAdNetwork2::Initialize() {
    // A second call keeps the existing state, so a load in progress or a cached advert is not
    // lost.
    if (cached_ == nullptr) cached_ = adverts_.Track(AdNetworkId::Second, "house-second-network");
}

void HouseAdNetwork2::CacheInterstitial() {
    if (cached_ == nullptr) {
        Log::Warning(
            "The second advert network was asked to cache an interstitial before it was initialised");
        return;
    }
    // The same state serves every showing: ShowInterstitial sets it back to Idle, and only then
    // does this start a new load.
    adverts_.Load(*cached_);
}

void HouseAdNetwork2::ShowInterstitial() {
    if (cached_ == nullptr) {
        Log::Warning("The second advert network was asked to show an interstitial before it was initialised");
        return;
    }
    adverts_.ShowInterstitial(*cached_);
}

}  // namespace vtr
