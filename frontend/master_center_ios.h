#pragma once
// The game's one gateway to its outside services: sign-in and the leaderboard, banner and
// interstitial adverts of two networks, the store page, the "more games" page and the share sheet.
// It sits on an object of the first scene, survives every later scene load and is reached through
// Instance(); when the first scene is loaded again, the new copy destroys itself on creation, so
// the first keeps its banner, its sign-in and its place in the advert rotation.
//
// Identifiers and links come from the services config (resources/services.json) on creation.
// Every operation does nothing for a service that is absent (the headless runner, a race scene
// loaded directly, tests: Services returns nullptr) and returns normally when a service fails, so
// the caller's next step (the results screen) always runs. Callers check Instance() for nullptr.
// Results of the services arrive in a later frame and are only logged.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "platform/services/ad_network.h"

namespace vtr {

class MasterCenter_IOS : public Component {
public:
    // The live gateway; nullptr until a first scene created one, and again after it was destroyed.
    static MasterCenter_IOS* Instance() { return master; }

    std::unique_ptr<IAdInterstitial> PrimaryInterstitial;  // the first network's, last requested
    std::unique_ptr<IAdBanner> bannerView;                 // created on creation; hidden until shown
    std::string primaryFullAdsId;                          // first network's interstitial ad unit
    std::string primaryBannerID;                           // first network's banner ad unit
    int iAdShow = 0;                                       // step of the advert rotation, 0 .. 2
    std::string leaderBoardID;                             // board the race scores go to
    std::string appURL;                                    // the game's store page (rating)

    // The first gateway becomes the instance, survives scene loads and runs Inializate(); any
    // later one destroys its object at once and does nothing else.
    void OnCreate() override;
    void OnDestroy() override;

    // Rotation to its start, sign-in, the second network initialised with one interstitial
    // cached, a first-network interstitial requested and the banner created.
    void Inializate();
    // Signs the local player in; logs "Login Sucess" or "Login failed" when the result arrives.
    void LogIn();
    // Replaces the first network's interstitial by a new one and starts loading it.
    void RequestPrimaryInterstitial();
    // A banner of ⌊W/3⌋ × ⌊W/32⌋ pixels (W the screen width) at the bottom edge, loading.
    void RequestBanner();
    void ShowBanner();
    void HideBanner();
    // Starts IEShowAds on the gateway, so a scene load during the wait does not cancel it.
    void ShowAds();
    // After 2 s of game time one interstitial: the first network twice (falling back to the
    // second when the first has none loaded), then the second network once, and again.
    Routine IEShowAds();
    void ShowPrimaryAds();
    void ShowSecondaryInterstitial();
    // Reports race time TIME (seconds) as a whole-second score when signed in and the time gives
    // one (LeaderboardScore); logs "Update Score Success" or "Update Score Fail" on the result.
    void Leaderboard_Publish(float time);
    // The service's leaderboard screen; when not signed in, signs in first and opens it on
    // success, else logs "Login failed".
    void Leaderboard_ShowLeaderboard();
    void RateApp();
    void ShowMoreGames();
    // The share sheet with the configured share text (no screenshot is attached).
    void ShareScreenshotWithText();

private:
    static inline MasterCenter_IOS* master = nullptr;
};

// The score a race time of TIME seconds is reported as: truncated toward zero. Empty when that
// gives no score above 0 (0, negative, NaN) or the time is infinite or beyond the score range, so
// that a race without a time never becomes a permanent best on a lower-is-better board.
std::optional<std::int64_t> LeaderboardScore(float time);

// Opens LINK with the system's opener; does nothing without one (the opener refuses bad links).
void OpenServiceLink(std::string_view link);

}  // namespace vtr
