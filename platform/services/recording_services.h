#pragma once
// A services backend for tests of the game: every call is recorded as one line of text, the
// results are whatever the test sets, and loads and callbacks complete only at DeliverResults()
// (the next frame, as with the real services). Nothing leaves the machine: links are checked and
// recorded as the desktop opener does in record mode, shared text is only recorded.
//
//   RecordingServices fake;
//   ScopedServices installed(fake.Set());
//   fake.results.signInSucceeds = false;
//   ... run the code under test ...
//   fake.DeliverResults();
//   EXPECT_EQ(fake.Calls()[0], "Social.Activate");
//
// Call lines: "AdNet1.CreateInterstitial ID", "AdNet1.Interstitial ID Load", "AdNet1.Interstitial
// ID Show" (+ " (not loaded)"), "AdNet1.CreateBanner ID WxH Bottom|Top", "AdNet1.Banner ID
// Load|Show|Hide", "AdNet2.Initialize", "AdNet2.CacheInterstitial", "AdNet2.ShowInterstitial"
// (+ " (none cached)"), "Social.SetDebugLog true|false", "Social.Activate", "Social.Authenticate",
// "Social.ReportScore SCORE BOARD", "Social.ShowLeaderboard BOARD", "Share.ShareText TEXT",
// "Link.OpenURL LINK" (+ " (refused)"). Queries (IsLoaded, IsAuthenticated) are not recorded.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/callback_queue.h"
#include "platform/services/desktop_link_opener.h"
#include "platform/services/services.h"

namespace vtr {

class RecordingServices : public IAdBannerNetwork,
                          public IAdNetwork2,
                          public ISocialService,
                          public IShareSheet,
                          public ILinkOpener {
public:
    // What the fakes answer; read when a call is made.
    struct Results {
        bool interstitialLoads = true;  // first-network interstitials load
        bool secondaryCaches = true;    // the second network caches its interstitial
        bool signInSucceeds = true;
        bool reportSucceeds = true;
    };
    Results results;

    RecordingServices() = default;
    RecordingServices(const RecordingServices&) = delete;
    RecordingServices& operator=(const RecordingServices&) = delete;

    // The set to install; CONFIG nullptr leaves the built-in defaults.
    ServiceSet Set(const ServicesConfig* config = nullptr);

    // Finishes the loads asked for so far and runs the callbacks waiting.
    void DeliverResults() { pending_.Deliver(); }

    const std::vector<std::string>& Calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }
    // The request of the last first-network interstitial load.
    const std::optional<AdRequest>& LastInterstitialRequest() const { return lastInterstitialRequest_; }
    // Every score stored (reports that succeeded), in order.
    struct Score {
        std::int64_t score;
        std::string boardId;
    };
    const std::vector<Score>& Scores() const { return scores_; }

    // IAdBannerNetwork
    std::unique_ptr<IAdInterstitial> CreateInterstitial(std::string_view adUnitId) override;
    std::unique_ptr<IAdBanner> CreateBanner(std::string_view adUnitId, int width, int height,
                                            AdPosition position) override;
    // IAdNetwork2
    void Initialize() override;
    void CacheInterstitial() override;
    void ShowInterstitial() override;
    // ISocialService
    void SetDebugLog(bool on) override;
    void Activate() override;
    void Authenticate(ServiceResult done) override;
    bool IsAuthenticated() const override { return authenticated_; }
    void ReportScore(std::int64_t score, std::string_view boardId, ServiceResult done) override;
    void ShowLeaderboard(std::string_view boardId) override;
    // IShareSheet
    void ShareText(std::string_view text) override;
    // ILinkOpener
    bool OpenURL(std::string_view link) override;

    // For the advert objects handed out (which must not outlive this backend).
    void Record(std::string line) { calls_.push_back(std::move(line)); }
    CallbackQueue& Pending() { return pending_; }
    void SetLastInterstitialRequest(const AdRequest& request) { lastInterstitialRequest_ = request; }

private:
    std::vector<std::string> calls_;
    CallbackQueue pending_;
    DesktopLinkOpener links_{DesktopLinkOpener::Mode::Record};
    std::optional<AdRequest> lastInterstitialRequest_;
    std::vector<Score> scores_;
    bool secondaryCached_ = false;
    bool authenticated_ = false;
};

}  // namespace vtr
