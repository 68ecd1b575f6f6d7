// Leaving a finished race on the standard HUD: nothing before the results, then Return or
// "Continue" to scene 0 and R or "Retry" to the race again.

#include <gtest/gtest.h>

#include <string>

#include "platform/core/screen.h"
#include "platform/core/world.h"
#include "platform/gui/gui_recorder.h"
#include "platform/input/input_state.h"
#include "presentation/race_end_choice.h"
#include "tests/presentation/hud_scene_support.h"

namespace vtr::test {
namespace {

// Plays the end of a race on the recording GUI and checks which scene is current after a key
// press, and where the two buttons are drawn. The fixture adds the choice component to the race
// manager's object once the race scene is loaded. Most tests then open the results window
// themselves and run a frame, because the recorder shows only what a frame has drawn, before they
// press a key or read a button.
class RaceEndChoiceTest : public HudScene {
protected:
    void SetUp() override {
        HudScene::SetUp();
        LoadRace("Race_UI");
        FindObject("_RaceManager")->AddComponent<RaceEndChoice>();
        Frame();
    }
    // The key is held through one full frame, and two more frames run after the release before the
    // caller looks at the scene.
    void PressKey(KeyCode key) {
        InputState::Current().KeyEvent(key, true);
        Frame();
        InputState::Current().KeyEvent(key, false);
        Frames(2);
    }
};

TEST_F(RaceEndChoiceTest, NoWayOutBeforeTheResults) {
    Frame();
    EXPECT_EQ(Recorder().Find("Continue"), nullptr);
    PressKey(KeyCode::Return);
    EXPECT_NE(FindObject("_RaceManager"), nullptr);
    // The index is -1 in the fixture's own scene, so a Return that left the race early would show
    // up here as 0.
    EXPECT_EQ(SceneManager::CurrentSceneIndex(), -1);
}

TEST_F(RaceEndChoiceTest, ReturnGoesToTheStartScreen) {
    Hud().ShowResultsWindow();
    Frame();
    ASSERT_NE(Recorder().Find("Retry"), nullptr) << Recorder().Describe();
    PressKey(KeyCode::Return);
    EXPECT_EQ(SceneManager::CurrentSceneIndex(), 0);
}

// A field that fills the results window to the screen's height still leaves the buttons their
// room under it, on every screen size.
TEST_F(RaceEndChoiceTest, TheButtonsStandUnderTheResultsWindowOnEveryScreen) {
    for (int place = 1; place <= 16; ++place) {
        Racer_Detail& racer = AddRacer("Racer " + std::to_string(place), 100.0f * place);
        racer.RacerFinished = true;
        racer.RacerTotalTime = 90.0f + place;
    }
    struct Size {
        int width, height;
    };
    for (const Size size :
         {Size{480, 320}, Size{640, 480}, Size{960, 640}, Size{1280, 720}, Size{1920, 1080}}) {
        const std::string name = std::to_string(size.width) + "x" + std::to_string(size.height);
        Screen::SetSize(size.width, size.height);
        Hud().ShowResultsWindow();
        Frame();
        const GuiRecordedItem* results = Recorder().Find("RACE RESULTS", GuiItemKind::Window);
        ASSERT_NE(results, nullptr) << name << "\n" << Recorder().Describe();
        for (const char* button : {"Retry", "Continue"}) {
            const GuiRecordedItem* item = Recorder().Find(button, GuiItemKind::Button);
            ASSERT_NE(item, nullptr) << name << " " << button;
            // Screen y grows downwards: the button's top must not lie above the window's bottom
            // edge, and its own bottom must stay on the screen.
            EXPECT_GE(item->rect.y, results->rect.y + results->rect.height) << name << " " << button;
            EXPECT_LE(item->rect.y + item->rect.height, static_cast<float>(size.height) + 1e-3f)
                << name << " " << button;
        }
    }
    Screen::SetSize(static_cast<int>(kScreenWidth), static_cast<int>(kScreenHeight));
}

TEST_F(RaceEndChoiceTest, RKeyStartsTheShippedRaceAgain) {
    ASSERT_TRUE(engine->LoadSceneNow("Demo-Circuit"));
    Frames(2);
    StandardRaceHud* hud = FindObjectOfType<StandardRaceHud>();
    ASSERT_NE(hud, nullptr);
    hud->ShowResultsWindow();
    Frame();
    PressKey(KeyCode::R);
    EXPECT_EQ(SceneManager::CurrentSceneIndex(), 2);
    // The HUD is looked up again because the reload replaces the one that hud points to. Its
    // closed results window tells a new race from the old one still running.
    EXPECT_FALSE(FindObjectOfType<StandardRaceHud>()->_ShowResults);
}

}  // namespace
}  // namespace vtr::test
