/*
 * Plays JSON input scripts into an InputState and checks what can be read from it frame by frame.
 * Parse turns the text into a script, and Run then feeds the script, advances the state and hands
 * over to the test's own checks, in that order for each frame. Events are placed by frame number
 * or by time in seconds. Text with a fault, or a file that can't be read, gives no script but an
 * error that helps to find the place.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/input/input_script.h"
#include "tests/platform/input/input_test_support.h"

namespace vtr::test {
namespace {

class InputScriptTest : public InputStateTest {
protected:
    // A failed parse is recorded without ending the test, since ASSERT can't be used in a function
    // that returns a value. The test then goes on with an empty script.
    InputScript Parse(std::string_view text) {
        std::string error;
        auto script = InputScript::Parse(text, "test.json", error);
        EXPECT_TRUE(script) << error;
        return script ? std::move(*script) : InputScript();
    }
    // Runs the script one frame of 0.1 s at a time, as the input module does.
    void Run(InputScript& script, int frames, const std::function<void(int)>& afterRefresh) {
        double seconds = 0.0;
        for (int frame = 0; frame < frames; ++frame) {
            // Feed comes before Frame so that an event takes effect in the frame it names; the
            // other way round, every press would show one frame late. The seconds passed are the
            // time at which the frame starts, so the first frame gets 0.
            script.Feed(state, frame, seconds);
            Frame(0.1f);
            seconds += 0.1;
            afterRefresh(frame);
        }
    }
};

TEST_F(InputScriptTest, KeyTimelineAndAxisRamp) {
    auto script = Parse(R"({"events": [
        {"frame": 1, "key": "W", "down": true},
        {"frame": 4, "key": "W", "down": false}
    ]})");
    std::vector<std::string> keys;
    std::vector<float> throttle;
    Run(script, 7, [&](int) {
        // The edges are asked for before the held state, so a frame with a press reads "down" and
        // not just "held".
        keys.push_back(std::string(state.KeyDown(KeyCode::W, false) ? "down"
                                   : state.KeyUp(KeyCode::W, false) ? "up"
                                   : state.Key(KeyCode::W)          ? "held"
                                                                    : "-"));
        throttle.push_back(state.Axis("Throttle"));
    });
    EXPECT_EQ(keys, (std::vector<std::string>{"-", "down", "held", "held", "up", "-", "-"}));
    // The axis moves by 0.3 in each frame of 0.1 s. Held in frames 1 to 3 it climbs to 0.9, and
    // from the release in frame 4 it falls by the same step through 0.6 and 0.3 to 0.
    const std::vector<float> expected = {0.0f, 0.3f, 0.6f, 0.9f, 0.6f, 0.3f, 0.0f};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(throttle[i], expected[i], 1e-5f) << "frame " << i;
    EXPECT_TRUE(script.Finished());
}

TEST_F(InputScriptTest, TimedTouchesAndTheOtherActions) {
    // The events are not listed in the order they fall due, and frames and times are mixed. The
    // move at 0.25 s belongs to frame 3, which starts at about 0.3 s, one frame before the touch
    // ends.
    auto script = Parse(R"({"events": [
        {"time": 0.15, "touch": {"id": 3, "phase": "Began", "x": 100, "y": 200}},
        {"time": 0.25, "touch": {"id": 3, "phase": "Moved", "x": 110, "y": 200}},
        {"frame": 4, "touch": {"id": 3, "phase": "Ended", "x": 110, "y": 200}},
        {"frame": 1, "tilt": [0, 0.5, -0.87]},
        {"frame": 1, "axis": {"name": "Horizontal", "value": -0.25}},
        {"frame": 1, "pad": {"button": "A", "down": true}},
        {"frame": 1, "text": "Bob"},
        {"frame": 2, "mouse": {"x": 10, "y": 20}},
        {"frame": 2, "button": {"name": "Mute", "down": true}},
        {"frame": 3, "axis": {"name": "Horizontal", "value": null}}
    ]})");
    std::vector<std::string> phases;
    Run(script, 6, [&](int frame) {
        // The script has a single touch, with id 3, so the first entry is enough; "-" marks a
        // frame without one.
        phases.push_back(state.Touches().empty() ? "-"
                                                 : std::string(TouchPhaseName(state.Touches()[0].phase)));
        if (frame == 1) {
            EXPECT_EQ(state.Acceleration(), Vector3(0, 0.5f, -0.87f));
            EXPECT_FLOAT_EQ(state.Axis("Horizontal"), -0.25f);
            // This is the check for pad button A: no other event in the script drives "Handbrake".
            EXPECT_FLOAT_EQ(state.Axis("Handbrake"), 1.0f);
            EXPECT_EQ(state.InputString(), "Bob");
        }
        if (frame == 2) {
            EXPECT_EQ(state.MousePosition(), Vector2(10, 20));
            EXPECT_TRUE(state.ButtonDown("Mute", false));
        }
        if (frame == 3) {
            // The null value ends the scripted -0.25, and with nothing else driving the axis it
            // reads 0 again.
            EXPECT_FLOAT_EQ(state.Axis("Horizontal"), 0.0f);
            // The touch went from x 100 to x 110 with y unchanged, hence (10, 0).
            EXPECT_EQ(state.Touches()[0].deltaPosition, Vector2(10, 0));
        }
    });
    // The touch begins in the first frame starting at or after 0.15 s (frame 2 starts at 0.2 s).
    EXPECT_EQ(phases, (std::vector<std::string>{"-", "-", "Began", "Moved", "Ended", "-"}));
}

TEST_F(InputScriptTest, FaultsNameTheFileAndTheJsonPath) {
    // The first text is not valid JSON, so its fault can only be placed by line. The others do
    // parse and are placed by their path, down to the field where one is to blame.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {R"({"events": [)", "Input script \"test.json\": line 1"},
        {R"({"event": []})", "Input script \"test.json\": /event: unknown field"},
        {R"({"events": [{"key": "W", "down": true}]})", "/events/0: either \"frame\" or \"time\" is needed"},
        {R"({"events": [{"frame": -1, "key": "W", "down": true}]})",
         "/events/0/frame: a frame number of 0 or more"},
        {R"({"events": [{"frame": 1, "key": "UpArow", "down": true}]})",
         "/events/0/key: \"UpArow\" is not a key name"},
        {R"({"events": [{"frame": 1, "key": "W"}]})", "/events/0: \"down\" is missing"},
        {R"({"events": [{"frame": 1, "key": "W", "down": true, "tilt": [0, 0, 1]}]})",
         "/events/0: one action per event"},
        {R"({"events": [{"frame": 1}]})", "/events/0: no action"},
        {R"({"events": [{"frame": 1, "touch": {"id": 0, "phase": "Lifted", "x": 1, "y": 1}}]})",
         "/events/0/touch/phase: \"Lifted\" is not Began"},
        {R"({"events": [{"frame": 1, "touch": {"id": 0, "phase": "Began", "x": 1}}]})",
         "/events/0/touch: \"y\" is missing"},
        {R"({"events": [{"frame": 1, "tilt": [0, 1]}]})",
         "/events/0/tilt: [x, y, z] in g or null is expected"},
        {R"({"events": [{"frame": 1, "mouse": {"button": 3, "down": true}}]})",
         "/events/0/mouse/button: 0 (left)"},
        {R"({"events": [{"frame": 1, "pad": {"axis": "LeftZ", "value": 1}}]})",
         "/events/0/pad/axis: \"LeftZ\" is not a pad axis name"},
        {R"({"events": [{"frame": 1, "axis": {"name": "Throttle"}}]})",
         "/events/0/axis: \"value\" is missing"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::Parse(c.text, "test.json", error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " gave: " << error;
    }
}

TEST_F(InputScriptTest, MissingFileIsNamed) {
    std::string error;
    // Without a file there is nothing to parse and so no JSON path; the error opens with the
    // script's name in the same form as a parsing fault.
    EXPECT_FALSE(InputScript::Load("/nonexistent/script.json", error));
    EXPECT_NE(error.find("Input script \"/nonexistent/script.json\""), std::string::npos) << error;
}

}  // namespace
}  // namespace vtr::test
