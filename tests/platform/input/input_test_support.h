#pragma once
// A small input map with round numbers for the state tests, and a fresh state per test.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/input/input_map.h"
#include "platform/input/input_state.h"

namespace vtr::test {

// Throttle: W or UpArrow, sensitivity 3 and gravity 3 (a third of a second to full and back);
// also the right trigger. Brake: S; and the left trigger inverted (reads negative). Horizontal:
// A/D with snap, the left stick past a dead zone of 0.2. Handbrake: Space or pad A, no ramp.
// Mouse X: the mouse's x movement × 0.1.
inline InputMap TestMap() {
    const auto json = nlohmann::json::parse(R"({"axes": [
        {"name": "Throttle", "positive": ["W", "UpArrow"], "sensitivity": 3, "gravity": 3},
        {"name": "Throttle", "padAxis": "RightTrigger"},
        {"name": "Brake", "positive": ["S"]},
        {"name": "Brake", "padAxis": "LeftTrigger", "invert": true},
        {"name": "Horizontal", "negative": ["A"], "positive": ["D"], "snap": true},
        {"name": "Horizontal", "padAxis": "LeftX", "deadZone": 0.2},
        {"name": "Handbrake", "positive": ["Space", "PadA"], "sensitivity": 0, "gravity": 0},
        {"name": "Mute", "positive": ["M"]},
        {"name": "Mouse X", "mouse": "X", "sensitivity": 0.1}
    ]})");
    std::string error;
    auto map = InputMap::FromJson(json, error);
    EXPECT_TRUE(map) << error;
    return map ? *map : InputMap{};
}

class InputStateTest : public ::testing::Test {
protected:
    void SetUp() override { state.SetMap(TestMap()); }
    // One frame of SECONDS.
    void Frame(float seconds = 0.1f) { state.Refresh(seconds); }

    InputState state;
};

}  // namespace vtr::test
