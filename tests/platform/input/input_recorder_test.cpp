// The input recorder fed through the input state: fingers of any device number become the script's
// own numbers, reused once lifted; and the recorded text loads back as the same events.

#include "platform/input/input_recorder.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/input/input_script.h"
#include "platform/input/input_state.h"

namespace vtr {
namespace {

// Device numbers 9001 and -5 become 0 and 1. Finger 9001 lifts in frame 1, so 77 gets number 0 in
// frame 2 while -5 still holds 1.
TEST(InputRecorder, WritesAScriptThatLoadsBackWithTheScriptsOwnFingerNumbers) {
    InputState state;
    InputRecorder recorder;
    state.SetRecorder(&recorder);
    state.KeyEvent(KeyCode::UpArrow, true);
    state.FingerDown(9001, {10.0f, 20.0f});
    // The input state is never refreshed here: events are recorded as they arrive, and only this
    // call moves later ones to the next frame number.
    recorder.NextFrame();
    state.FingerDown(-5, {30.0f, 40.0f});
    state.FingerUp(9001, {11.0f, 21.0f});
    recorder.NextFrame();
    state.FingerDown(77, {50.0f, 60.0f});  // takes the lifted finger's number
    state.FingerCanceled(-5);
    state.PadAxisEvent(PadAxis::LeftX, -0.25f);
    state.SetTilt(std::nullopt);
    // Detaching comes before the key's release, which therefore must not appear: the count below
    // is eight events, not nine.
    state.SetRecorder(nullptr);
    state.KeyEvent(KeyCode::UpArrow, false);  // after the recording

    const std::string text = recorder.ScriptText();
    std::string error;
    const std::optional<InputScript> script = InputScript::Parse(text, "recording", error);
    ASSERT_TRUE(script) << error << "\n" << text;
    EXPECT_EQ(script->EventCount(), 8u) << text;
    // The lines are matched as exact text, so the order of the JSON keys and the number format
    // matter. A canceled touch carries no position, and a cleared tilt is written as null.
    for (const char* expected : {
             R"({"down":true,"frame":0,"key":"UpArrow"})",
             R"({"frame":0,"touch":{"id":0,"phase":"Began","x":10.0,"y":20.0}})",
             R"({"frame":1,"touch":{"id":1,"phase":"Began","x":30.0,"y":40.0}})",
             R"({"frame":1,"touch":{"id":0,"phase":"Ended","x":11.0,"y":21.0}})",
             R"({"frame":2,"touch":{"id":0,"phase":"Began","x":50.0,"y":60.0}})",
             R"({"frame":2,"touch":{"id":1,"phase":"Canceled"}})",
             R"({"frame":2,"pad":{"axis":"LeftX","value":-0.25}})",
             R"({"frame":2,"tilt":null})",
         }) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
    }
}

// Without these releases a replay would keep the keys, buttons and fingers down after the point
// where the player's focus was lost.
TEST(InputRecorder, LosingTheFocusLetsGoOfWhatTheRecordingHolds) {
    InputState state;
    InputRecorder recorder;
    state.SetRecorder(&recorder);
    state.KeyEvent(KeyCode::UpArrow, true);
    state.KeyEvent(KeyCode::A, true);
    state.KeyEvent(KeyCode::A, false);
    state.PadButtonEvent(PadButton::A, true);
    state.MouseButtonEvent(0, true);
    state.FingerDown(42, {1.0f, 2.0f});
    recorder.NextFrame();
    // The recorder must still be attached here, since the releases reach it as ordinary events,
    // and they belong to frame 1 because NextFrame ran first.
    state.ReleaseAll();
    state.SetRecorder(nullptr);

    const std::string text = recorder.ScriptText();
    // The lines from the first one of frame 1 on.
    const std::string released = text.substr(text.rfind('\n', text.find("\"frame\":1")));
    // Finger 42 appears under its script number 0, and it is canceled, not ended.
    for (const char* expected : {
             R"({"down":false,"frame":1,"key":"UpArrow"})",
             R"({"frame":1,"pad":{"button":"A","down":false}})",
             R"({"frame":1,"mouse":{"button":0,"down":false}})",
             R"({"frame":1,"touch":{"id":0,"phase":"Canceled"}})",
         }) {
        EXPECT_NE(released.find(expected), std::string::npos) << expected << " in\n" << text;
    }
    // The search includes "key" because the pad button named A is rightly released in the same
    // frame.
    EXPECT_EQ(released.find("\"key\":\"A\""), std::string::npos) << "A was up already:\n" << text;
}

}  // namespace
}  // namespace vtr
