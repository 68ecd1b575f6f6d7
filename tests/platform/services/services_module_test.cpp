/*
 * Exercises the services module in two settings: built directly in a test and ticked by hand, then
 * owned by an engine whose recorded GUI passes are searched for text and pressed by name. Most
 * calls go through the global Services accessors, as game code would make them. Results of calls
 * such as Authenticate and ReportScore arrive on a later tick or frame, so the tests run one
 * before they check. Paths, settings and the resource root are process-wide, so they are set
 * before a module is built and undone after it has gone.
 */
#include "platform/services/services_module.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/screen.h"
#include "platform/core/world.h"
#include "platform/gui/gui.h"
#include "platform/gui/gui_module.h"
#include "platform/gui/gui_skin.h"
#include "platform/services/recording_services.h"
#include "platform/services/services_overlay.h"
#include "tests/platform/services/services_test_support.h"

namespace vtr {

// A game component drawing a button where the overlay draws, at the game's usual depth.
class GameButton : public Component {
public:
    void OnGui() override {
        // Button returns true in the pass that takes a click, so the count shows whether a tap got
        // through to the game.
        if (Gui::Button(Rect(0.0f, 0.0f, 200.0f, 60.0f), "Game button")) ++clicks;
    }
    int clicks = 0;
};
VTR_COMPONENT(GameButton);

namespace {

ServicesModuleOptions TestOptions() {
    ServicesModuleOptions options;
    options.headless = true;
    // The config is empty until this line fills it, and the next line reaches into it. A supplied
    // config also stands in for the services.json resource.
    options.config = ServicesConfig();
    options.config->houseAdverts = {{"House advert", "Race again.", "https://example.com/house"}};
    options.busyTimeoutMs = 20;
    return options;
}

TEST(ServicesModuleAlone, InstallsItsServicesWhileItLivesAndDeliversResultsOnTick) {
    testing::TempDir temp;
    Paths::SetDataDir(temp / "data");
    Settings::Open(temp / "config");
    RecordingServices before;
    // Installs a recording set first, so that the end of the test can tell restoring the previous
    // services from merely clearing them.
    ScopedServices outer(before.Set());
    {
        ServicesModule module(TestOptions());
        EXPECT_EQ(Services::Social(), &module.Social());
        EXPECT_EQ(Services::AdNetwork1(), &module.AdNetwork1());
        EXPECT_EQ(Services::AdNetwork2(), &module.AdNetwork2());
        EXPECT_EQ(Services::ShareSheet(), &module.ShareSheet());
        EXPECT_EQ(Services::LinkOpener(), &module.LinkOpener());
        EXPECT_EQ(&Services::Config(), &module.Config());
        EXPECT_EQ(module.Leaderboard().File(), temp / "data" / "leaderboard.sqlite3");

        bool signedIn = false;
        Services::Social()->Activate();
        Services::Social()->Authenticate([&](bool ok) { signedIn = ok; });
        // The callback must not run inside Authenticate itself; the tick below delivers it, even
        // with a step of zero.
        EXPECT_FALSE(signedIn);
        module.Tick(0.0f);
        EXPECT_TRUE(signedIn);

        // Headless: the text is recorded and the confirmation shown, for two seconds.
        Services::ShareSheet()->ShareText("Play Vantor Racing");
        EXPECT_EQ(module.ShareSheet().LastText(), "Play Vantor Racing");
        ASSERT_NE(module.Screens().Toast(), nullptr);
        EXPECT_EQ(*module.Screens().Toast(), DesktopShareSheet::kCopiedText);
        // 1.9 s falls just short of the two seconds and the further 0.2 s makes 2.1 s, so the two
        // checks stand on either side of the limit.
        module.Tick(1.9f);
        EXPECT_NE(module.Screens().Toast(), nullptr);
        module.Tick(0.2f);
        EXPECT_EQ(module.Screens().Toast(), nullptr);

        // A result still waiting when the module goes is dropped, not delivered to a dead service.
        Services::Social()->Authenticate([](bool) { ADD_FAILURE() << "delivered after the module went"; });
    }
    // The module was destroyed at the brace above, which must put back the services that were
    // installed before it.
    EXPECT_EQ(Services::Social(), &before);
    Settings::Close();
    Paths::ClearOverrides();
}

TEST(ServicesModuleAlone, ReadsTheServicesResourceWhenNoConfigIsGiven) {
    testing::TempDir temp;
    Paths::SetDataDir(temp / "data");
    Resources::SetRoot(temp / "resources");
    testing::WriteText(temp / "resources" / "services.json", R"({"leaderboard": {"id": "from-file"}})");
    {
        // The capture starts before the module is built, because the resource is read during
        // construction and a warning from there has to be counted.
        Log::Capture log;
        ServicesModule module;
        EXPECT_EQ(module.Config().leaderboardId, "from-file");
        EXPECT_EQ(log.CountAt(LogLevel::Warning), 0);
    }
    // The root and the path overrides would otherwise outlive this test and still name its
    // temporary folder.
    Resources::SetRoot({});
    Paths::ClearOverrides();
}

// Runs the module inside an engine with an empty scene. The engine owns both modules; gui_ and
// services_ are borrowed pointers, valid until TearDown resets the engine.
class ServicesSceneTest : public testing::ServicesTest {
protected:
    void SetUp() override {
        // The base goes first, so that the data folder and settings are the test's own before the
        // services module is created.
        ServicesTest::SetUp();
        EngineConfig config;
        config.projectSettingsFile = VANTOR_TEST_PROJECT_FILE;
        engine_ = std::make_unique<Engine>(config);
        auto gui = std::make_unique<GuiModule>(GuiBackend::Recording);
        // The plain pointer is taken before the move below, which leaves the unique_ptr empty.
        gui_ = gui.get();
        gui_->SetDefaultSkin(GuiSkin::BuiltIn());
        gui_->UseScriptedInput();
        engine_->AddModule(std::move(gui));
        auto services = std::make_unique<ServicesModule>(TestOptions());
        services_ = services.get();
        engine_->AddModule(std::move(services));
        // A failed assertion here also keeps the test body from running, so the tests can rely on
        // a loaded scene.
        ASSERT_TRUE(engine_->LoadSceneFromText(R"({"objects": []})", "scenes/services_test.json"));
        engine_->RunFrames(2);
    }
    void TearDown() override {
        // The engine goes before the base closes the settings and clears the paths, so the modules
        // shut down while both still stand.
        engine_.reset();
        ServicesTest::TearDown();
    }

