/*
 * Keeps one gateway alive across scenes and passes the game's requests on to the sign-in,
 * leaderboard, advert, link and share services. Creation claims the static pointer, copies the
 * identifiers from the config, then signs in and starts loading adverts, in that order. An advert
 * request waits in a routine, takes its turn from the shared rotation step and then loads a new
 * first-network advert. Services are looked up again at each use, so an absent one simply ends
 * that operation.
 */
#include "frontend/master_center_ios.h"

#include <limits>
#include <utility>

#include "platform/base/log.h"
#include "platform/core/object.h"
#include "platform/core/screen.h"
#include "platform/core/type_registry.h"
#include "platform/core/world.h"
#include "platform/math/mathf.h"
#include "platform/services/ad_request.h"
#include "platform/services/services.h"

namespace vtr {

VTR_COMPONENT(MasterCenter_IOS);

namespace {

constexpr std::string_view kLoginSuccess = "Login Sucess";
constexpr std::string_view kLoginFailed = "Login failed";
constexpr std::string_view kScoreSuccess = "Update Score Success";
constexpr std::string_view kScoreFail = "Update Score Fail";
// Game seconds between the moment that asks for an advert (a crash, the finish) and the advert.
constexpr float kAdvertDelaySeconds = 2.0f;
// Of every three advert requests, the first two go to the first network.
constexpr int kAdvertRotationSteps = 3;
constexpr int kPrimaryAdvertSteps = 2;

// A free function holding no pointer to the gateway, so a late result can still be logged after
// the gateway is destroyed.
void LogSignInResult(bool success) {
    Log::Info(success ? kLoginSuccess : kLoginFailed);
}

// What the first network's interstitials are asked for with: the simulator and the configured
// device see test adverts only.
AdRequest InterstitialRequest(const ServicesConfig& config) {
    AdRequest request;
    request.AddTestDevice("SIMULATOR").AddTestDevice(config.testDeviceId);
    for (const std::string& keyword : config.keywords) request.AddKeyword(keyword);
    request.SetGender(AdGender::Male)
        .SetBirthday({1985, 1, 1})
        .ChildDirected(false)
        .AddExtra("color_bg", "9B30FF");
    return request;
}

}  // namespace

std::optional<std::int64_t> LeaderboardScore(float time) {
    // NaN gives 0; ±infinity and out-of-range times give the ends of the range.
    const std::int64_t score = Mathf::SaturatingToInt64(time);
    // 83.7 gives 83 and is reported; 0.9 truncates to 0 and gives nothing. Positive infinity
    // saturates to the maximum, which is why that value is refused too, while negative infinity
    // falls under the first test.
    if (score <= 0 || score == std::numeric_limits<std::int64_t>::max()) return std::nullopt;
    return score;
}

void OpenServiceLink(std::string_view link) {
    if (ILinkOpener* opener = Services::LinkOpener()) opener->OpenURL(link);
}

void MasterCenter_IOS::OnCreate() {
    // Tested before anything is set up, so a second copy neither replaces the pointer nor signs in
    // or requests adverts.
    if (master != nullptr) {
        Destroy(GetObject());
        return;
    }
    DontDestroyOnLoad(GetObject());
    master = this;
    const ServicesConfig& config = Services::Config();
    primaryFullAdsId = config.primaryInterstitialId;
    primaryBannerID = config.primaryBannerId;
    leaderBoardID = config.leaderboardId;
    appURL = config.rateLink;
    // Must come last: the advert requests it makes use the identifiers copied above.
    Inializate();
}

void MasterCenter_IOS::OnDestroy() {
    // A duplicate that destroys itself also gets here; without the test it would clear the pointer
    // to the live gateway.
    if (master == this) master = nullptr;
}

void MasterCenter_IOS::Inializate() {
    iAdShow = 0;
    LogIn();
    if (IAdNetwork2* network = Services::AdNetwork2()) {
        network->Initialize();
        network->CacheInterstitial();
    }
    RequestPrimaryInterstitial();
    RequestBanner();
}

void MasterCenter_IOS::LogIn() {
    ISocialService* social = Services::Social();
    if (social == nullptr) return;
    social->SetDebugLog(true);
    social->Activate();
    social->Authenticate(LogSignInResult);
}

void MasterCenter_IOS::RequestPrimaryInterstitial() {
    IAdBannerNetwork* network = Services::AdNetwork1();
    if (network == nullptr) return;
    // The assignment frees the interstitial held before. Creation may yield nothing, so the
    // pointer is tested before loading.
    PrimaryInterstitial = network->CreateInterstitial(primaryFullAdsId);
    if (PrimaryInterstitial) PrimaryInterstitial->Load(InterstitialRequest(Services::Config()));
}

void MasterCenter_IOS::RequestBanner() {
    IAdBannerNetwork* network = Services::AdNetwork1();
    if (network == nullptr) return;
    const int width = Screen::Width();
    // Both sizes come from the width by integer division: a 1170 pixel wide screen gives 390 by
    // 36.
    bannerView = network->CreateBanner(primaryBannerID, width / 3, width / 32, AdPosition::Bottom);
    if (bannerView) bannerView->Load(AdRequest());
}

void MasterCenter_IOS::ShowBanner() {
    // The pointer is empty when the first network is absent or made no banner.
    if (bannerView) bannerView->Show();
}

void MasterCenter_IOS::HideBanner() {
    if (bannerView) bannerView->Hide();
}

void MasterCenter_IOS::ShowAds() {
    // Each call starts its own wait, so two requests close together take two separate steps of the
    // rotation.
    StartRoutine(IEShowAds());
}

Routine MasterCenter_IOS::IEShowAds() {
    co_await WaitSeconds{kAdvertDelaySeconds};
    // The step is read after the wait, not when the advert was asked for. Steps 0 and 1 go to the
    // first network and step 2 to the second.
    if (iAdShow < kPrimaryAdvertSteps) {
        ShowPrimaryAds();
    } else {
        ShowSecondaryInterstitial();
    }
    // Advances even if no advert could be shown; after step 2, (2 + 1) % 3 returns to 0.
    iAdShow = (iAdShow + 1) % kAdvertRotationSteps;
}

void MasterCenter_IOS::ShowPrimaryAds() {
    IAdNetwork2* secondary = Services::AdNetwork2();
    // An interstitial that exists may still be loading, so both tests are needed before showing
    // it; otherwise the second network stands in.
    if (PrimaryInterstitial && PrimaryInterstitial->IsLoaded()) {
        PrimaryInterstitial->Show();
    } else if (secondary != nullptr) {
        secondary->ShowInterstitial();
    }
    // Runs whichever network was used, so that an advert is being prepared for the next turn.
    RequestPrimaryInterstitial();
    if (secondary != nullptr) secondary->CacheInterstitial();
}

void MasterCenter_IOS::ShowSecondaryInterstitial() {
    if (IAdNetwork2* secondary = Services::AdNetwork2()) secondary->ShowInterstitial();
    // The rotation's next step belongs to the first network, so its advert starts loading now.
    RequestPrimaryInterstitial();
}

void MasterCenter_IOS::Leaderboard_Publish(float time) {
    ISocialService* social = Services::Social();
    if (social == nullptr) return;
    // The time is judged before the sign-in state, so an unusable time is logged as such even when
    // the player is signed out.
    const std::optional<std::int64_t> score = LeaderboardScore(time);
    if (!score) {
        Log::Info("No leaderboard score for a race time of " + std::to_string(time) + " s");
        return;
    }
    // The score is dropped here, not queued for a later sign-in.
    if (!social->IsAuthenticated()) {
        Log::Info("Leaderboard score " + std::to_string(*score) + " not reported: not signed in");
        return;
    }
    // The callback captures nothing, so it does not depend on the gateway still existing when the
    // result arrives.
    social->ReportScore(*score, leaderBoardID,
                        [](bool success) { Log::Info(success ? kScoreSuccess : kScoreFail); });
}

void MasterCenter_IOS::Leaderboard_ShowLeaderboard() {
    ISocialService* social = Services::Social();
    if (social == nullptr) return;
    // A signed-in player gets the board at once; otherwise opening it is left to the callback
    // below, and this method returns without waiting.
    if (social->IsAuthenticated()) {
        social->ShowLeaderboard(leaderBoardID);
        return;
    }
    social->Activate();
    // The result may arrive after this gateway is gone: it keeps the board id and asks the
    // registry again for the service.
    social->Authenticate([boardId = leaderBoardID](bool success) {
        if (!success) {
            Log::Info(kLoginFailed);
            return;
        }
        if (ISocialService* service = Services::Social()) service->ShowLeaderboard(boardId);
    });
}

void MasterCenter_IOS::RateApp() {
    OpenServiceLink(appURL);
}

void MasterCenter_IOS::ShowMoreGames() {
    // Read from the config at each call, whereas the rating link was copied on creation.
    OpenServiceLink(Services::Config().moreGamesLink);
}

void MasterCenter_IOS::ShareScreenshotWithText() {
    if (IShareSheet* sheet = Services::ShareSheet()) sheet->ShareText(Services::Config().shareText);
}

}  // namespace vtr
