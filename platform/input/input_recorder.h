#pragma once
// Records what reaches the input state, frame by frame, as an input script (input_script.h) that
// --input-script replays: every key, mouse, finger, pad, tilt and typed-text event and every
// override, due in the frame it came in. Fingers get the script's own numbers, from 0, in the order
// they touch. The input state tells it each event (InputState::SetRecorder); the input module moves
// it on a frame at every input refresh and writes the script at the end of the run.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/input/key_code.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

namespace vtr {

class InputRecorder {
public:
    // The events from here on are due one frame later.
    void NextFrame() { ++frame_; }
    int64_t Frame() const { return frame_; }
    size_t EventCount() const { return events_.size(); }

    void Key(KeyCode key, bool down);
    void MouseMoved(Vector2 position);
    void MouseButton(int button, bool down);
    void FingerDown(int64_t deviceFinger, Vector2 position);
    void FingerMoved(int64_t deviceFinger, Vector2 position);
    void FingerUp(int64_t deviceFinger, Vector2 position);
    void FingerCanceled(int64_t deviceFinger);
    void Text(std::string_view utf8);
    void PadButtonEvent(PadButton button, bool down);
    void PadAxisEvent(PadAxis axis, float value);
    // Device tilt and script tilt both replay as a "tilt"; nullopt gives it back.
    void Tilt(std::optional<Vector3> acceleration);
    void Axis(std::string_view name, std::optional<float> value);
    void Button(std::string_view name, std::optional<bool> held);
    // The window lost the focus: what the recording holds goes up, its fingers are canceled.
    void ReleaseAll();

    // {"events": [...]} in the order they came, one event a line.
    std::string ScriptText() const;

private:
    void Add(nlohmann::json action);
    // The script's number of a finger; a new one for a finger not touching yet.
    int64_t ScriptFinger(int64_t deviceFinger, bool touches);
    void Touch(int64_t deviceFinger, const char* phase, std::optional<Vector2> position);

    int64_t frame_ = 0;
    std::vector<nlohmann::json> events_;
    std::vector<std::optional<int64_t>> fingers_;  // by script number: the device's finger touching
    // Held in the recording, by code: keys, pad buttons, mouse buttons.
    std::vector<bool> keysHeld_ = std::vector<bool>(static_cast<size_t>(KeyCode::Count));
    std::vector<bool> padHeld_ = std::vector<bool>(static_cast<size_t>(PadButton::Count));
    std::vector<bool> mouseHeld_ = std::vector<bool>(3);
};

}  // namespace vtr
