// The services gateway in running scenes: one instance across scene loads, what it asks of the
// services on creation, the advert rotation, score reports, the leaderboard screen, and calls with
// services absent or failing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "frontend/master_center_ios.h"
#include "platform/core/object.h"
#include "platform/core/screen.h"
#include "platform/core/world.h"
#include "tests/frontend/frontend_scene_support.h"

namespace vtr::test {
namespace {

using Strings = std::vector<std::string>;

// Compared whole and in order, so a new service call on creation or a swapped pair fails the tests
// that use it. The banner entry fits a screen 960 wide: 960 / 3 = 320 and 960 / 32 = 30.
const Strings kCreationCalls = {
    "Social.SetDebugLog true",
    "Social.Activate",
    "Social.Authenticate",
    "AdNet2.Initialize",
    "AdNet2.CacheInterstitial",
    "AdNet1.CreateInterstitial test-interstitial",
    "AdNet1.Interstitial test-interstitial Load",
    "AdNet1.CreateBanner test-banner 320x30 Bottom",
    "AdNet1.Banner test-banner Load",
};
// What one advert request asks for when the first network had one loaded.
const Strings kPrimaryShown = {
    "AdNet1.Interstitial test-interstitial Show",
    "AdNet1.CreateInterstitial test-interstitial",
    "AdNet1.Interstitial test-interstitial Load",
    "AdNet2.CacheInterstitial",
};
// Unlike the list above, this one has no second-network cache request at its end. The advert shown
// here was cached earlier, on creation or after a first-network advert.
const Strings kSecondaryShown = {
    "AdNet2.ShowInterstitial",
    "AdNet1.CreateInterstitial test-interstitial",
    "AdNet1.Interstitial test-interstitial Load",
};

// Gives the tests a gateway in a known state and one complete advert cycle. Both helpers depend on
// the recording services holding results back until DeliverResults, so a test decides when a
// sign-in or a load finishes.
class GatewayTest : public FrontendSceneTest {
protected:
    // The start screen with its gateway, signed in and with its first adverts loaded.
    MasterCenter_IOS& StartSignedIn() {
        // The load makes the gateway, which asks for the sign-in and the adverts; DeliverResults
        // then completes them. ClearCalls comes last so that a test sees just the calls it causes
        // itself.
        LoadNow(0);
        engine->RunFrame();
        services.DeliverResults();
        services.ClearCalls();
        MasterCenter_IOS* gateway = MasterCenter_IOS::Instance();
        // The ASSERT macros return without a value and so cannot be used in a function that
        // returns a reference; the exception fails the test instead.
        if (gateway == nullptr) throw std::runtime_error("the start screen made no gateway");
        return *gateway;
    }

