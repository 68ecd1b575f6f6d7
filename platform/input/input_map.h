#pragma once
// The input map: named axes and buttons bound to keys, game-pad buttons and axes, or the mouse.
// It comes from the "input" section of the project settings:
//
//   {"axes": [
//     {"name": "Throttle", "positive": ["UpArrow", "W"], "sensitivity": 3, "gravity": 3},
//     {"name": "Throttle", "padAxis": "RightTrigger"},
//     {"name": "Horizontal", "negative": ["LeftArrow", "A"], "positive": ["RightArrow", "D"], "snap": true},
//     {"name": "ShiftUp", "positive": ["E", "PadRightShoulder"]},
//     {"name": "Mouse X", "mouse": "X", "sensitivity": 0.1}
//   ]}
//
// Several entries may share a name: the axis reads the entry of largest magnitude and the button is
// held while any entry is. Fields of an entry:
//   name         required
//   positive     key names (KeyCode members) or "Pad" + a pad button name ("PadA"); push towards +1
//   negative     the same, towards −1
//   padAxis      a pad axis (PadAxis members); its value is used as it is, past the dead zone
//   mouse        "X" or "Y": the mouse movement of the frame in pixels × sensitivity (not clamped)
//   invert       flips the entry's value (false)
//   sensitivity  keys: units per second towards ±1; mouse: the pixel scale (3; 0 jumps at once)
//   gravity      keys: units per second back to 0 when released (3; 0 jumps at once)
//   deadZone     pad axis: magnitudes below it read 0, the rest is rescaled to 0..1 (0.1)
//   snap         keys: pressing the opposite way starts from 0 instead of ramping through it (false)
// Unknown fields and names are errors, so that a typing slip cannot silently unbind a control.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/input/key_code.h"

namespace vtr {

struct InputBinding {
    bool pad = false;  // a pad button, else a key
    uint8_t code = 0;  // KeyCode or PadButton
    bool operator==(const InputBinding&) const = default;
};

struct AxisSettings {
    std::string name;
    std::vector<InputBinding> positive;
    std::vector<InputBinding> negative;
    std::optional<PadAxis> padAxis;
    int mouseAxis = -1;  // 0 = X, 1 = Y, −1 = none
    bool invert = false;
    float sensitivity = 3.0f;
    float gravity = 3.0f;
    float deadZone = 0.1f;
    bool snap = false;
    bool operator==(const AxisSettings&) const = default;
};

// The player's tuning of one named axis, on top of its entries in the map: key entries ramp at
// their sensitivity × keySensitivity; pad axes read past padDeadZone (when set, instead of each
// entry's own) and are scaled by padSensitivity, then clamped to −1..1.
struct AxisTuning {
    float keySensitivity = 1.0f;
    float padSensitivity = 1.0f;
    std::optional<float> padDeadZone;
};

struct InputMap {
    std::vector<AxisSettings> axes;
    bool operator==(const InputMap&) const = default;

    // The map in SECTION, or nothing with ERROR naming the JSON path of the first fault
    // ("/axes/3/positive/1: \"UpArow\" is not a key or pad button name").
    static std::optional<InputMap> FromJson(const nlohmann::json& section, std::string& error);
};

}  // namespace vtr
