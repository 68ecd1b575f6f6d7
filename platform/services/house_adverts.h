#pragma once
// The desktop advert networks: house adverts for the game itself, drawn by the services overlay.
// They behave like remote networks in what the caller can see: an advert reports loaded a moment
// after its request (ServicesConfig::advertLoadSeconds of real time, counted by Tick, so never
// inside the call), an interstitial is used up by showing it, and the setting "ServicesAdsOff"
// turns everything off (nothing loads, nothing shows).
//
// HouseAdverts holds the state of every advert; the two network objects hand out views of it.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/math/rect.h"
#include "platform/services/ad_network.h"
#include "platform/services/services_config.h"

namespace vtr {

enum class AdNetworkId { First, Second };

// One advert as the networks track it.
struct HouseAdState {
    enum class Phase { Idle, Loading, Loaded };
    AdNetworkId network = AdNetworkId::First;
    std::string adUnitId;
    Phase phase = Phase::Idle;
    float secondsLeft = 0.0f;  // of loading
    int advert = 0;            // index into the house adverts, chosen when the load finishes
    // Banners only.
    bool isBanner = false;
    int width = 0;
    int height = 0;
    AdPosition position = AdPosition::Bottom;
    bool shown = false;
};

// The interstitial on screen.
struct ShownInterstitial {
    AdNetworkId network = AdNetworkId::First;
    std::string adUnitId;
    HouseAdvert advert;
};

// A banner on screen, with its rectangle in GUI pixels (origin top-left).
struct ShownBanner {
    Rect rect;
    const HouseAdvert* advert = nullptr;  // one of the configured adverts; nullptr when there are none
};

class HouseAdverts {
public:
    explicit HouseAdverts(const ServicesConfig& config);

    // False while the setting "ServicesAdsOff" is set to anything but 0.
    static bool Enabled();

    // Counts loading time down by REALSECONDS; called once per frame by the services module.
    void Tick(float realSeconds);

    // A new advert state the caller owns; the adverts follow it while it lives.
    std::shared_ptr<HouseAdState> Track(AdNetworkId network, std::string adUnitId);
    void Load(HouseAdState& ad);
    // Puts the interstitial AD on screen when it has loaded and nothing else is; uses it up.
    void ShowInterstitial(HouseAdState& ad);

    // The interstitial on screen, if any (none while adverts are off).
    const std::optional<ShownInterstitial>& Interstitial() const;
    void CloseInterstitial() { interstitial_.reset(); }
    int InterstitialsShown(AdNetworkId network) const;

    // The banners to draw on a screen of WIDTH × HEIGHT pixels: shown, loaded and still owned.
    // Fills OUT (cleared first) so a caller can reuse its storage each frame.
    void VisibleBanners(int screenWidth, int screenHeight, std::vector<ShownBanner>& out) const;

private:
    const ServicesConfig& config_;
    std::vector<std::weak_ptr<HouseAdState>> ads_;
    std::optional<ShownInterstitial> interstitial_;
    int nextAdvert_ = 0;
    int shown_[2] = {0, 0};
};

// The first network: banners and interstitials.
class HouseAdNetwork1 : public IAdBannerNetwork {
public:
    explicit HouseAdNetwork1(HouseAdverts& adverts) : adverts_(adverts) {}
    std::unique_ptr<IAdInterstitial> CreateInterstitial(std::string_view adUnitId) override;
    std::unique_ptr<IAdBanner> CreateBanner(std::string_view adUnitId, int width, int height,
                                            AdPosition position) override;

private:
    HouseAdverts& adverts_;
};

// The second network: one cached interstitial.
class HouseAdNetwork2 : public IAdNetwork2 {
public:
    explicit HouseAdNetwork2(HouseAdverts& adverts) : adverts_(adverts) {}
    void Initialize() override;
    void CacheInterstitial() override;
    void ShowInterstitial() override;

private:
    HouseAdverts& adverts_;
    std::shared_ptr<HouseAdState> cached_;
};

}  // namespace vtr
