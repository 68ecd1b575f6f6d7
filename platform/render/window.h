#pragma once
// The one application window and its OpenGL 3.3 core context (SDL2 + libepoxy). The renderer opens
// it; the GUI module draws into it and the input module reads its events through Handle(). Nothing
// here exposes SDL or GL types: the handle is an SDL_Window* passed as void*.
//
// SDL's video subsystem is started by Open and stopped by Close. Event polling belongs to the input
// module, which calls Window::NoteResized on a resize event so that Screen and the renderer's
// viewport follow the new drawable size.

#include <cstdint>
#include <string>

namespace vtr {

struct WindowSettings {
    int width = 960;  // the phones' design size
    int height = 640;
    bool fullscreen = false;
    bool vsync = true;
    std::string title = "Vantor Racing";
};

class Window {
public:
    // Opens the window and its GL context and sets Screen's size to the drawable size. False (with
    // one error line naming SDL's reason) when no window or no GL 3.3 context can be had. Logs the
    // SDL video driver and GL_RENDERER once. Opening while open does nothing and returns true.
    static bool Open(const WindowSettings& settings);
    static bool Open(int width, int height, bool fullscreen, bool vsync);
    // Destroys the context and the window and stops SDL video. GPU objects made in the old context
    // are abandoned (they died with it); see ContextGeneration.
    static void Close();
    static bool IsOpen();

    // The SDL_Window*, as void* so that headers stay free of SDL; nullptr when closed.
    static void* Handle();
    // The SDL_GLContext; nullptr when closed.
    static void* GlContext();
    // The size in pixels GL draws to (may differ from the window size on high-density screens).
    static int DrawableWidth();
    static int DrawableHeight();
    // Re-reads the drawable size after a resize event and passes it on to Screen::SetSize.
    static void NoteResized();
    // Whether swaps wait for the display; false when the driver has no swap control (Xvfb).
    static bool VsyncActive();
    // Borderless full screen at the desktop's size, or back to the window.
    static void SetFullscreen(bool fullscreen);
    static bool Fullscreen();
    // The window's size when not full screen, in screen units.
    static void SetSize(int width, int height);
    // Turns waiting for the display's refresh on or off; VsyncActive says whether the driver took it.
    static void SetVsync(bool vsync);

    // Grows each time a GL context is created; 0 while none ever was. GPU objects remember the
    // generation they were made in and are remade (never deleted) when it changed.
    static uint64_t ContextGeneration();

    // Presents the back buffer.
    static void Swap();
};

}  // namespace vtr