    // One advert request as the race HUD makes it, its 2-second wait, and the loads it started.
    Strings RequestAdvert(MasterCenter_IOS& gateway) {
        // 2.1 s is just past the wait. Delivering the results before returning lets the new
        // interstitial finish loading, so the next request finds it ready; without that step the
        // following request would fall back to the second network.
        gateway.ShowAds();
        RunSeconds(2.1f);
        services.DeliverResults();
        return TakeCalls();
    }
};

TEST_F(GatewayTest, OnCreationItSignsInPreparesBothNetworksAndABannerFromTheConfig) {
    // Set before the load, because the banner is sized when the gateway is created.
    Screen::SetSize(960, 640);
    LoadNow(0);
    // Checked before any result is delivered, so the list holds what creation asks for by itself
    // and nothing that a finished sign-in or load might add.
    EXPECT_EQ(services.Calls(), kCreationCalls);
    // The banner is a third of the screen wide and a 32nd of it high.
    MasterCenter_IOS* gateway = MasterCenter_IOS::Instance();
    ASSERT_NE(gateway, nullptr);
    EXPECT_EQ(gateway->leaderBoardID, "test.board");
    EXPECT_EQ(gateway->appURL, "https://links.test/rate");
    EXPECT_EQ(gateway->iAdShow, 0);

    // The interstitial request marks the simulator and the configured device as test devices.
    ASSERT_TRUE(services.LastInterstitialRequest().has_value());
    const AdRequest& request = *services.LastInterstitialRequest();
    EXPECT_EQ(request.TestDevices(), (Strings{"SIMULATOR", "FEDCBA9876543210FEDCBA9876543210"}));
    EXPECT_EQ(request.Keywords(), (Strings{"game"}));
    EXPECT_EQ(request.Gender(), AdGender::Male);
    EXPECT_EQ(request.Birthday(), (AdDate{1985, 1, 1}));
    // The optional tells an explicit "not child-directed" from a request that never set the flag.
    EXPECT_EQ(request.IsChildDirected(), std::optional<bool>(false));
    ASSERT_NE(request.Extra("color_bg"), nullptr);
    EXPECT_EQ(*request.Extra("color_bg"), "9B30FF");

    EXPECT_EQ(InfoCount("Login Sucess"), 0);  // the result comes in a later frame
    services.DeliverResults();
    EXPECT_EQ(InfoCount("Login Sucess"), 1);
}

TEST_F(GatewayTest, TheBannerSizeIsRoundedDownFromTheScreenWidth) {
    // 1334 / 3 is 444.67 and 1334 / 32 is 41.69, so rounding to nearest would give 445x42 and fail
    // the match.
    Screen::SetSize(1334, 750);
    LoadNow(0);
    const Strings& calls = services.Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "AdNet1.CreateBanner test-banner 444x41 Bottom"),
              calls.end());
}

TEST_F(GatewayTest, AFailedSignInIsLogged) {
    // Must be set before the load: the sign-in is requested on creation, and a request keeps the
    // outcome that was set when it was made.
    services.results.signInSucceeds = false;
    LoadNow(0);
    services.DeliverResults();
    EXPECT_EQ(InfoCount("Login failed"), 1);
    EXPECT_EQ(InfoCount("Login Sucess"), 0);
}

TEST_F(GatewayTest, ItSurvivesSceneLoadsAndASecondOneDestroysItselfWithoutCallingAnyService) {
    MasterCenter_IOS& first = StartSignedIn();
    // One advert moves the rotation from 0 to 1. A gateway that was replaced or started again
    // would be back at 0, which the last check would catch.
    first.ShowAds();
    RunSeconds(2.1f);
    ASSERT_EQ(first.iAdShow, 1);
    services.DeliverResults();
    services.ClearCalls();
    // The address is kept to prove that the same banner object is still there after the loads, not
    // an equal one made again.
    const IAdBanner* banner = first.bannerView.get();

    SceneManager::LoadScene(2);
    engine->RunFrame();
    ASSERT_EQ(SceneManager::CurrentSceneIndex(), 2);
    EXPECT_EQ(MasterCenter_IOS::Instance(), &first);

    // Back on the start screen its copy of the gateway is created and goes at once.
    SceneManager::LoadScene(0);
    // One frame completes a requested load, as the step above shows; the second leaves time for
    // the duplicate to be gone before the gateways are counted.
    engine->RunFrames(2);
    ASSERT_EQ(SceneManager::CurrentSceneIndex(), 0);
    EXPECT_EQ(MasterCenter_IOS::Instance(), &first);
    EXPECT_EQ(FindObjectsOfType<MasterCenter_IOS>(), std::vector<MasterCenter_IOS*>{&first});
    EXPECT_EQ(services.Calls(), Strings{});
    EXPECT_EQ(first.bannerView.get(), banner);
    EXPECT_EQ(first.iAdShow, 1);
}

TEST_F(GatewayTest, AnAdvertWaitCarriesOnThroughASceneLoad) {
    MasterCenter_IOS& gateway = StartSignedIn();
    gateway.ShowAds();
    // 1.9 s before the load and 0.2 s after it make 2.1 s, past the 2-second wait. If the load
    // restarted or dropped the wait, no advert would have been shown by then.
    RunSeconds(1.9f);
    EXPECT_EQ(services.Calls(), Strings{});  // still waiting
    SceneManager::LoadScene(0);              // "Continue" on the results screen
    RunSeconds(0.2f);
    EXPECT_EQ(services.Calls(), kPrimaryShown);
}

