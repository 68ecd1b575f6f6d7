#pragma once
// What the desktop services draw over the game in the GUI pass, above every other component: the
// house-advert banners (clickable when their advert has a link), the full-screen interstitial with
// its close button, the leaderboard window and the toast (a confirmation above everything). The services
// module adds one object with this component to the running scene and keeps it across scene loads.

#include <vector>

#include "platform/core/component.h"
#include "platform/services/house_adverts.h"

namespace vtr {

class ServicesModule;

class ServicesOverlay : public Component {
public:
    // GUI depth of the overlay: lower draws on top, and nothing of the game goes this low.
    static constexpr int kDepth = -1000000;
    // Window ids, above the game's (a higher id is drawn on top).
    static constexpr int kLeaderboardWindowId = 0x7FFF0001;
    static constexpr int kInterstitialWindowId = 0x7FFF0002;
    static constexpr int kToastWindowId = 0x7FFF0003;

    void OnGui() override;

private:
    std::vector<ShownBanner> banners_;  // reused every frame
};

// Draws the overlay of SERVICES for a screen of Screen::Width() × Screen::Height() pixels.
void DrawServicesOverlay(ServicesModule& services, std::vector<ShownBanner>& bannerStorage);

}  // namespace vtr
