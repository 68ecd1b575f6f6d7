/*
 * Turns input calls into JSON objects stamped with the current frame and appends them to a list,
 * which ScriptText prints. Beside the list it tracks which keys, buttons and fingers are down in
 * the recording, so ReleaseAll can write the matching releases. The finger methods go through
 * Touch, which swaps the device's finger id for a small script number.
 */
#include "platform/input/input_recorder.h"

#include <utility>

#include "platform/io/json.h"

namespace vtr {

using nlohmann::json;

void InputRecorder::Add(json action) {
    action["frame"] = frame_;
    events_.push_back(std::move(action));
}

// A key without a name is left out, held flag included, since the script refers to keys by name.
// The flag index is not checked here: InputState::KeyEvent has already turned away codes from
// KeyCode::Count up.
void InputRecorder::Key(KeyCode key, bool down) {
    const std::string_view name = KeyCodeName(key);
    if (name.empty()) return;
    Add({{"key", name}, {"down", down}});
    keysHeld_[static_cast<size_t>(key)] = down;
}

void InputRecorder::MouseMoved(Vector2 position) {
    Add({{"mouse", {{"x", position.x}, {"y", position.y}}}});
}

void InputRecorder::MouseButton(int button, bool down) {
    Add({{"mouse", {{"button", button}, {"down", down}}}});
    // The event is written whatever the number, but only buttons 0 to 2 have a held flag.
    if (button >= 0 && static_cast<size_t>(button) < mouseHeld_.size())
        mouseHeld_[static_cast<size_t>(button)] = down;
}

// The lowest free number is reused: with device fingers 71 and 90 down as 0 and 1, lifting 71
// frees 0, and the next finger to touch becomes 0.
int64_t InputRecorder::ScriptFinger(int64_t deviceFinger, bool touches) {
    for (size_t i = 0; i < fingers_.size(); ++i) {
        if (fingers_[i] == deviceFinger) return static_cast<int64_t>(i);
    }
    if (!touches) return -1;
    for (size_t i = 0; i < fingers_.size(); ++i) {
        if (!fingers_[i]) {
            fingers_[i] = deviceFinger;
            return static_cast<int64_t>(i);
        }
    }
    fingers_.emplace_back(deviceFinger);
    return static_cast<int64_t>(fingers_.size() - 1);
}

void InputRecorder::Touch(int64_t deviceFinger, const char* phase, std::optional<Vector2> position) {
    const bool began = std::string_view(phase) == "Began";
    const int64_t id = ScriptFinger(deviceFinger, began);
    if (id < 0) return;  // a finger that went down before the recording
    json touch = {{"id", id}, {"phase", phase}};
    if (position) {
        touch["x"] = position->x;
        touch["y"] = position->y;
    }
    Add({{"touch", std::move(touch)}});
    // Once the number is freed, later events of this device finger are dropped until it begins
    // again.
    const std::string_view ended(phase);
    if (ended == "Ended" || ended == "Canceled") fingers_[static_cast<size_t>(id)].reset();
}

void InputRecorder::FingerDown(int64_t deviceFinger, Vector2 position) {
    Touch(deviceFinger, "Began", position);
}

void InputRecorder::FingerMoved(int64_t deviceFinger, Vector2 position) {
    Touch(deviceFinger, "Moved", position);
}

void InputRecorder::FingerUp(int64_t deviceFinger, Vector2 position) {
    Touch(deviceFinger, "Ended", position);
}

void InputRecorder::FingerCanceled(int64_t deviceFinger) {
    Touch(deviceFinger, "Canceled", std::nullopt);
}

void InputRecorder::Text(std::string_view utf8) {
    if (!utf8.empty()) Add({{"text", utf8}});
}

void InputRecorder::PadButtonEvent(PadButton button, bool down) {
    Add({{"pad", {{"button", PadButtonName(button)}, {"down", down}}}});
    padHeld_[static_cast<size_t>(button)] = down;
}

void InputRecorder::PadAxisEvent(PadAxis axis, float value) {
    Add({{"pad", {{"axis", PadAxisName(axis)}, {"value", value}}}});
}

void InputRecorder::Tilt(std::optional<Vector3> acceleration) {
    Add({{"tilt", acceleration ? json::array({acceleration->x, acceleration->y, acceleration->z}) : json()}});
}

void InputRecorder::Axis(std::string_view name, std::optional<float> value) {
    Add({{"axis", {{"name", name}, {"value", value ? json(*value) : json()}}}});
}

void InputRecorder::Button(std::string_view name, std::optional<bool> held) {
    Add({{"button", {{"name", name}, {"down", held ? json(*held) : json()}}}});
}

// The releases go through the ordinary methods, which write the event and clear the held flag, so
// a second call adds nothing. Canceling inside the finger loop works because Touch finds the
// finger already listed and resets its entry without growing fingers_.
void InputRecorder::ReleaseAll() {
    for (size_t i = 0; i < keysHeld_.size(); ++i) {
        if (keysHeld_[i]) Key(static_cast<KeyCode>(i), false);
    }
    for (size_t i = 0; i < padHeld_.size(); ++i) {
        if (padHeld_[i]) PadButtonEvent(static_cast<PadButton>(i), false);
    }
    for (size_t i = 0; i < mouseHeld_.size(); ++i) {
        if (mouseHeld_[i]) MouseButton(static_cast<int>(i), false);
    }
    for (const std::optional<int64_t>& finger : fingers_) {
        if (finger) FingerCanceled(*finger);
    }
}

std::string InputRecorder::ScriptText() const {
    std::string text = "{\"events\": [";
    for (size_t i = 0; i < events_.size(); ++i) {
        text += i == 0 ? "\n  " : ",\n  ";
        text += DumpJson(events_[i]);
    }
    return text + "\n]}\n";
}

}  // namespace vtr
