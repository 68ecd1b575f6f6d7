#pragma once
// What the GUI reads of the devices each frame: one pointer (the mouse, or the first touch on a
// phone) in GUI pixels with the origin top-left, the text typed this frame and the editing keys.
// The GUI module asks its source once per frame, at the start of the GUI pass.

#include <string>

#include "platform/math/vector2.h"

namespace vtr {

struct GuiPointer {
    bool present = false;  // false when no mouse or finger is known (headless, no touch)
    Vector2 position;      // GUI pixels, origin top-left
    bool held = false;     // down at the end of the frame
    // Edges during the frame. A press and a release inside one frame (a quick tap) report both
    // with held false; the GUI treats that as a press followed by a release at POSITION.
    bool wentDown = false;
    bool wentUp = false;
};

struct GuiInputFrame {
    GuiPointer pointer;
    std::string typedText;  // UTF-8 typed this frame, in order; no control characters
    bool backspace = false;
    bool returnKey = false;
    bool escape = false;
};

class GuiInputSource {
public:
    virtual ~GuiInputSource() = default;
    // Fills FRAME with this frame's state (the frame is cleared first by the caller).
    virtual void Read(GuiInputFrame& frame) = 0;
};

// Input set by code: tests, and the headless runner. The pointer state persists; edges and typed
// text last one frame.
class ScriptedGuiInput : public GuiInputSource {
public:
    void MoveTo(Vector2 guiPosition);
    void Press();                   // goes down at the current position this frame
    void Release();                 // goes up this frame
    void Tap(Vector2 guiPosition);  // down and up within the next frame
    void Type(std::string_view text);
    void PressBackspace() { backspace_ = true; }
    void PressReturn() { return_ = true; }
    void PressEscape() { escape_ = true; }

    void Read(GuiInputFrame& frame) override;

private:
    GuiPointer pointer_;
    std::string typed_;
    bool backspace_ = false;
    bool return_ = false;
    bool escape_ = false;
};

}  // namespace vtr
