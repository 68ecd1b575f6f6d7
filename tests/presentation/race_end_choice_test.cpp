// Leaving a finished race on the standard HUD: nothing before the results, then Return or
// "Continue" to scene 0 and R or "Retry" to the race again.

#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/input/input_state.h"
#include "presentation/race_end_choice.h"
#include "tests/presentation/hud_scene_support.h"

namespace vtr::test {
namespace {

class RaceEndChoiceTest : public HudScene {
protected:
    void SetUp() override {
        HudScene::SetUp();
        LoadRace("Race_UI");
        FindObject("_RaceManager")->AddComponent<RaceEndChoice>();
        Frame();
    }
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
    EXPECT_EQ(SceneManager::CurrentSceneIndex(), -1);
}

TEST_F(RaceEndChoiceTest, ReturnGoesToTheStartScreen) {
    Hud().ShowResultsWindow();
    Frame();
    ASSERT_NE(Recorder().Find("Retry"), nullptr) << Recorder().Describe();
    PressKey(KeyCode::Return);
    EXPECT_EQ(SceneManager::CurrentSceneIndex(), 0);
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
    EXPECT_FALSE(FindObjectOfType<StandardRaceHud>()->_ShowResults);
}

}  // namespace
}  // namespace vtr::test
