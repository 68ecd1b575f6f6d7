/*
 * Fills the GUI's pointer and editing keys for one frame from the input module. Any touch takes
 * precedence over the mouse, and only the first touch counts. Backspace and Return are only ever
 * set and typed text is only appended, so the frame must arrive with them cleared.
 */
#include "platform/gui/device_gui_input.h"

#include "platform/core/screen.h"
#include "platform/gui/gui_coordinates.h"
#include "platform/input/input.h"

namespace vtr {

void DeviceGuiInput::Read(GuiInputFrame& frame) {
    const float screenHeight = static_cast<float>(Screen::Height());
    const std::vector<Touch>& touches = Input::Touches();
    GuiPointer& pointer = frame.pointer;
    if (!touches.empty()) {
        // On a desktop the left mouse button is a finger too; both describe the same press.
        const Touch& first = touches.front();
        pointer.present = true;
        pointer.position = ScreenToGuiPoint(first.position, screenHeight);
        pointer.wentDown = first.phase == TouchPhase::Began;
        pointer.wentUp = first.phase == TouchPhase::Ended || first.phase == TouchPhase::Canceled;
        // In the frame of the release, wentUp is true and held already false.
        pointer.held = !pointer.wentUp;
    } else {
        pointer.present = true;
        pointer.position = ScreenToGuiPoint(Input::MousePosition(), screenHeight);
        pointer.held = Input::GetMouseButton(0);
        pointer.wentDown = Input::GetMouseButtonDown(0);
        pointer.wentUp = Input::GetMouseButtonUp(0);
    }
    for (char ch : Input::InputString()) {
        if (ch == '\b') {
            frame.backspace = true;
        } else if (ch == '\n' || ch == '\r') {
            // Needs the unsigned cast: bytes of UTF-8 characters are 0x80 or above and would be
            // negative in a signed char, failing the test.
            frame.returnKey = true;
        } else if (static_cast<unsigned char>(ch) >= 0x20 && ch != 0x7F) {
            frame.typedText += ch;
        }
    }
    frame.escape = Input::GetKeyDown(KeyCode::Escape);
}

}  // namespace vtr
