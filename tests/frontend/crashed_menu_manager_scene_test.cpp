// The crash menu of the fixture race scene: each button pressed through the GUI reaches its
// service or scene, with and without the services gateway, and the panel scales to the screen.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "frontend/crashed_menu_manager.h"
#include "frontend/master_center_ios.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/screen.h"
#include "platform/core/world.h"
#include "tests/frontend/frontend_scene_support.h"

namespace vtr::test {
namespace {

using Strings = std::vector<std::string>;

constexpr std::string_view kPanelMissing =
    "VANTOR WARNING\r\nCrashedMenuManager has no panelCrashedMenu! The crash menu keeps its design size";

class CrashMenuTest : public FrontendSceneTest {
protected:
    // The race scene reached from the start screen, so the gateway came along, signed in.
    void ReachRaceFromStartScreen() {
        LoadNow(0);
        engine->RunFrame();
        services.DeliverResults();
        SceneManager::LoadScene(2);
        engine->RunFrame();
        ASSERT_EQ(SceneManager::CurrentSceneIndex(), 2);
        engine->RunFrame();  // the menu is drawn
        services.ClearCalls();
    }

    // Presses the button labelled TEXT and runs the frame that clicks it and one more.
    void Press(std::string_view text) {
        ASSERT_TRUE(Recorder().PressButton(text)) << Recorder().Describe();
        engine->RunFrames(2);
    }
};

// A button of the menu and the service calls it makes.
struct ServiceButton {
    const char* text;
    Strings calls;
};

TEST_F(CrashMenuTest, EachServiceButtonReachesItsService) {
    ReachRaceFromStartScreen();
    const ServiceButton buttons[] = {
        {"More Games", {"Link.OpenURL https://links.test/more"}},
        {"Rate", {"Link.OpenURL https://links.test/rate"}},
        {"Leaderboard", {"Social.ShowLeaderboard test.board"}},
        {"Share", {"Share.ShareText Race me: https://links.test/store"}},
        {"Like", {"Link.OpenURL https://links.test/social"}},
    };
    for (const ServiceButton& button : buttons) {
        SCOPED_TRACE(button.text);
        Press(button.text);
        EXPECT_EQ(TakeCalls(), button.calls);
    }
    EXPECT_EQ(log.CountAt(LogLevel::Warning), 0);
}

TEST_F(CrashMenuTest, ReplayReloadsTheRaceAndMainMenuGoesToTheStartScreen) {
    ReachRaceFromStartScreen();
    Object* marker = FindObject("RaceScreen");
    ASSERT_NE(marker, nullptr);
    marker->SetName("FromTheFirstRun");

    Press("Replay");
    EXPECT_EQ(SceneManager::CurrentSceneIndex(), 2);
    EXPECT_EQ(FindObject("FromTheFirstRun"), nullptr);
    EXPECT_NE(FindObject("RaceScreen"), nullptr);

    Press("Main Menu");
    EXPECT_EQ(SceneManager::CurrentSceneIndex(), 0);
    EXPECT_EQ(TakeCalls(), Strings{});  // the gateway came along and was not made again
}

TEST_F(CrashMenuTest, ReplayReloadsARaceStartedFromItsFile) {
    // A copy outside the build list has no index.
    const std::filesystem::path copy = std::filesystem::temp_directory_path() / "vantor-frontend-race.json";
    std::filesystem::copy_file(VANTOR_TEST_FIXTURES "/scenes/race.json", copy,
                               std::filesystem::copy_options::overwrite_existing);
    ASSERT_TRUE(engine->LoadSceneNow(copy.string()));
    ASSERT_EQ(SceneManager::CurrentSceneIndex(), -1);
    FindObject("RaceScreen")->SetName("FromTheFirstRun");
    FindObjectOfType<CrashedMenuManager>()->ReplayClick();
    engine->RunFrame();
    EXPECT_EQ(FindObject("FromTheFirstRun"), nullptr);
    EXPECT_NE(FindObject("RaceScreen"), nullptr);
    EXPECT_FALSE(engine->QuitRequested());
    std::filesystem::remove(copy);
}

TEST_F(CrashMenuTest, WithoutAGatewayTheServiceButtonsDoNothingAndTheSceneButtonsStillWork) {
    LoadNow(2);  // the race scene started directly
    engine->RunFrame();
    ASSERT_EQ(MasterCenter_IOS::Instance(), nullptr);
    for (const char* text : {"More Games", "Rate", "Leaderboard", "Share"}) {
        SCOPED_TRACE(text);
        Press(text);
        EXPECT_EQ(TakeCalls(), Strings{});
    }
    // The social page is a plain link: it needs no gateway.
    Press("Like");
    EXPECT_EQ(TakeCalls(), Strings{"Link.OpenURL https://links.test/social"});
    EXPECT_EQ(log.CountAt(LogLevel::Warning), 0);
    Press("Main Menu");
    EXPECT_EQ(SceneManager::CurrentSceneIndex(), 0);
}

TEST_F(CrashMenuTest, WithoutServicesEveryButtonReturnsAndTheSceneButtonsStillWork) {
    InstallNoServices();
    ReachRaceFromStartScreen();
    for (const char* text : {"More Games", "Rate", "Leaderboard", "Share", "Like"}) {
        SCOPED_TRACE(text);
        Press(text);
    }
    Press("Replay");
    EXPECT_EQ(SceneManager::CurrentSceneIndex(), 2);
    EXPECT_EQ(log.CountAt(LogLevel::Warning), 0);
    EXPECT_EQ(log.CountAt(LogLevel::Error), 0);
}

TEST_F(CrashMenuTest, OnStartThePanelScalesByThePhoneLayoutScaleInXAndYOnly) {
    Screen::SetSize(1920, 1280);  // s = √(2 × 2) = 2
    LoadNow(2);
    Node& panel = FindObject("panelCrashedMenu")->GetNode();
    panel.SetLocalScale({1.5f, 0.5f, 3.0f});
    engine->RunFrame();
    EXPECT_FLOAT_EQ(panel.LocalScale().x, 3.0f);
    EXPECT_FLOAT_EQ(panel.LocalScale().y, 1.0f);
    EXPECT_FLOAT_EQ(panel.LocalScale().z, 3.0f);
}

TEST_F(CrashMenuTest, AMenuWithoutItsPanelWarnsOnceAndItsButtonsStillWork) {
    LoadNow(2);
    FindObjectOfType<CrashedMenuManager>()->panelCrashedMenu.Reset();
    engine->RunFrames(2);
    EXPECT_EQ(log.Count(LogLevel::Warning, kPanelMissing), 1);
    EXPECT_EQ(log.CountAt(LogLevel::Warning), 1);
    Press("Like");
    EXPECT_EQ(TakeCalls(), Strings{"Link.OpenURL https://links.test/social"});
}

}  // namespace
}  // namespace vtr::test
