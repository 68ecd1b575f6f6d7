#include "platform/render/window.h"

// clang-format off
#include <epoxy/gl.h>  // before any other GL header; SDL_opengl.h after it is a hard error
// clang-format on
#include <SDL.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/base/log.h"
#include "platform/core/screen.h"

namespace vtr {
namespace {

struct WindowState {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    int drawableWidth = 0;
    int drawableHeight = 0;
    bool vsync = false;
    uint64_t contextGeneration = 0;
};

WindowState& State() {
    static WindowState state;
    return state;
}

void ReadDrawableSize() {
    WindowState& s = State();
    SDL_GL_GetDrawableSize(s.window, &s.drawableWidth, &s.drawableHeight);
    Screen::SetSize(s.drawableWidth, s.drawableHeight);
}

// A software rasteriser (Mesa's llvmpipe, as under Xvfb) frees and allocates megabytes of scene
// memory every frame. With glibc's default trim threshold the top of the heap goes back to the
// kernel each time and is faulted in anew on the next frame: a quarter of the main thread's time
// at 960 × 640. Freed memory is kept in the process instead (up to 256 MiB at the heap's top).
void KeepFreedHeapMemory() {
#if defined(__GLIBC__)
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
#endif
}

void FailOpen(const std::string& what) {
    Log::Error("Cannot open the game window: " + what + ": " + SDL_GetError());
    Window::Close();
}

}  // namespace

bool Window::Open(int width, int height, bool fullscreen, bool vsync) {
    WindowSettings settings;
    settings.width = width;
    settings.height = height;
    settings.fullscreen = fullscreen;
    settings.vsync = vsync;
    return Open(settings);
}

bool Window::Open(const WindowSettings& settings) {
    WindowState& s = State();
    if (s.window != nullptr) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("Cannot open the game window: SDL video does not start: ") + SDL_GetError());
        return false;
    }
    KeepFreedHeapMemory();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    s.window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                settings.width, settings.height, flags);
    if (s.window == nullptr) {
        FailOpen("no window");
        return false;
    }
    s.context = SDL_GL_CreateContext(s.window);
    if (s.context == nullptr) {
        FailOpen("no OpenGL 3.3 core context");
        return false;
    }
    SDL_GL_MakeCurrent(s.window, s.context);
    ++s.contextGeneration;

    // -1 means the driver has no swap control (Xvfb's GLX): frames are simply not synced.
    const int swap = SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
    s.vsync = settings.vsync && swap == 0;
    if (settings.vsync && swap != 0)
        Log::Info("Vsync is not available with this video driver; frames are not synced");

    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    Log::Info(std::string("Window: SDL video driver ") + SDL_GetCurrentVideoDriver() + ", GL renderer " +
              (renderer != nullptr ? renderer : "?") + ", GL " + (version != nullptr ? version : "?"));
    ReadDrawableSize();
    return true;
}

void Window::Close() {
    WindowState& s = State();
    if (s.context != nullptr) SDL_GL_DeleteContext(s.context);
    if (s.window != nullptr) SDL_DestroyWindow(s.window);
    const bool wasOpen = s.window != nullptr || s.context != nullptr;
    s.context = nullptr;
    s.window = nullptr;
    s.drawableWidth = s.drawableHeight = 0;
    s.vsync = false;
    if (wasOpen || SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::IsOpen() {
    return State().context != nullptr;
}
void* Window::Handle() {
    return State().window;
}
void* Window::GlContext() {
    return State().context;
}
int Window::DrawableWidth() {
    return State().drawableWidth;
}
int Window::DrawableHeight() {
    return State().drawableHeight;
}
bool Window::VsyncActive() {
    return State().vsync;
}
uint64_t Window::ContextGeneration() {
    return State().contextGeneration;
}

void Window::NoteResized() {
    if (IsOpen()) ReadDrawableSize();
}

void Window::SetFullscreen(bool fullscreen) {
    if (!IsOpen()) return;
    SDL_SetWindowFullscreen(State().window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    ReadDrawableSize();
}

bool Window::Fullscreen() {
    return IsOpen() && (SDL_GetWindowFlags(State().window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::SetSize(int width, int height) {
    if (!IsOpen()) return;
    SDL_SetWindowSize(State().window, width, height);
    ReadDrawableSize();
}

void Window::SetVsync(bool vsync) {
    if (!IsOpen()) return;
    State().vsync = vsync && SDL_GL_SetSwapInterval(vsync ? 1 : 0) == 0;
    if (!vsync) SDL_GL_SetSwapInterval(0);
}

void Window::Swap() {
    if (IsOpen()) SDL_GL_SwapWindow(State().window);
}

}  // namespace vtr