// The count picks the network: requests made at 0 and 1 use the first, and the one made at 2 uses
// the second and wraps to 0. Four requests therefore take it through 1, 2, 0 and end at 1.
TEST_F(GatewayTest, OfEveryThreeAdvertRequestsTwoGoToTheFirstNetworkAndOneToTheSecond) {
    MasterCenter_IOS& gateway = StartSignedIn();
    EXPECT_EQ(RequestAdvert(gateway), kPrimaryShown);
    EXPECT_EQ(RequestAdvert(gateway), kPrimaryShown);
    EXPECT_EQ(RequestAdvert(gateway), kSecondaryShown);
    EXPECT_EQ(RequestAdvert(gateway), kPrimaryShown);
    EXPECT_EQ(gateway.iAdShow, 1);
}

TEST_F(GatewayTest, WithoutALoadedFirstNetworkAdvertTheSecondNetworkStandsIn) {
    // Set before the gateway exists, so that the interstitial it requests on creation already
    // fails to load.
    services.results.interstitialLoads = false;
    MasterCenter_IOS& gateway = StartSignedIn();
    // Set after creation, so one second-network advert is in the cache. The first request uses it
    // up and its new cache request fails, which leaves the second request with nothing to show.
    services.results.secondaryCaches = false;  // the one cached on creation is the last
    // When it stands in, the second network is asked to cache again, which its own turn in the
    // rotation does not do.
    EXPECT_EQ(RequestAdvert(gateway), (Strings{
                                          "AdNet2.ShowInterstitial",
                                          "AdNet1.CreateInterstitial test-interstitial",
                                          "AdNet1.Interstitial test-interstitial Load",
                                          "AdNet2.CacheInterstitial",
                                      }));
    // With neither network ready nothing is shown, and the rotation still moves on.
    const Strings calls = RequestAdvert(gateway);
    // Stops the test here if nothing was recorded, since the next line reads the first element.
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0], "AdNet2.ShowInterstitial (none cached)");
    EXPECT_EQ(gateway.iAdShow, 2);
}

TEST_F(GatewayTest, TheBannerIsShownAndHiddenOnRequest) {
    MasterCenter_IOS& gateway = StartSignedIn();
    // Both calls act on the banner made on creation: the expected list has no new banner and no
    // new load.
    gateway.HideBanner();
    gateway.ShowBanner();
    EXPECT_EQ(TakeCalls(), (Strings{"AdNet1.Banner test-banner Hide", "AdNet1.Banner test-banner Show"}));
}

// A race time and the score it is reported as; no score: nothing is reported.
struct PublishCase {
    float time;
    std::optional<std::int64_t> score;
};

TEST_F(GatewayTest, ARaceTimeIsReportedInWholeSecondsOnlyWhenItGivesAScoreAboveZero) {
    MasterCenter_IOS& gateway = StartSignedIn();
    // The fraction is dropped, so 83.9 gives 83 and 0.99 gives 0, which is not reported. NaN,
    // infinity and 1e30 have no 64-bit integer value, and converting them is undefined in C++, so
    // they have to be turned away before the conversion.
    const PublishCase cases[] = {
        {83.9f, 83},
        {1.0f, 1},
        {0.99f, std::nullopt},
        {0.0f, std::nullopt},
        {-12.5f, std::nullopt},
        {std::numeric_limits<float>::quiet_NaN(), std::nullopt},
        {std::numeric_limits<float>::infinity(), std::nullopt},
        {1e30f, std::nullopt},
    };
    for (const PublishCase& c : cases) {
        SCOPED_TRACE(c.time);
        gateway.Leaderboard_Publish(c.time);
        services.DeliverResults();
        // Taken in every round, so a call made for one time cannot be mistaken for the next one's.
        const Strings calls = TakeCalls();
        if (c.score) {
            EXPECT_EQ(calls, Strings{"Social.ReportScore " + std::to_string(*c.score) + " test.board"});
        } else {
            EXPECT_EQ(calls, Strings{});
        }
    }
    // Two of the eight times give a score. Scores() still holds both, although the call list was
    // emptied after each round.
    EXPECT_EQ(InfoCount("Update Score Success"), 2);
    ASSERT_EQ(services.Scores().size(), 2u);
    EXPECT_EQ(services.Scores()[0].score, 83);
}

