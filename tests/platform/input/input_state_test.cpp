/*
 * Drives the input state by hand and checks what a game would read from it in each frame. Device
 * events are queued first, then Frame refreshes the state, optionally with a time step for the
 * ramps, and the queries show the result. Several tests therefore apply events at the top of a
 * loop and collect one sample after each refresh. Edge queries take a flag: false asks for the
 * frame's view, true for the latch that physics steps read and EndPhysicsStep clears. Axes,
 * overrides, text, touches and tilt go through the same cycle.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/base/log.h"
#include "tests/platform/input/input_test_support.h"

namespace vtr::test {
namespace {

// One frame's view of a key or button: held, went down, went up.
struct Edge {
    bool held, down, up;
    bool operator==(const Edge&) const = default;
};
// Lets the test library print readable samples when two timelines differ.
std::ostream& operator<<(std::ostream& out, const Edge& e) {
    return out << "{held " << e.held << ", down " << e.down << ", up " << e.up << "}";
}

// The press is an edge in frame 1 only and the key stays held through frame 3. In frame 4 the key
// is already not held while its up edge shows.
TEST_F(InputStateTest, KeyTimelineGivesDownHeldUpPerFrame) {
    // Events arriving before each frame's refresh: press before frame 1, release before frame 4.
    std::vector<Edge> seen;
    for (int frame = 0; frame < 6; ++frame) {
        if (frame == 1) state.KeyEvent(KeyCode::W, true);
        if (frame == 4) state.KeyEvent(KeyCode::W, false);
        Frame();
        seen.push_back(
            {state.Key(KeyCode::W), state.KeyDown(KeyCode::W, false), state.KeyUp(KeyCode::W, false)});
    }
    const std::vector<Edge> expected = {{false, false, false}, {true, true, false},  {true, false, false},
                                        {true, false, false},  {false, false, true}, {false, false, false}};
    EXPECT_EQ(seen, expected);
}

// One refresh lets through only one change of a key, so the three queued events spread over three
// frames and neither tap is lost. The fourth frame shows the second press simply held.
TEST_F(InputStateTest, TapWithinOneFrameIsDownThenUpNextFrame) {
    state.KeyEvent(KeyCode::M, true);
    state.KeyEvent(KeyCode::M, false);
    state.KeyEvent(KeyCode::M, true);  // a second tap before anyone looked
    std::vector<Edge> seen;
    for (int frame = 0; frame < 4; ++frame) {
        Frame();
        seen.push_back(
            {state.Button("Mute"), state.ButtonDown("Mute", false), state.ButtonUp("Mute", false)});
    }
    const std::vector<Edge> expected = {
        {true, true, false}, {false, false, true}, {true, true, false}, {true, false, false}};
    EXPECT_EQ(seen, expected);
}

// Both rates work out at 3 units per second: 0.1 s adds or removes 0.3. The fourth step stops at 1
// instead of 1.2, and the last stops at 0 instead of crossing to -0.2. The raw value ignores the
// ramp and jumps at once.
TEST_F(InputStateTest, KeyAxisRampsWithSensitivityAndFallsWithGravity) {
    state.KeyEvent(KeyCode::W, true);
    std::vector<float> values;
    std::vector<float> raw;
    for (int frame = 0; frame < 8; ++frame) {
        if (frame == 4) state.KeyEvent(KeyCode::W, false);
        Frame(0.1f);
        values.push_back(state.Axis("Throttle"));
        raw.push_back(state.AxisRaw("Throttle"));
    }
    const std::vector<float> expectedValues = {0.3f, 0.6f, 0.9f, 1.0f, 0.7f, 0.4f, 0.1f, 0.0f};
    const std::vector<float> expectedRaw = {1, 1, 1, 1, 0, 0, 0, 0};
    for (size_t i = 0; i < values.size(); ++i) {
        EXPECT_NEAR(values[i], expectedValues[i], 1e-5f) << "frame " << i;
        EXPECT_EQ(raw[i], expectedRaw[i]) << "frame " << i;
    }
}

// Four steps of 0.3 are enough to reach the cap of 1. The release of D and the press of A fall
// into one refresh, so the axis is set to zero first and then takes one step of 0.3 the other way.
TEST_F(InputStateTest, SnapStartsFromZeroWhenReversing) {
    state.KeyEvent(KeyCode::D, true);
    for (int i = 0; i < 4; ++i) Frame(0.1f);
    ASSERT_FLOAT_EQ(state.Axis("Horizontal"), 1.0f);
    state.KeyEvent(KeyCode::D, false);
    state.KeyEvent(KeyCode::A, true);
    Frame(0.1f);
    EXPECT_NEAR(state.Axis("Horizontal"), -0.3f, 1e-5f);  // without snap it would be 0.4
}

// The short 0.01 s step makes a ramp visible if there is one: at 3 units per second the axis would
// read only 0.03.
TEST_F(InputStateTest, ButtonAxisWithoutRampIsInstant) {
    state.PadButtonEvent(PadButton::A, true);
    Frame(0.01f);
    EXPECT_FLOAT_EQ(state.Axis("Handbrake"), 1.0f);
    state.PadButtonEvent(PadButton::A, false);
    Frame(0.01f);
    EXPECT_FLOAT_EQ(state.Axis("Handbrake"), 0.0f);
}

TEST_F(InputStateTest, EntriesSharingANameGiveTheLargestMagnitude) {
    // The keyboard's brake reads positive, the pad's inverted trigger negative.
    state.KeyEvent(KeyCode::S, true);
    for (int i = 0; i < 4; ++i) Frame(0.1f);
    EXPECT_FLOAT_EQ(state.Axis("Brake"), 1.0f);
    // The frames after the release give the keyboard's entry time to fall, so that the trigger's
    // -1 is the largest magnitude left.
    state.KeyEvent(KeyCode::S, false);
    state.PadAxisEvent(PadAxis::LeftTrigger, 1.0f);
    for (int i = 0; i < 4; ++i) Frame(0.1f);
    EXPECT_FLOAT_EQ(state.Axis("Brake"), -1.0f);
    EXPECT_FLOAT_EQ(state.AxisRaw("Brake"), -1.0f);
    EXPECT_TRUE(state.Button("Brake")) << "a pad axis past half way holds the button";
}

// The numbers fit a dead zone of 0.2 with the rest stretched to the full range: 0.6 gives (0.6 -
// 0.2) / 0.8 = 0.5. Output thus starts from 0 at the zone's edge, without a jump, and still
// reaches 1.
TEST_F(InputStateTest, PadAxisDeadZoneIsRescaled) {
    const struct {
        float stick, expected;
    } cases[] = {{0.1f, 0.0f}, {-0.19f, 0.0f}, {0.6f, 0.5f}, {-1.0f, -1.0f}, {1.0f, 1.0f}};
    for (const auto& c : cases) {
        state.PadAxisEvent(PadAxis::LeftX, c.stick);
        Frame();
        EXPECT_NEAR(state.Axis("Horizontal"), c.expected, 1e-5f) << "stick " << c.stick;
    }
}

// The player's steering tuning: the pad's own dead zone replaced and the stick scaled, the keys'
// ramp sped up; it outlives a new map (as after a rebinding).
TEST_F(InputStateTest, AxisTuningScalesThePadAndTheKeysRamp) {
    // The tuning is set before the new map on purpose, to show that SetMap keeps it. With dead
    // zone 0.5 and sensitivity 2, a stick at 0.6 gives (0.6 - 0.5) / 0.5 × 2 = 0.4, and 0.9 gives
    // 1.6, which is cut to 1.
    AxisTuning tuning;
    tuning.padSensitivity = 2.0f;
    tuning.padDeadZone = 0.5f;
    tuning.keySensitivity = 2.0f;
    state.SetAxisTuning("Horizontal", tuning);
    state.SetMap(TestMap());
    const struct {
        float stick, expected;
    } cases[] = {{0.4f, 0.0f}, {0.6f, 0.4f}, {-0.7f, -0.8f}, {0.9f, 1.0f}};
    for (const auto& c : cases) {
        state.PadAxisEvent(PadAxis::LeftX, c.stick);
        Frame();
        EXPECT_NEAR(state.Axis("Horizontal"), c.expected, 1e-5f) << "stick " << c.stick;
    }
    // The stick goes back to rest first; otherwise its value of 1 would hide the key's smaller
    // 0.6.
    state.PadAxisEvent(PadAxis::LeftX, 0.0f);
    state.KeyEvent(KeyCode::D, true);
    Frame(0.1f);
    EXPECT_NEAR(state.Axis("Horizontal"), 0.6f, 1e-5f);  // 3 × 2 units per second
    EXPECT_NEAR(state.Axis("Throttle"), 0.0f, 1e-5f);    // other axes keep their own
}

// The first move only sets the starting position. The next covers 30 pixels and reads 3, a scale
// of 0.1; a frame without movement reads 0 because the axis holds no value over.
TEST_F(InputStateTest, MouseAxisIsTheFrameMovementScaled) {
    state.MouseMoved({100, 50});
    Frame();
    state.MouseMoved({130, 50});
    Frame();
    EXPECT_FLOAT_EQ(state.Axis("Mouse X"), 3.0f);
    Frame();
    EXPECT_FLOAT_EQ(state.Axis("Mouse X"), 0.0f);
}

TEST_F(InputStateTest, PhysicsLatchSeesEachEdgeOnce) {
    // Physics steps run before the frame's refresh. Frame 1: the press, no step. Frame 2: two steps.
    state.KeyEvent(KeyCode::M, true);
    Frame();
    EXPECT_TRUE(state.ButtonDown("Mute", false));
    Frame();  // a frame without a physics step: the frame view has lost the edge, the latch has not
    EXPECT_FALSE(state.ButtonDown("Mute", false));
    int seen = 0;
    for (int step = 0; step < 2; ++step) {
        if (state.ButtonDown("Mute", true)) ++seen;
        if (state.KeyDown(KeyCode::M, true)) ++seen;
        // Clears the latched edges, so the second step of the loop finds neither the button nor
        // the key.
        state.EndPhysicsStep();
    }
    EXPECT_EQ(seen, 2) << "the button and the key, each in the first step only";
    // Another refresh with the key still held must not latch the old press again.
    Frame();
    EXPECT_FALSE(state.ButtonDown("Mute", true));
}

// Three reads through both axis and button queries share a single warning, so a misspelt name
// polled in every frame does not flood the log.
TEST_F(InputStateTest, UnknownNameWarnsOnceAndReadsNothing) {
    Log::Capture log;
    EXPECT_EQ(state.Axis("Nitro"), 0.0f);
    EXPECT_FALSE(state.ButtonDown("Nitro", false));
    EXPECT_FALSE(state.Button("Nitro"));
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, "\"Nitro\""), 1);
}

TEST_F(InputStateTest, OverridesReplaceTheDevices) {
    state.SetAxisOverride("Throttle", 2.0f);
    state.SetButtonOverride("Mute", true);
    Frame();
    EXPECT_FLOAT_EQ(state.Axis("Throttle"), 1.0f) << "clamped";
    EXPECT_FLOAT_EQ(state.AxisRaw("Throttle"), 1.0f);
    EXPECT_TRUE(state.ButtonDown("Mute", false));
    // Passing no value hands control back to the devices. Nothing is held there, so the button's
    // change from overridden to released counts as a normal up edge.
    state.SetAxisOverride("Throttle", std::nullopt);
    state.SetButtonOverride("Mute", std::nullopt);
    Frame();
    EXPECT_FLOAT_EQ(state.Axis("Throttle"), 0.0f);
    EXPECT_TRUE(state.ButtonUp("Mute", false));
}

// A state left alone for a while (nothing held, every axis at rest) must still see what comes
// later: overrides, retuning, events, and a press latched for the next physics step.
TEST_F(InputStateTest, StateAtRestStillSeesLaterChanges) {
    // Three idle refreshes let the state settle, so that each change below arrives when nothing is
    // moving.
    auto rest = [this] {
        for (int frame = 0; frame < 3; ++frame) Frame();
    };
    rest();
    state.SetAxisOverride("Throttle", 0.5f);
    state.SetButtonOverride("Mute", true);
    Frame();
    EXPECT_FLOAT_EQ(state.Axis("Throttle"), 0.5f);
    EXPECT_TRUE(state.ButtonDown("Mute", false));
    state.SetAxisOverride("Throttle", std::nullopt);
    state.SetButtonOverride("Mute", std::nullopt);
    rest();
    EXPECT_FLOAT_EQ(state.Axis("Throttle"), 0.0f);
    EXPECT_FALSE(state.Button("Mute"));

    // The trigger is held still while the tuning changes. Its 0.5 times the new sensitivity of 4
    // goes past 1 and is cut to 1, although no new axis event arrives.
    state.PadAxisEvent(PadAxis::RightTrigger, 0.5f);
    rest();
    state.SetAxisTuning(
        "Throttle", AxisTuning{.keySensitivity = 1.0f, .padSensitivity = 4.0f, .padDeadZone = std::nullopt});
    Frame();
    EXPECT_FLOAT_EQ(state.Axis("Throttle"), 1.0f) << "the new tuning applies without a new event";
    // Back to zero, so that the falling values checked below come from the key alone.
    state.PadAxisEvent(PadAxis::RightTrigger, 0.0f);
    rest();

    state.KeyEvent(KeyCode::W, true);
    Frame();
    EXPECT_TRUE(state.KeyDown(KeyCode::W, true));
    // Ends the step that saw the press, leaving the latch empty before the release is tested.
    state.EndPhysicsStep();
    Frame();
    Frame();
    state.KeyEvent(KeyCode::W, false);
    std::vector<float> falling;
    for (int frame = 0; frame < 4; ++frame) {
        Frame();
        falling.push_back(state.Axis("Throttle"));
    }
    // Only the two ends are checked: the first value must still be above zero, which shows a
    // gradual fall and not a drop.
    EXPECT_GT(falling[0], 0.0f);
    EXPECT_FLOAT_EQ(falling[3], 0.0f) << "gravity brings the axis back after the release";

    state.MouseMoved({10.0f, 0.0f});
    Frame();
    state.MouseMoved({30.0f, 0.0f});
    Frame();
    EXPECT_FLOAT_EQ(state.Axis("Mouse X"), 2.0f);
    Frame();
    EXPECT_FLOAT_EQ(state.Axis("Mouse X"), 0.0f) << "no movement since the last frame";
}

// Backspace and Return enter the text as \b and \n at the point where they were pressed, between
// the typed characters. The string covers one frame and is empty after the next refresh.
TEST_F(InputStateTest, TextOfTheFrameWithEditingKeys) {
    state.TextTyped("Bo");
    state.KeyEvent(KeyCode::Backspace, true);
    state.TextTyped("b");
    state.KeyEvent(KeyCode::Return, true);
    Frame();
    EXPECT_EQ(state.InputString(), "Bo\bb\n");
    Frame();
    EXPECT_EQ(state.InputString(), "");
}

// The releases show up as up edges at the next refresh, so code waiting for a key or button to
// come up is not left hanging.
TEST_F(InputStateTest, FocusLossReleasesEverything) {
    state.KeyEvent(KeyCode::W, true);
    state.MouseButtonEvent(1, true);
    Frame();
    state.ReleaseAll();
    Frame();
    EXPECT_FALSE(state.Key(KeyCode::W));
    EXPECT_TRUE(state.KeyUp(KeyCode::W, false));
    EXPECT_TRUE(state.MouseButtonUp(1, false));
}

// ---- Touches.

std::string Phases(const std::vector<Touch>& touches) {
    // Joins the touches as "id:phase" in list order, so a comparison checks the order as well as
    // the ids and phases.
    std::string text;
    for (const Touch& t : touches) {
        text += (text.empty() ? "" : " ") + std::to_string(t.fingerId) + ":" +
                std::string(TouchPhaseName(t.phase));
    }
    return text;
}

// Device finger 77 is reported as id 0. Frames without an event read Stationary, and Ended lasts
// one frame before the touch leaves the list.
TEST_F(InputStateTest, FingerGoesThroughItsPhases) {
    std::vector<std::string> seen;
    std::vector<Vector2> deltas;
    for (int frame = 0; frame < 6; ++frame) {
        if (frame == 0) state.FingerDown(77, {100, 200});
        if (frame == 2) state.FingerMoved(77, {110, 190});
        if (frame == 4) state.FingerUp(77, {110, 190});
        Frame();
        seen.push_back(Phases(state.Touches()));
        // The last frame has no touches, so the first element may be read only after the check for
        // an empty list.
        deltas.push_back(state.Touches().empty() ? Vector2() : state.Touches()[0].deltaPosition);
    }
    const std::vector<std::string> expected = {"0:Began",      "0:Stationary", "0:Moved",
                                               "0:Stationary", "0:Ended",      ""};
    EXPECT_EQ(seen, expected);
    // From (100, 200) to (110, 190).
    EXPECT_EQ(deltas[2], Vector2(10, -10));
    EXPECT_EQ(state.Touches().size(), 0u);
}

// Began is always shown for a frame, so the lift waits for the next one. The move in between gives
// no Moved phase of its own, but the final position is the moved one.
TEST_F(InputStateTest, TapWithinOneFrameIsBeganThenEnded) {
    state.FingerDown(5, {10, 10});
    state.FingerMoved(5, {12, 10});
    state.FingerUp(5, {12, 10});
    Frame();
    EXPECT_EQ(Phases(state.Touches()), "0:Began");
    Frame();
    EXPECT_EQ(Phases(state.Touches()), "0:Ended");
    EXPECT_EQ(state.Touches()[0].position, Vector2(12, 10));
}

TEST_F(InputStateTest, FingerIdsAreTheLowestFreeWithMultiTouch) {
    state.SetMultiTouch(true);
    state.FingerDown(900, {1, 1});
    state.FingerDown(901, {2, 2});
    Frame();
    EXPECT_EQ(Phases(state.Touches()), "0:Began 1:Began");
    state.FingerUp(900, {1, 1});
    // This refresh reports the lifted finger as ended; its id 0 is then free for finger 902, while
    // 901 keeps id 1 and its earlier place in the list.
    Frame();
    state.FingerDown(902, {3, 3});
    Frame();
    EXPECT_EQ(Phases(state.Touches()), "1:Stationary 0:Began") << "device order, the freed id reused";
}

TEST_F(InputStateTest, WithoutMultiTouchOnlyTheFirstFingerIsSeen) {
    state.FingerDown(1, {1, 1});
    state.FingerDown(2, {2, 2});
    Frame();
    EXPECT_EQ(Phases(state.Touches()), "0:Began");
    state.FingerUp(1, {1, 1});
    // The first refresh shows the first finger ending, the second shows the list after it has
    // gone. Finger 2 is still down but does not move up into its place.
    Frame();
    Frame();
    EXPECT_EQ(Phases(state.Touches()), "") << "the second finger stays unseen until it lifts";
}

// The press carries no position, so the finger starts where the mouse last moved to. The phases
// are those of a real finger.
TEST_F(InputStateTest, LeftMouseButtonIsFingerZero) {
    state.MouseMoved({300, 400});
    state.MouseButtonEvent(0, true);
    Frame();
    ASSERT_EQ(Phases(state.Touches()), "0:Began");
    EXPECT_EQ(state.Touches()[0].position, Vector2(300, 400));
    state.MouseMoved({320, 400});
    Frame();
    EXPECT_EQ(Phases(state.Touches()), "0:Moved");
    EXPECT_EQ(state.Touches()[0].deltaPosition, Vector2(20, 0));
    Frame();
    EXPECT_EQ(Phases(state.Touches()), "0:Stationary");
    state.MouseButtonEvent(0, false);
    Frame();
    EXPECT_EQ(Phases(state.Touches()), "0:Ended");
    state.MouseButtonEvent(1, true);
    Frame();
    EXPECT_EQ(Phases(state.Touches()), "") << "only the left button is a finger";
}

TEST_F(InputStateTest, RealTouchesTakeOverFromTheMouse) {
    state.MouseButtonEvent(0, true);
    Frame();
    state.FingerDown(42, {50, 60});
    Frame();
    // The mouse finger still occupies id 0 in the frame that cancels it, so the real finger gets
    // 1, and it keeps that id afterwards.
    EXPECT_EQ(Phases(state.Touches()), "0:Canceled 1:Began");
    state.MouseButtonEvent(0, false);
    state.MouseButtonEvent(0, true);  // pressed again while a real finger rests: no mouse finger
    Frame();
    Frame();
    EXPECT_EQ(Phases(state.Touches()), "1:Stationary");
}

// ---- Tilt.

TEST_F(InputStateTest, TiltKeysRampAndSpringBack) {
    Frame();
    EXPECT_EQ(state.Acceleration(), Vector3(0, 0, -1)) << "lying face up";
    state.KeyEvent(KeyCode::Keypad6, true);
    // Holding the key for 5 × 0.05 = 0.25 s tilts to 0.5. The z part shrinks to -sqrt(1 - 0.25),
    // which keeps the vector's length at 1 g.
    for (int i = 0; i < 5; ++i) Frame(0.05f);
    const Vector3 tilted = state.Acceleration();
    EXPECT_NEAR(tilted.y, 0.5f, 1e-5f);
    EXPECT_NEAR(tilted.z, -std::sqrt(0.75f), 1e-5f);
    state.KeyEvent(KeyCode::Keypad6, false);
    // The return is faster than the tilt: 0.1 s takes off 0.4, from 0.5 to 0.1.
    Frame(0.1f);
    EXPECT_NEAR(state.Acceleration().y, 0.1f, 1e-5f);
    state.KeyEvent(KeyCode::Comma, true);
    // Two seconds is far longer than the tilt needs, so the value shows the limit and not a point
    // on the ramp.
    for (int i = 0; i < 20; ++i) Frame(0.1f);
    EXPECT_NEAR(state.Acceleration().y, -1.0f, 1e-5f) << "a full 1 g at most";
}

TEST_F(InputStateTest, TiltOverrideBeatsTheSensorWhichBeatsTheKeys) {
    state.KeyEvent(KeyCode::Keypad8, true);
    state.SensorAcceleration({0.2f, 0.3f, -0.9f});
    Frame();
    EXPECT_EQ(state.Acceleration(), Vector3(0.2f, 0.3f, -0.9f));
    state.SetTilt(Vector3(0, 0.5f, 0));
    // Read without a refresh in between: the override takes effect at once.
    EXPECT_EQ(state.Acceleration(), Vector3(0, 0.5f, 0));
    state.SetTilt(std::nullopt);
    // Both stronger sources are removed before the check, since either would hide the key, which
    // has been held since the start.
    state.SensorLost();
    Frame();
    EXPECT_GT(state.Acceleration().x, 0.0f) << "back to the tilt keys";
}

}  // namespace
}  // namespace vtr::test
