/*
 * Checks RecordingServices, a fake that stands in for all the services, writes down the calls made
 * to it and answers as its results switches say. ScopedServices installs the fake behind the
 * static Services accessors and puts back the earlier state when it ends. Answers that would take
 * time arrive only in DeliverResults.
 */
#include "platform/services/recording_services.h"

#include <gtest/gtest.h>

namespace vtr {
namespace {

TEST(RecordingServices, RecordsEveryCallAndAnswersAsConfiguredInALaterFrame) {
    RecordingServices fake;
    // Declared after the fake so that it is destroyed first, while the services it takes down
    // still exist.
    ScopedServices installed(fake.Set());
    ASSERT_EQ(Services::Social(), &fake);
    fake.results.interstitialLoads = false;

    std::unique_ptr<IAdInterstitial> ad = Services::AdNetwork1()->CreateInterstitial("unit");
    ad->Load(AdRequest().AddTestDevice("SIMULATOR").AddKeyword("game").AddExtra("color_bg", "9B30FF"));
    Services::AdNetwork2()->Initialize();
    Services::AdNetwork2()->CacheInterstitial();
    // Completes both requests: the first network's load fails as configured, while the second now
    // has an advert cached.
    fake.DeliverResults();
    EXPECT_FALSE(ad->IsLoaded());
    ad->Show();
    Services::AdNetwork2()->ShowInterstitial();
    // The first show used up the cached advert, so this one is recorded with "(none cached)".
    Services::AdNetwork2()->ShowInterstitial();

    std::vector<bool> results;
    Services::Social()->Activate();
    Services::Social()->ReportScore(1, "board", [&](bool ok) { results.push_back(ok); });  // not signed in
    Services::Social()->Authenticate([&](bool ok) { results.push_back(ok); });
    EXPECT_FALSE(Services::Social()->IsAuthenticated());
    fake.DeliverResults();
    EXPECT_TRUE(Services::Social()->IsAuthenticated());
    Services::Social()->ReportScore(83, "board", [&](bool ok) { results.push_back(ok); });
    // Changed before either report is delivered, yet the report of 83 still succeeds: the outcome
    // is fixed at the call, not at delivery.
    fake.results.reportSucceeds = false;
    Services::Social()->ReportScore(84, "board", [&](bool ok) { results.push_back(ok); });
    fake.DeliverResults();
    // In order: the report while signed out, the sign-in, the report of 83, the report of 84. Only
    // 83 ends up in Scores().
    EXPECT_EQ(results, (std::vector<bool>{false, true, true, false}));
    EXPECT_EQ(fake.Scores().size(), 1u);

    EXPECT_TRUE(Services::LinkOpener()->OpenURL("https://example.com"));
    EXPECT_FALSE(Services::LinkOpener()->OpenURL("file:///etc/passwd"));
    Services::ShareSheet()->ShareText("hello");

    // Failed and refused calls are recorded too, with a note, while queries such as IsLoaded and
    // IsAuthenticated leave no entry.
    EXPECT_EQ(fake.Calls(),
              (std::vector<std::string>{
                  "AdNet1.CreateInterstitial unit", "AdNet1.Interstitial unit Load", "AdNet2.Initialize",
                  "AdNet2.CacheInterstitial", "AdNet1.Interstitial unit Show (not loaded)",
                  "AdNet2.ShowInterstitial", "AdNet2.ShowInterstitial (none cached)", "Social.Activate",
                  "Social.ReportScore 1 board", "Social.Authenticate", "Social.ReportScore 83 board",
                  "Social.ReportScore 84 board", "Link.OpenURL https://example.com",
                  "Link.OpenURL file:///etc/passwd (refused)", "Share.ShareText hello"}));
    ASSERT_TRUE(fake.LastInterstitialRequest());
    EXPECT_EQ(*fake.LastInterstitialRequest()->Extra("color_bg"), "9B30FF");
}

TEST(RecordingServices, TheScopeRestoresWhatWasInstalledBefore) {
    EXPECT_EQ(Services::Social(), nullptr);
    EXPECT_EQ(Services::Config().leaderboardId, ServicesConfig().leaderboardId);
    {
        RecordingServices fake;
        ServicesConfig config;
        config.leaderboardId = "other";
        // The config is passed by pointer and declared before the scope, so it lives until the
        // scope has ended.
        ScopedServices installed(fake.Set(&config));
        EXPECT_EQ(Services::Config().leaderboardId, "other");
    }
    EXPECT_EQ(Services::Social(), nullptr);
    EXPECT_EQ(Services::AdNetwork1(), nullptr);
}

}  // namespace
}  // namespace vtr