TEST_F(GatewayTest, AScoreIsNotReportedWhileSignedOutAndAFailedReportIsLogged) {
    // With this set first, StartSignedIn returns a gateway whose sign-in has failed, despite the
    // helper's name.
    services.results.signInSucceeds = false;
    MasterCenter_IOS& gateway = StartSignedIn();
    gateway.Leaderboard_Publish(83.9f);
    EXPECT_EQ(TakeCalls(), Strings{});

    services.results.signInSucceeds = true;
    services.results.reportSucceeds = false;
    // A second sign-in brings the gateway into the signed-in state. Its calls are cleared after
    // delivery, so what remains below is the report alone.
    gateway.LogIn();
    services.DeliverResults();
    services.ClearCalls();
    gateway.Leaderboard_Publish(83.9f);
    services.DeliverResults();
    EXPECT_EQ(TakeCalls(), Strings{"Social.ReportScore 83 test.board"});
    EXPECT_EQ(InfoCount("Update Score Fail"), 1);
    EXPECT_EQ(InfoCount("Update Score Success"), 0);
}

TEST_F(GatewayTest, TheLeaderboardOpensAtOnceWhenSignedInAndAfterASignInOtherwise) {
    services.results.signInSucceeds = false;
    MasterCenter_IOS& gateway = StartSignedIn();
    // Drops the failure logged by the sign-in on creation, so the count of 1 below belongs to the
    // leaderboard request.
    log.Clear();

    gateway.Leaderboard_ShowLeaderboard();
    services.DeliverResults();
    // A failed sign-in ends the request: the results have been delivered and no leaderboard call
    // follows.
    EXPECT_EQ(TakeCalls(), (Strings{"Social.Activate", "Social.Authenticate"}));
    EXPECT_EQ(InfoCount("Login failed"), 1);

    services.results.signInSucceeds = true;
    gateway.Leaderboard_ShowLeaderboard();
    // Read before delivery: the leaderboard waits for the sign-in's result and opens from there,
    // as the next check shows.
    EXPECT_EQ(TakeCalls(), (Strings{"Social.Activate", "Social.Authenticate"}));
    services.DeliverResults();
    EXPECT_EQ(TakeCalls(), Strings{"Social.ShowLeaderboard test.board"});

    // Now signed in, so the call goes straight to the leaderboard with no new activation or
    // sign-in and needs no delivery.
    gateway.Leaderboard_ShowLeaderboard();
    EXPECT_EQ(TakeCalls(), Strings{"Social.ShowLeaderboard test.board"});
}

TEST_F(GatewayTest, LinksAndTheShareTextComeFromTheConfig) {
    MasterCenter_IOS& gateway = StartSignedIn();
    gateway.RateApp();
    gateway.ShowMoreGames();
    gateway.ShareScreenshotWithText();
    // The config's links differ from the built-in defaults, so a default used by mistake would
    // show up here.
    EXPECT_EQ(TakeCalls(),
              (Strings{"Link.OpenURL https://links.test/rate", "Link.OpenURL https://links.test/more",
                       "Share.ShareText Race me: https://links.test/store"}));
}

TEST_F(GatewayTest, SignInResultsArrivingAfterTheGatewayIsGoneAreStillHandled) {
    services.results.signInSucceeds = false;
    MasterCenter_IOS& gateway = StartSignedIn();
    log.Clear();
    // Two sign-ins are now left pending, the first to fail and the second to succeed. Each keeps
    // its own outcome, which is why the checks below find one failure logged and one leaderboard
    // opened.
    gateway.Leaderboard_ShowLeaderboard();
    services.results.signInSucceeds = true;
    gateway.Leaderboard_ShowLeaderboard();
    // The object is gone after the next frame, before the results arrive. What handles them must
    // therefore not depend on the gateway still existing; it can still log and open the configured
    // leaderboard.
    Destroy(gateway.GetObject());
    engine->RunFrame();
    ASSERT_EQ(MasterCenter_IOS::Instance(), nullptr);
    services.ClearCalls();
    services.DeliverResults();
    EXPECT_EQ(InfoCount("Login failed"), 1);
    EXPECT_EQ(TakeCalls(), Strings{"Social.ShowLeaderboard test.board"});
}

