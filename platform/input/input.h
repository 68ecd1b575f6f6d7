#pragma once
// What game code reads of the player's input, sampled once per frame before the frame steps (see
// input_state.h for edges, touches and tilt). Positions are pixels with the origin at the
// bottom-left of the screen.
//
// Edges read inside a physics step (Time::InPhysicsStep()) come from the physics latch: a button
// that went down is seen by the frame steps of its frame and by exactly one physics step, the first
// that runs after the press.

#include <string>
#include <string_view>
#include <vector>

#include "platform/input/key_code.h"
#include "platform/input/touch.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

namespace vtr {

class Input {
public:
    static bool GetKey(KeyCode key);      // held
    static bool GetKeyDown(KeyCode key);  // went down this frame
    static bool GetKeyUp(KeyCode key);    // went up this frame

    static Vector2 MousePosition();
    static bool GetMouseButton(int button);  // 0 left, 1 right, 2 middle
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    static const std::vector<Touch>& Touches();  // in the order the fingers touched down
    static int TouchCount();
    static void SetMultiTouch(bool enabled);  // off by default: only the first finger is seen
    static bool MultiTouch();

    // The text typed this frame (UTF-8), with '\b' for Backspace and '\n' for Return.
    static const std::string& InputString();
    // In g, in the device's natural axes; (0, 0, −1) lying face up.
    static Vector3 Acceleration();

    // Named axes and buttons of the input map (resources/project.json, "input"). Axes read −1..1
    // ("Mouse X"/"Mouse Y" read the frame's mouse movement, scaled, and are not clamped).
    static float GetAxis(std::string_view name);     // with the keys' sensitivity and gravity ramps
    static float GetAxisRaw(std::string_view name);  // no ramps: −1, 0, 1 from keys, pad values as they are
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
};

}  // namespace vtr
