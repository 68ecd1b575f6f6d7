/*
 * Stands in for the service interfaces with one object that appends a line to a shared log for
 * each recorded call. Results that arrive later are posted to the pending queue and take effect
 * when DeliverResults runs it. The configured answers are copied at the time of the call, so
 * changing them afterwards affects only later calls. The advert objects it creates write to the
 * same log through a reference to it.
 */
#include "platform/services/recording_services.h"

#include <utility>

namespace vtr {
namespace {

const char* PositionName(AdPosition position) {
    return position == AdPosition::Bottom ? "Bottom" : "Top";
}

// Whether an advert has loaded, shared with the load waiting for delivery.
struct LoadState {
    bool loading = false;
    bool loaded = false;
};

// Starts a load that completes at the next delivery with RESULT, unless the advert is gone.
void StartLoad(CallbackQueue& pending, const std::shared_ptr<LoadState>& state, bool result) {
    // A repeated Load is recorded by its caller but starts nothing here. After a failed load both
    // flags are false, so the next Load tries again.
    if (state->loading || state->loaded) return;
    state->loading = true;
    pending.Post([weak = std::weak_ptr<LoadState>(state), result] {
        if (const std::shared_ptr<LoadState> load = weak.lock()) {
            load->loading = false;
            load->loaded = result;
        }
    });
}

class RecordingInterstitial : public IAdInterstitial {
public:
    RecordingInterstitial(RecordingServices& owner, std::string adUnitId)
        : owner_(owner), name_("AdNet1.Interstitial " + adUnitId) {}
    void Load(const AdRequest& request) override {
        owner_.Record(name_ + " Load");
        owner_.SetLastInterstitialRequest(request);
        StartLoad(owner_.Pending(), state_, owner_.results.interstitialLoads);
    }
    bool IsLoaded() const override { return state_->loaded; }
    void Show() override {
        owner_.Record(name_ + (state_->loaded ? " Show" : " Show (not loaded)"));
        // Showing uses the advert up, but does not cancel a load under way: Load, Show, delivery
        // leaves it loaded.
        state_->loaded = false;
    }

private:
    RecordingServices& owner_;
    std::string name_;
    std::shared_ptr<LoadState> state_ = std::make_shared<LoadState>();
};

// Banners only record. There is no load state, so Show is logged the same way with or without an
// earlier Load.
class RecordingBanner : public IAdBanner {
public:
    RecordingBanner(RecordingServices& owner, std::string adUnitId)
        : owner_(owner), name_("AdNet1.Banner " + adUnitId) {}
    void Load(const AdRequest& request) override {
        (void)request;
        owner_.Record(name_ + " Load");
    }
    void Show() override { owner_.Record(name_ + " Show"); }
    void Hide() override { owner_.Record(name_ + " Hide"); }

private:
    RecordingServices& owner_;
    std::string name_;
};

}  // namespace

ServiceSet RecordingServices::Set(const ServicesConfig* config) {
    // The same object fills the five service slots, so it must outlive the use of the returned
    // set.
    return {this, this, this, this, this, config};
}

std::unique_ptr<IAdInterstitial> RecordingServices::CreateInterstitial(std::string_view adUnitId) {
    Record("AdNet1.CreateInterstitial " + std::string(adUnitId));
    return std::make_unique<RecordingInterstitial>(*this, std::string(adUnitId));
}

std::unique_ptr<IAdBanner> RecordingServices::CreateBanner(std::string_view adUnitId, int width, int height,
                                                           AdPosition position) {
    Record("AdNet1.CreateBanner " + std::string(adUnitId) + " " + std::to_string(width) + "x" +
           std::to_string(height) + " " + PositionName(position));
    return std::make_unique<RecordingBanner>(*this, std::string(adUnitId));
}

void RecordingServices::Initialize() {
    Record("AdNet2.Initialize");
}

void RecordingServices::CacheInterstitial() {
    Record("AdNet2.CacheInterstitial");
    // The flag is only ever raised here: a cache request that fails leaves an interstitial cached
    // earlier in place. Showing before the delivery is recorded as "(none cached)", and the
    // delivery then makes one available for the next show.
    pending_.Post(
        [this, caches = results.secondaryCaches] { secondaryCached_ = secondaryCached_ || caches; });
}

void RecordingServices::ShowInterstitial() {
    Record(secondaryCached_ ? "AdNet2.ShowInterstitial" : "AdNet2.ShowInterstitial (none cached)");
    secondaryCached_ = false;
}

void RecordingServices::SetDebugLog(bool on) {
    Record(on ? "Social.SetDebugLog true" : "Social.SetDebugLog false");
}

void RecordingServices::Activate() {
    Record("Social.Activate");
}

void RecordingServices::Authenticate(ServiceResult done) {
    Record("Social.Authenticate");
    pending_.Post([this, done = std::move(done), success = results.signInSucceeds] {
        // The state changes before the callback runs, so the callback already sees the new sign-in
        // state and can report a score.
        authenticated_ = success;
        if (done) done(success);
    });
}

void RecordingServices::ReportScore(std::int64_t score, std::string_view boardId, ServiceResult done) {
    Record("Social.ReportScore " + std::to_string(score) + " " + std::string(boardId));
    // Success is settled now, not at delivery: a report made while the sign-in is still pending
    // fails even with reportSucceeds true. A successful score is in Scores() at once, and only the
    // callback waits.
    const bool success = authenticated_ && results.reportSucceeds;
    if (success) scores_.push_back({score, std::string(boardId)});
    pending_.Post([done = std::move(done), success] {
        if (done) done(success);
    });
}

void RecordingServices::ShowLeaderboard(std::string_view boardId) {
    Record("Social.ShowLeaderboard " + std::string(boardId));
}

void RecordingServices::ShareText(std::string_view text) {
    Record("Share.ShareText " + std::string(text));
}

bool RecordingServices::OpenURL(std::string_view link) {
    // The opener is asked before the call is recorded, because the line depends on its answer.
    const bool opened = links_.OpenURL(link);
    Record("Link.OpenURL " + std::string(link) + (opened ? "" : " (refused)"));
    return opened;
}

}  // namespace vtr
