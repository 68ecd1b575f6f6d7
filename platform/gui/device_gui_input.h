#pragma once
// The GUI's input from the input module: the first touch when a finger is down (phones), else the
// left mouse button; the text typed this frame, with Backspace and Return as editing keys. The
// runtime installs it in windowed runs: gui.SetInputSource(std::make_unique<DeviceGuiInput>()).

#include "platform/gui/gui_input.h"

namespace vtr {

class DeviceGuiInput : public GuiInputSource {
public:
    void Read(GuiInputFrame& frame) override;
};

}  // namespace vtr
