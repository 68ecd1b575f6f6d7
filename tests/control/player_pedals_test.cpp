// The player controllers' pedal decisions as tables: which pedal each control holds in a forward
// gear and in reverse, who wins when both are held, and the raw pedal value that unsmoothed pedals
// follow.

#include <gtest/gtest.h>

#include "control/player_pedals.h"

namespace vtr {
namespace {

// The pedal functions are called directly, without a scene, and turn the held controls into two
// flags and one signed value: positive drives in the engaged gear, negative brakes. In reverse the
// two controls therefore trade places. Touch and pad take the gear index (reverse 0, neutral 1,
// first 2), while the keyboard is told by a flag that its keys are swapped. Touch also takes the
// previous result, which comes back unchanged when no rule covers the gear.
constexpr int kReverse = 0;
constexpr int kNeutral = 1;
constexpr int kFirst = 2;

// The flags and the value are checked separately because one does not follow from the other: with
// both keys held, both flags are set while the value is −1. The text names the failing row, as one
// loop runs them all.
void ExpectPedals(const PlayerPedals& got, bool throttle, bool brake, float input, const char* what) {
    EXPECT_EQ(got.ThrottlePressed, throttle) << what;
    EXPECT_EQ(got.BrakePressed, brake) << what;
    EXPECT_FLOAT_EQ(got.throttleInput, input) << what;
}

TEST(PlayerPedals, TouchItems) {
    struct Case {
        const char* what;
        bool autoThrottle;
        int gear;
        bool throttleItem, brakeItem;
        bool throttle, brake;
        float input;
    };
    // With automatic throttle the value is never 0: the brake item alone picks between 1 and −1,
    // and reverse turns that choice round, so a released screen brakes a car that is rolling back.
    const Case cases[] = {
        {"auto throttle, untouched: accelerate", true, kFirst, false, false, true, false, 1.0f},
        {"auto throttle, brake item: brake", true, kFirst, false, true, false, true, -1.0f},
        {"auto throttle ignores the throttle item", true, kFirst, true, false, true, false, 1.0f},
        {"auto throttle in reverse, brake item: back up", true, kReverse, false, true, true, false, 1.0f},
        {"auto throttle in reverse, released: brake", true, kReverse, false, false, false, true, -1.0f},
        {"throttle item", false, kFirst, true, false, true, false, 1.0f},
        {"brake item", false, kFirst, false, true, false, true, -1.0f},
        {"both items in a forward gear: brake wins", false, kFirst, true, true, false, true, -1.0f},
        {"nothing held", false, kFirst, false, false, false, false, 0.0f},
        {"neutral counts as forward", false, kNeutral, true, false, true, false, 1.0f},
        {"reverse, throttle item: brake", false, kReverse, true, false, false, true, -1.0f},
        {"reverse, brake item: back up", false, kReverse, false, true, true, false, 1.0f},
        {"reverse, both items: the brake item backs up", false, kReverse, true, true, true, false, 1.0f},
    };
    for (const Case& c : cases) {
        ExpectPedals(MobilePedals(c.autoThrottle, c.gear, c.throttleItem, c.brakeItem, {}), c.throttle,
                     c.brake, c.input, c.what);
    }
}

TEST(PlayerPedals, TouchItemsKeepTheFlagsBelowReverse) {
    // The 0.5 is a value that no fresh touch decision gives, so it marks a carried-over result. In
    // the second check the flags match the previous ones anyway, and only the change from 0.5 to 1
    // shows that a decision was made.
    const PlayerPedals previous{true, false, 0.5f};
    ExpectPedals(MobilePedals(false, -1, false, true, previous), true, false, 0.5f, "gear index -1");
    // Automatic throttle decides in every gear below first.
    ExpectPedals(MobilePedals(true, -1, false, true, previous), true, false, 1.0f,
                 "auto throttle, gear index -1");
}

TEST(PlayerPedals, KeyboardAxes) {
    struct Case {
        const char* what;
        float throttleAxis, brakeAxis;
        bool swapped;
        bool throttle, brake;
        float input;
    };
    // A pressed axis keeps its size, so 0.4 stays 0.4, and the swap exchanges the two axes before
    // the sign is chosen. Only values above zero count as held.
    const Case cases[] = {
        {"throttle key", 1.0f, 0.0f, false, true, false, 1.0f},
        {"throttle key ramping up", 0.4f, 0.0f, false, true, false, 0.4f},
        {"brake key", 0.0f, 1.0f, false, false, true, -1.0f},
        // Both flags stay set: the smoothed pedals let the brake win, and so does the raw value.
        {"both keys", 1.0f, 1.0f, false, true, true, -1.0f},
        {"automatic reverse: the brake key backs up", 0.0f, 1.0f, true, true, false, 1.0f},
        {"automatic reverse: the throttle key brakes", 1.0f, 0.0f, true, false, true, -1.0f},
        {"a negative axis holds nothing", -1.0f, -1.0f, false, false, false, 0.0f},
    };
    for (const Case& c : cases) {
        ExpectPedals(KeyboardPedals(c.throttleAxis, c.brakeAxis, c.swapped), c.throttle, c.brake, c.input,
                     c.what);
    }
}

TEST(PlayerPedals, GamePadAxes) {
    struct Case {
        const char* what;
        float throttleAxis, brakeAxis;
        int gear;
        bool throttle, brake;
        float input;
    };
    // The brake trigger is held when its axis is below zero, the opposite of the keyboard. Forward
    // values pass through as they are; in reverse the sign flips, so 0.6 on the throttle axis
    // becomes −0.6 and brakes, while −0.8 on the brake axis becomes 0.8 and drives backwards.
    const Case cases[] = {
        {"right trigger", 0.7f, 0.0f, kFirst, true, false, 0.7f},
        {"left trigger (bound inverted)", 0.0f, -0.8f, kFirst, false, true, -0.8f},
        {"both triggers: the throttle wins on the pad", 1.0f, -1.0f, kFirst, true, false, 1.0f},
        {"a positive brake axis (the keyboard's) does not brake", 0.0f, 1.0f, kFirst, false, false, 0.0f},
        {"reverse, right trigger: brake", 0.6f, 0.0f, kReverse, false, true, -0.6f},
        {"reverse, left trigger: back up", 0.0f, -0.8f, kReverse, true, false, 0.8f},
        {"reverse, nothing held", 0.0f, 0.0f, kReverse, false, false, 0.0f},
    };
    for (const Case& c : cases) {
        ExpectPedals(GamePadPedals(c.throttleAxis, c.brakeAxis, c.gear), c.throttle, c.brake, c.input,
                     c.what);
    }
}

}  // namespace
}  // namespace vtr