    // Runs frames until SECONDS of frame time have passed.
    void RunSeconds(float seconds) { engine_->RunFrames(static_cast<int>(seconds * 60.0f) + 1); }
    GuiRecorder& Recorder() { return gui_->Recorder(); }
    std::string Describe() { return Recorder().Describe(); }

    std::unique_ptr<Engine> engine_;
    GuiModule* gui_ = nullptr;
    ServicesModule* services_ = nullptr;
};

TEST_F(ServicesSceneTest, TheOverlayObjectIsAddedOnceAndSurvivesSceneLoads) {
    ASSERT_NE(FindObject(ServicesModule::kOverlayObjectName), nullptr);
    ASSERT_TRUE(engine_->LoadSceneFromText(R"({"objects": []})", "scenes/other.json"));
    engine_->RunFrames(2);
    // A count of 0 would mean that the scene load destroyed the overlay, and 2 that the module
    // added another.
    EXPECT_EQ(FindObjectsOfType<ServicesOverlay>().size(), 1u);
}

TEST_F(ServicesSceneTest, TheBannerIsDrawnAtTheBottomAndItsAdvertLinkOpensOnAClick) {
    const int width = Screen::Width();
    std::unique_ptr<IAdBanner> banner =
        Services::AdNetwork1()->CreateBanner("banner", width / 3, width / 32, AdPosition::Bottom);
    banner->Load(AdRequest());
    banner->Show();
    engine_->RunFrame();
    // Load has not finished after one frame, so a shown banner draws nothing yet; half a second is
    // enough for it.
    EXPECT_EQ(Recorder().Find("House advert"), nullptr);
    RunSeconds(0.5f);
    const GuiRecordedItem* drawn = Recorder().Find("House advert");
    ASSERT_NE(drawn, nullptr) << Describe();
    // The banner is centred and rests on the bottom edge. On a screen of 960 by 640 it would be
    // 320 by 30, at x = (960 - 320) / 2 = 320 and y = 640 - 30 = 610.
    EXPECT_EQ(drawn->rect, Rect(static_cast<float>((width - width / 3) / 2),
                                static_cast<float>(Screen::Height() - width / 32),
                                static_cast<float>(width / 3), static_cast<float>(width / 32)));

    ASSERT_TRUE(Recorder().PressButton("House advert"));
    engine_->RunFrames(2);
    // Comparing the whole list also proves that the one press opened the link only once.
    EXPECT_EQ(services_->LinkOpener().Opened(), std::vector<std::string>{"https://example.com/house"});

    banner->Hide();
    engine_->RunFrame();
    EXPECT_EQ(Recorder().Find("House advert"), nullptr);
}

TEST_F(ServicesSceneTest, TheInterstitialCoversTheGameUntilClosed) {
    Object& game = CreateObject("Game");
    GameButton& button = game.AddComponent<GameButton>();
    std::unique_ptr<IAdInterstitial> ad = Services::AdNetwork1()->CreateInterstitial("interstitial");
    ad->Load(AdRequest());
    RunSeconds(0.5f);
    ASSERT_TRUE(ad->IsLoaded());
    ad->Show();
    // The handle is dropped straight after Show, yet the advert has to stay up: the caller need
    // not keep it alive.
    ad.reset();
    engine_->RunFrames(2);
    ASSERT_NE(Recorder().Find("Close"), nullptr) << Describe();
    EXPECT_NE(Recorder().Find("Advert - first network"), nullptr);
    // A higher draw index means drawn later, so the panel lies on top of the game's button.
    EXPECT_GT(Recorder().DrawIndex("Close"), Recorder().DrawIndex("Game button"));

    // A tap on the game's button under the panel does not reach it.
    Recorder().TapAt(Vector2(100.0f, 30.0f));
    engine_->RunFrames(2);
    EXPECT_EQ(button.clicks, 0);

    ASSERT_TRUE(Recorder().PressButton("Close"));
    engine_->RunFrames(2);
    EXPECT_FALSE(services_->Adverts().Interstitial());
    EXPECT_EQ(Recorder().Find("Close"), nullptr);
    // This is the same point as before, the centre of the 200 by 60 button. The click arriving now
    // shows that the panel stopped the first tap, not a poor aim.
    Recorder().TapAt(Vector2(100.0f, 30.0f));
    engine_->RunFrames(2);
    EXPECT_EQ(button.clicks, 1);
}

TEST_F(ServicesSceneTest, TheLeaderboardWindowListsScoresHighlightsThePlayerAndCloses) {
    Settings::SetString(services_->Config().playerNameSetting, "Ann");
    ISocialService& social = *Services::Social();
    social.Activate();
    // A null callback is accepted; the outcome is then read from IsAuthenticated after a frame.
    social.Authenticate(nullptr);
    engine_->RunFrame();
    ASSERT_TRUE(social.IsAuthenticated());
    std::vector<bool> reported;
    const std::string board = services_->Config().leaderboardId;
    // Bob's score goes straight into the store, while the player's own takes the path through the
    // social service and is confirmed a frame later.
    services_->Leaderboard().AddScore(board, "Bob", 75, 1);
    social.ReportScore(83, board, [&](bool ok) { reported.push_back(ok); });
    EXPECT_TRUE(reported.empty());
    engine_->RunFrame();
    EXPECT_EQ(reported, std::vector<bool>{true});

    social.ShowLeaderboard(board);
    engine_->RunFrames(2);
    EXPECT_NE(Recorder().Find("Bob"), nullptr) << Describe();
    // The reported 83 is shown as minutes and seconds: 60 + 23 gives 1:23. Bob's 75 cannot produce
    // this text.
    EXPECT_NE(Recorder().Find("1:23"), nullptr);
    const std::vector<const GuiRecordedItem*> own = Recorder().WithStyle("ServicesOwnRow");
    ASSERT_EQ(own.size(), 1u);
    const GuiRecordedItem* ann = Recorder().Find("Ann");
    ASSERT_NE(ann, nullptr);
    EXPECT_EQ(own[0]->rect.y, ann->rect.y);  // the highlight is Ann's row

    ASSERT_TRUE(Recorder().PressButton("Close"));
    engine_->RunFrames(2);
    EXPECT_FALSE(services_->Screens().Leaderboard());
    EXPECT_EQ(Recorder().Find("Bob"), nullptr);
}

TEST_F(ServicesSceneTest, TheShareConfirmationShowsForAMoment) {
    Services::ShareSheet()->ShareText("Play");
    engine_->RunFrame();
    EXPECT_NE(Recorder().Find(DesktopShareSheet::kCopiedText), nullptr) << Describe();
    // This runs 2 × 60 + 1 = 121 frames on top of the one above, enough to pass the two seconds.
    RunSeconds(2.0f);
    EXPECT_EQ(Recorder().Find(DesktopShareSheet::kCopiedText), nullptr);
}

TEST_F(ServicesSceneTest, AdvertsOffDrawNothing) {
    // Set before any advert is created. The rest goes through the usual steps on both networks, so
    // an empty screen can be put down to this setting.
    Settings::SetInt(kAdvertsOffSetting, 1);
    std::unique_ptr<IAdBanner> banner =
        Services::AdNetwork1()->CreateBanner("banner", 320, 30, AdPosition::Bottom);
    banner->Load(AdRequest());
    banner->Show();
    Services::AdNetwork2()->Initialize();
    Services::AdNetwork2()->CacheInterstitial();
    // Twice the time the other tests allow for loading, so nothing is missing merely because it
    // was still on its way.
    RunSeconds(1.0f);
    Services::AdNetwork2()->ShowInterstitial();
    engine_->RunFrames(2);
    EXPECT_EQ(Recorder().Find("House advert"), nullptr) << Describe();
    EXPECT_EQ(Recorder().Find("Close"), nullptr);
}

}  // namespace
}  // namespace vtr
