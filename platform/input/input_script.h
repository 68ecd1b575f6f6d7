#pragma once
// A timeline of input events fed in place of the devices (--input-script FILE), for end-to-end
// runs and tests. The file is JSON:
//
//   {"events": [
//     {"frame": 10, "key": "UpArrow", "down": true},
//     {"time": 2.5, "touch": {"id": 0, "phase": "Began", "x": 100, "y": 200}},
//     {"frame": 30, "tilt": [0, 0.5, -0.87]},
//     {"frame": 40, "mouse": {"x": 10, "y": 20, "button": 0, "down": true}},
//     {"frame": 50, "axis": {"name": "Throttle", "value": 1}},
//     {"frame": 60, "button": {"name": "Mute", "down": true}},
//     {"frame": 70, "pad": {"button": "A", "down": true}},
//     {"frame": 71, "pad": {"axis": "LeftX", "value": -0.5}},
//     {"frame": 80, "text": "Bob"}
//   ]}
//
// Each event has either "frame" (frames since the script started, the first frame being 0) or
// "time" (unscaled seconds since the script started: the first frame that begins at or after it),
// and one action. Events due in the same frame apply in file order, before that frame's input
// refresh, so the frame steps of that frame see them. Touch phases: Began, Moved, Stationary,
// Ended, Canceled; "id" is the script's own finger number. "tilt", an "axis" value and a "button"
// "down" of null give the control back to the devices. Positions are pixels from the bottom-left.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/key_code.h"
#include "platform/input/touch.h"
#include "platform/math/vector3.h"

namespace vtr {

class InputState;

class InputScript {
public:
    // The script in FILE, or nothing with ERROR naming the file and the JSON path of the fault.
    static std::optional<InputScript> Load(const std::filesystem::path& file, std::string& error);
    // The script in TEXT; SOURCE names it in errors.
    static std::optional<InputScript> Parse(std::string_view text, std::string_view source,
                                            std::string& error);

    // Feeds STATE every event due by FRAME (frames since the start) or by SECONDS (unscaled,
    // since the start) that was not fed yet.
    void Feed(InputState& state, int64_t frame, double seconds);
    bool Finished() const { return nextByFrame_ == byFrame_.size() && nextByTime_ == byTime_.size(); }
    size_t EventCount() const { return byFrame_.size() + byTime_.size(); }

    enum class Action : uint8_t { Key, Touch, Tilt, Mouse, Axis, Button, PadButton, PadAxis, Text };
    struct Event {
        size_t index = 0;  // place in the file
        int64_t frame = 0;
        double time = 0.0;
        Action action = Action::Key;
        uint8_t code = 0;  // KeyCode, PadButton, PadAxis, mouse button (0xFF: none)
        TouchPhase phase = TouchPhase::Began;
        int64_t finger = 0;
        bool hasPosition = false;
        bool hasValue = true;  // false: give the control back (tilt, axis, button)
        bool down = false;
        Vector3 value;     // position (x, y), tilt, axis value in x
        std::string text;  // name of an axis or button, typed text
    };

private:
    void Apply(const Event& event, InputState& state) const;

    std::vector<Event> byFrame_;  // sorted by frame, then file order
    std::vector<Event> byTime_;   // sorted by time, then file order
    size_t nextByFrame_ = 0;
    size_t nextByTime_ = 0;
};

}  // namespace vtr
