#pragma once
// SDL's event queue as the input module's device backend: keys, mouse, fingers, text, game
// controllers (SDL's game-controller mapping) and their accelerometers, window size and focus,
// application suspend and resume, and the quit request. Only this file's .cpp includes SDL.
//
// Touch and mouse are kept apart: SDL's mouse events made from touches, and its touch events made
// from the mouse, are dropped; the input state makes the mouse a finger itself.

#include <functional>
#include <memory>

union SDL_Event;

namespace vtr {

class InputState;

class SdlInput {
public:
    // Starts SDL's event and game-controller subsystems (the renderer starts video).
    SdlInput();
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    bool Ok() const;
    // Handles every pending event; device events, and the release of everything held when the
    // window loses the focus, reach STATE only when DEVICES is true (a script drives the input
    // otherwise). Returns false when the application was asked to quit.
    bool Poll(InputState& state, bool devices);
    // LISTENER sees every event first (the GUI's backend needs the raw events).
    void AddListener(std::function<void(const SDL_Event&)> listener);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vtr
