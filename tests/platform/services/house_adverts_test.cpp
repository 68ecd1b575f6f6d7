/*
 * Drives two simulated ad networks that share one advert store, with time moved on by hand through
 * Tick. A load requested on a network's object becomes ready after the configured seconds of
 * ticks, and showing it hands the advert to the store, which holds what is on screen. Because the
 * store is shared, an interstitial from one network blocks the other's until it is closed. The
 * adverts-off setting is global and is switched in the middle of a test to check that it acts at
 * once.
 */
#include "platform/services/house_adverts.h"

#include <gtest/gtest.h>

#include "platform/base/log.h"
#include "platform/io/settings.h"
#include "tests/platform/services/services_test_support.h"

namespace vtr {
namespace {

class HouseAdvertsTest : public testing::ServicesTest {
protected:
    // This body runs after the members below are built, so the store must read the load time from
    // the configuration when it needs it. One test relies on the same thing when it changes the
    // value halfway.
    HouseAdvertsTest() { config_.advertLoadSeconds = 0.5f; }

    std::vector<ShownBanner> Banners(int width = 960, int height = 640) {
        std::vector<ShownBanner> banners;
        adverts_.VisibleBanners(width, height, banners);
        return banners;
    }

    // The order of these members matters: the store is built from the configuration and the
    // networks from the store, and they are destroyed in reverse.
    ServicesConfig config_;
    HouseAdverts adverts_{config_};
    HouseAdNetwork1 network1_{adverts_};
    HouseAdNetwork2 network2_{adverts_};
};

TEST_F(HouseAdvertsTest, AnInterstitialLoadsAfterItsLoadTimeOfFrames) {
    std::unique_ptr<IAdInterstitial> ad = network1_.CreateInterstitial("unit");
    ad->Load(AdRequest());
    EXPECT_FALSE(ad->IsLoaded());  // never inside the call
    adverts_.Tick(0.3f);
    EXPECT_FALSE(ad->IsLoaded());
    // 0.3 + 0.15 = 0.45 s is still short of the 0.5 s load time; the next 0.05 s reaches it.
    adverts_.Tick(0.15f);
    EXPECT_FALSE(ad->IsLoaded());
    adverts_.Tick(0.05f);
    EXPECT_TRUE(ad->IsLoaded());

    // A load time of 0 still waits for the next frame.
    config_.advertLoadSeconds = 0.0f;
    std::unique_ptr<IAdInterstitial> quick = network1_.CreateInterstitial("unit");
    quick->Load(AdRequest());
    EXPECT_FALSE(quick->IsLoaded());
    // A tick of zero seconds is enough, since what is waited for is the frame and not the time.
    adverts_.Tick(0.0f);
    EXPECT_TRUE(quick->IsLoaded());
}

TEST_F(HouseAdvertsTest, ShowingUsesTheInterstitialUpAndItStaysOnScreenAfterItsObjectIsGone) {
    std::unique_ptr<IAdInterstitial> ad = network1_.CreateInterstitial("first-unit");
    {
        Log::Capture log;
        ad->Show();  // not loaded: nothing
        EXPECT_EQ(log.CountContaining(LogLevel::Info, "nothing shown"), 1);
    }
    EXPECT_FALSE(adverts_.Interstitial());
    ad->Load(AdRequest());
    adverts_.Tick(1.0f);
    ad->Show();
    // Showing uses up the load, so this object would need another Load before it could show again.
    EXPECT_FALSE(ad->IsLoaded());
    // The details checked below are read from the store after the object is destroyed, so they
    // must not depend on it.
    ad.reset();  // the caller asks for a fresh one at once
    ASSERT_TRUE(adverts_.Interstitial());
    EXPECT_EQ(adverts_.Interstitial()->network, AdNetworkId::First);
    EXPECT_EQ(adverts_.Interstitial()->adUnitId, "first-unit");
    EXPECT_EQ(adverts_.Interstitial()->advert.title, config_.houseAdverts[0].title);
    EXPECT_EQ(adverts_.InterstitialsShown(AdNetworkId::First), 1);
    adverts_.CloseInterstitial();
    EXPECT_FALSE(adverts_.Interstitial());
}

TEST_F(HouseAdvertsTest, TheSecondNetworkStandsInWhenTheFirstHasNothingLoaded) {
    {
        Log::Capture log;
        network2_.CacheInterstitial();
        network2_.ShowInterstitial();
        // One warning for the cache call and one for the show call.
        EXPECT_EQ(log.CountContaining(LogLevel::Warning, "before it was initialised"), 2);
    }
    network2_.Initialize();
    network2_.CacheInterstitial();
    adverts_.Tick(0.5f);

    // A first-network interstitial requested just now has not loaded: the second network's shows.
    std::unique_ptr<IAdInterstitial> first = network1_.CreateInterstitial("first-unit");
    first->Load(AdRequest());
    // No tick has passed since the Load, so this takes the else branch, as a caller falling back
    // to the second network would.
    if (first->IsLoaded()) {
        first->Show();
    } else {
        network2_.ShowInterstitial();
    }
    ASSERT_TRUE(adverts_.Interstitial());
    EXPECT_EQ(adverts_.Interstitial()->network, AdNetworkId::Second);

    // While one is on screen another is not shown, and keeps its load.
    adverts_.Tick(0.5f);
    // The first network's load is ready by now, but the second's interstitial is still up. The
    // call changes nothing: the load is kept and the shown count stays at 0.
    first->Show();
    EXPECT_TRUE(first->IsLoaded());
    EXPECT_EQ(adverts_.InterstitialsShown(AdNetworkId::First), 0);
    adverts_.CloseInterstitial();
    first->Show();
    EXPECT_EQ(adverts_.Interstitial()->network, AdNetworkId::First);

    // The second network's interstitial was used up.
    adverts_.CloseInterstitial();
    // Nothing has been cached again since the second network's last show, so there is nothing to
    // put up.
    network2_.ShowInterstitial();
    EXPECT_FALSE(adverts_.Interstitial());
}

TEST_F(HouseAdvertsTest, SuccessiveLoadsShowTheHouseAdvertsInTurn) {
    // The expected order of first, second, first holds for exactly two house adverts.
    ASSERT_EQ(config_.houseAdverts.size(), 2u);
    std::vector<std::string> titles;
    for (int i = 0; i < 3; ++i) {
        // Each round uses a new object, so the turn is kept outside the interstitials; kept in
        // them, it would start again at the first advert.
        std::unique_ptr<IAdInterstitial> ad = network1_.CreateInterstitial("unit");
        ad->Load(AdRequest());
        adverts_.Tick(0.5f);
        ad->Show();
        titles.push_back(adverts_.Interstitial()->advert.title);
        adverts_.CloseInterstitial();
    }
    EXPECT_EQ(titles, (std::vector<std::string>{config_.houseAdverts[0].title, config_.houseAdverts[1].title,
                                                config_.houseAdverts[0].title}));
}

TEST_F(HouseAdvertsTest, TheBannerSitsCentredAtTheBottomWhileShownAndLoaded) {
    const int width = 960;
    std::unique_ptr<IAdBanner> banner =
        network1_.CreateBanner("banner-unit", width / 3, width / 32, AdPosition::Bottom);
    banner->Show();
    banner->Load(AdRequest());
    EXPECT_TRUE(Banners().empty());  // shown, but not loaded yet
    adverts_.Tick(0.5f);
    std::vector<ShownBanner> shown = Banners(960, 640);
    ASSERT_EQ(shown.size(), 1u);
    // The banner is 960 / 3 = 320 wide and 960 / 32 = 30 high. Centred, x is (960 - 320) / 2 =
    // 320; at the bottom, y is 640 - 30 = 610.
    EXPECT_EQ(shown[0].rect, Rect(320.0f, 610.0f, 320.0f, 30.0f));
    ASSERT_NE(shown[0].advert, nullptr);

    // The rectangle follows the screen.
    shown = Banners(1280, 720);
    // The size stays as created and the position is worked out anew: (1280 - 320) / 2 = 480 and
    // 720 - 30 = 690.
    EXPECT_EQ(shown[0].rect, Rect(480.0f, 690.0f, 320.0f, 30.0f));

    banner->Hide();
    EXPECT_TRUE(Banners().empty());
    // Hiding keeps the load, so the banner is back without another Load or Tick.
    banner->Show();
    EXPECT_EQ(Banners().size(), 1u);
    banner.reset();
    EXPECT_TRUE(Banners().empty());
}

TEST_F(HouseAdvertsTest, AdvertsOffLoadNothingAndShowNothing) {
    network2_.Initialize();
    std::unique_ptr<IAdBanner> banner = network1_.CreateBanner("b", 320, 30, AdPosition::Bottom);
    banner->Load(AdRequest());
    banner->Show();
    adverts_.Tick(0.5f);
    std::unique_ptr<IAdInterstitial> shownBefore = network1_.CreateInterstitial("i");
    shownBefore->Load(AdRequest());
    adverts_.Tick(0.5f);
    shownBefore->Show();
    // Asserted so that the checks below see an interstitial go away and not one that was missing
    // from the start.
    ASSERT_TRUE(adverts_.Interstitial());

    Settings::SetInt(kAdvertsOffSetting, 1);
    EXPECT_TRUE(Banners().empty());
    EXPECT_FALSE(adverts_.Interstitial());  // what was on screen is gone too
    std::unique_ptr<IAdInterstitial> ad = network1_.CreateInterstitial("i");
    ad->Load(AdRequest());
    network2_.CacheInterstitial();
    // Ten seconds is far beyond the 0.5 s load time, so a request that had merely been delayed
    // would be ready by now.
    adverts_.Tick(10.0f);
    EXPECT_FALSE(ad->IsLoaded());
    ad->Show();
    network2_.ShowInterstitial();
    EXPECT_EQ(adverts_.InterstitialsShown(AdNetworkId::Second), 0);

    Settings::SetInt(kAdvertsOffSetting, 0);
    // Switching adverts back on does not bring back the interstitial that was up before; a new
    // Load is needed for the next one.
    EXPECT_FALSE(adverts_.Interstitial());
    ad->Load(AdRequest());
    adverts_.Tick(0.5f);
    EXPECT_TRUE(ad->IsLoaded());
}

}  // namespace
}  // namespace vtr
