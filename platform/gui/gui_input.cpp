/*
 * Scripted calls gather in one pending pointer, text and key state; Read copies it out, then
 * clears the edges, text and keys while position and held carry over.
 */
#include "platform/gui/gui_input.h"

namespace vtr {

void ScriptedGuiInput::MoveTo(Vector2 guiPosition) {
    pointer_.present = true;
    pointer_.position = guiPosition;
}

void ScriptedGuiInput::Press() {
    pointer_.present = true;
    if (!pointer_.held) pointer_.wentDown = true;
    pointer_.held = true;
}

void ScriptedGuiInput::Release() {
    if (pointer_.held || pointer_.wentDown) pointer_.wentUp = true;
    pointer_.held = false;
}

void ScriptedGuiInput::Tap(Vector2 guiPosition) {
    MoveTo(guiPosition);
    Press();
    Release();
}

void ScriptedGuiInput::Type(std::string_view text) {
    for (char ch : text) {
        // The unsigned cast keeps UTF-8 bytes of 0x80 and above, which a signed char would make
        // negative and so drop as control characters.
        if (static_cast<unsigned char>(ch) >= 0x20 && ch != 0x7F) typed_ += ch;
    }
}

void ScriptedGuiInput::Read(GuiInputFrame& frame) {
    frame.pointer = pointer_;
    frame.typedText.assign(typed_);
    frame.backspace = backspace_;
    frame.returnKey = return_;
    frame.escape = escape_;
    pointer_.wentDown = pointer_.wentUp = false;
    typed_.clear();
    backspace_ = return_ = escape_ = false;
}

}  // namespace vtr
