#pragma once
// The size of the screen (the window's drawable area) in pixels. A headless run reports the
// design size of the phone layouts, 960 × 640, unless told otherwise.

namespace vtr {

class Screen {
public:
    static int Width();
    static int Height();
    static void SetSize(int width, int height);  // by the renderer on start-up and resize
};

}  // namespace vtr