TEST_F(GatewayTest, AfterTheGatewayIsDestroyedTheNextStartScreenMakesANewOne) {
    MasterCenter_IOS& first = StartSignedIn();
    Destroy(first.GetObject());
    // Destroying the gateway also has to clear the shared instance. If it kept pointing at the old
    // one, the next start screen's gateway would take itself for a duplicate.
    engine->RunFrame();
    EXPECT_EQ(MasterCenter_IOS::Instance(), nullptr);
    LoadNow(0);
    EXPECT_NE(MasterCenter_IOS::Instance(), nullptr);
    // StartSignedIn cleared the first gateway's calls, so this is the second one's full set. The
    // banner entry depends on the screen width in force, which this test leaves as it finds it.
    EXPECT_EQ(services.Calls(), kCreationCalls);
}

TEST_F(GatewayTest, WithNoServicesEveryOperationDoesNothingAndReturns) {
    // Done before the load, so the gateway finds no service from its creation on.
    InstallNoServices();
    LoadNow(0);
    MasterCenter_IOS* gateway = MasterCenter_IOS::Instance();
    ASSERT_NE(gateway, nullptr);
    EXPECT_EQ(gateway->bannerView, nullptr);
    EXPECT_EQ(gateway->PrimaryInterstitial, nullptr);
    gateway->HideBanner();
    gateway->ShowBanner();
    gateway->Leaderboard_Publish(83.9f);
    gateway->Leaderboard_ShowLeaderboard();
    gateway->RateApp();
    gateway->ShowMoreGames();
    gateway->ShareScreenshotWithText();
    // The rotation keeps its count with no network to show anything.
    for (int request = 0; request < 3; ++request) {
        gateway->ShowAds();
        RunSeconds(2.1f);
    }
    // Three requests go 1, 2, 0, so the count is back where it started.
    EXPECT_EQ(gateway->iAdShow, 0);
    EXPECT_EQ(services.Calls(), Strings{});
    // Missing services are a normal way to run, so they must not log a warning or an error.
    EXPECT_EQ(log.CountAt(LogLevel::Warning), 0);
    EXPECT_EQ(log.CountAt(LogLevel::Error), 0);
}

TEST_F(GatewayTest, WithOnlySomeServicesTheOthersStillWork) {
    // The second network and the share sheet are missing.
    ServiceSet partial = services.Set(&config);
    // Changes a local set that is then installed in place of the full one, before the gateway is
    // created.
    partial.adNetwork2 = nullptr;
    partial.shareSheet = nullptr;
    Services::Install(partial);
    LoadNow(0);
    // Completes the sign-in, without which the score further down would not be reported.
    services.DeliverResults();
    MasterCenter_IOS& gateway = *MasterCenter_IOS::Instance();
    services.results.interstitialLoads = false;
    // Removes the interstitial loaded on creation. The request then finds no advert on the first
    // network and no second network to stand in, yet it still asks for a new interstitial and
    // moves the rotation on.
    gateway.PrimaryInterstitial.reset();
    services.ClearCalls();
    gateway.ShowAds();
    RunSeconds(2.1f);
    gateway.ShareScreenshotWithText();
    gateway.Leaderboard_Publish(83.9f);
    EXPECT_EQ(TakeCalls(),
              (Strings{"AdNet1.CreateInterstitial test-interstitial",
                       "AdNet1.Interstitial test-interstitial Load", "Social.ReportScore 83 test.board"}));
    EXPECT_EQ(gateway.iAdShow, 1);
}

}  // namespace
}  // namespace vtr::test
