// The standard HUD's time texts and the hide timer shared by the HUDs' countdown windows.

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "presentation/hud_countdown.h"
#include "presentation/hud_standard.h"

namespace vtr {
namespace {

struct TimeCase {
    float seconds;
    bool showFraction;
    int decimals;
    const char* text;
};

class HudTimeFormat : public ::testing::TestWithParam<TimeCase> {};

TEST_P(HudTimeFormat, ReadsAsTheClock) {
    const TimeCase& c = GetParam();
    EXPECT_EQ(StandardRaceHud::FormatTime(c.seconds, c.showFraction, c.decimals), c.text) << c.seconds;
}

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Times, HudTimeFormat,
    ::testing::Values(TimeCase{65.05f, true, 2, "01:05:05"},  // hundredths, two digits
                      TimeCase{75.03f, true, 2, "01:15:03"},
                      TimeCase{65.05f, true, 1, "01:05:0"},  // one decimal: tenths
                      TimeCase{65.98f, true, 1, "01:05:9"}, TimeCase{65.5f, false, 2, "01:05"},
                      TimeCase{3725.5f, true, 2, "02:05:50"},  // hours are dropped
                      // The fraction is cut off, never rounded into the next second.
                      TimeCase{12.996f, true, 2, "00:12:99"}, TimeCase{54.1f, true, 2, "00:54:10"},
                      TimeCase{59.999f, true, 2, "00:59:99"}, TimeCase{0.004f, true, 2, "00:00:00"},
                      TimeCase{0.0f, false, 2, "00:00:00"},  // nothing yet, in every form
                      TimeCase{-3.0f, true, 1, "00:00:00"}, TimeCase{kNaN, true, 2, "00:00:00"},
                      TimeCase{-kInf, true, 2, "00:00:00"},
                      // Huge and infinite times read as the longest time the clock shows.
                      TimeCase{kInf, true, 2, "59:59:99"}, TimeCase{1e30f, true, 2, "59:59:99"},
                      TimeCase{std::numeric_limits<float>::max(), false, 2, "59:59"},
                      TimeCase{200000.0f, true, 2, "33:20:00"}));

struct HideCase {
    int delay;
    float frameTime;
    int ticksShown;  // ticks that keep the window up before the one that hides it
};

class HideTimer : public ::testing::TestWithParam<HideCase> {};

TEST_P(HideTimer, HidesOnTheFirstTickAfterTheDelayIsUsedUp) {
    const HideCase& c = GetParam();
    int delay = c.delay;
    float timer = 1.0f;
    int shown = 0;
    while (!StepHideTimer(delay, timer, c.frameTime)) {
        ++shown;
        ASSERT_LT(shown, 10000);
    }
    EXPECT_EQ(shown, c.ticksShown);
}

INSTANTIATE_TEST_SUITE_P(Delays, HideTimer,
                         ::testing::Values(HideCase{1, 0.125f, 8},   // a second less one tick, then hidden
                                           HideCase{2, 0.125f, 16},  // the timer restarts at 1
                                           HideCase{0, 0.125f, 0},   // nothing to wait for
                                           HideCase{-3, 0.125f, 0}, HideCase{1, 0.5f, 2}));  // long frames

}  // namespace
}  // namespace vtr
