/*
 * Checks the keep-or-revert countdown that follows a change of screen settings, with no engine or
 * scene. The fixture's callback appends the settings the countdown applies to a vector, so a test
 * reads the effect from the vector's size and last entry. Start applies the new screen, Advance
 * moves the time by hand, and Keep, Revert or running out of time settles the answer.
 */
#include "frontend/display_change_countdown.h"

#include <gtest/gtest.h>

#include <vector>

namespace vtr {
namespace {

PlayerSettings Screen(int width, int height, bool fullscreen) {
    PlayerSettings settings;
    settings.screenWidth = width;
    settings.screenHeight = height;
    settings.fullscreen = fullscreen;
    return settings;
}

class DisplayChangeCountdownTest : public ::testing::Test {
protected:
    std::vector<PlayerSettings> applied;
    DisplayChangeCountdown countdown{[this](const PlayerSettings& s) { applied.push_back(s); }};
    const PlayerSettings before = Screen(960, 640, false);
    const PlayerSettings changed = Screen(1920, 1080, true);
};

TEST_F(DisplayChangeCountdownTest, NoAnswerRevertsWhenTheTimeRunsOut) {
    countdown.Start(before, changed);
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied.back(), changed);
    EXPECT_EQ(countdown.SecondsLeft(), 15);
    // Half a second remains and SecondsLeft gives 1, so a started second counts as a whole one.
    countdown.Advance(DisplayChangeCountdown::kSeconds - 0.5f);
    EXPECT_TRUE(countdown.Asking());
    EXPECT_EQ(countdown.SecondsLeft(), 1);
    countdown.Advance(0.5f);
    EXPECT_FALSE(countdown.Asking());
    ASSERT_EQ(applied.size(), 2u);
    EXPECT_EQ(applied.back(), before);
    EXPECT_EQ(countdown.Result(), before);
    countdown.Advance(100.0f);  // answered: nothing more happens
    EXPECT_EQ(applied.size(), 2u);
}

TEST_F(DisplayChangeCountdownTest, KeepHoldsTheNewScreenAndRevertGoesBack) {
    countdown.Start(before, changed);
    countdown.Keep();
    countdown.Advance(100.0f);
    EXPECT_EQ(applied.size(), 1u);
    EXPECT_EQ(countdown.Result(), changed);

    // The two screens are passed the other way round here, so going back means returning to
    // changed.
    countdown.Start(changed, before);
    countdown.Revert();
    EXPECT_EQ(applied.back(), changed);
    EXPECT_EQ(countdown.Result(), changed);
}

// A second change while the first is unanswered goes back to the screen before both.
TEST_F(DisplayChangeCountdownTest, ASecondChangeWhileAskingRevertsToTheFirstScreen) {
    countdown.Start(before, changed);
    countdown.Advance(10.0f);
    countdown.Start(changed, Screen(1280, 720, false));
    EXPECT_EQ(countdown.SecondsLeft(), 15);
    countdown.Advance(DisplayChangeCountdown::kSeconds);
    EXPECT_EQ(applied.back(), before);
}

}  // namespace
}  // namespace vtr
