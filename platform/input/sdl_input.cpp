/*
 * Drains SDL's event queue and turns the events into calls on an InputState. Poll shows each event
 * to the listeners first, then sorts it: window and app events resize the screen or pause the
 * engine, pad arrivals and removals keep the list of open pads, and the rest goes to HandleDevice
 * while the devices feed the input. Every pad's last axes and buttons are kept, because the game
 * sees one merged pad whose values must be worked out again when a pad changes or goes. If SDL's
 * subsystems do not start, Poll leaves the queue alone and the program runs on without device
 * input.
 */
#include "platform/input/sdl_input.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/core/screen.h"
#include "platform/input/input_state.h"

namespace vtr {
namespace {

// Shared by the constructor and the destructor: SDL counts the starts of each subsystem, so the
// same set must be started and quit.
constexpr Uint32 kSubsystems = SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER;

// Maps by keycode, which follows the keyboard layout, not by physical position. The four range
// cases rely on both sides running without a gap in the same order, so members of KeyCode inside
// those runs must not be reordered or split: SDLK_c is SDLK_a + 2 and gives KeyCode::A + 2, which
// is C.
KeyCode KeyFromSdl(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    }
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    // Only 1 to 9 form a run here: SDL puts the keypad's 0 after its 9, while KeyCode has Keypad0
    // before Keypad1. Hence the separate case for SDLK_KP_0 below.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (key - SDLK_KP_1));
    }
    switch (key) {
        case SDLK_KP_0:
            return KeyCode::Keypad0;
        case SDLK_KP_PERIOD:
            return KeyCode::KeypadPeriod;
        case SDLK_KP_DIVIDE:
            return KeyCode::KeypadDivide;
        case SDLK_KP_MULTIPLY:
            return KeyCode::KeypadMultiply;
        case SDLK_KP_MINUS:
            return KeyCode::KeypadMinus;
        case SDLK_KP_PLUS:
            return KeyCode::KeypadPlus;
        case SDLK_KP_ENTER:
            return KeyCode::KeypadEnter;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_INSERT:
            return KeyCode::Insert;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        case SDLK_PAGEUP:
            return KeyCode::PageUp;
        case SDLK_PAGEDOWN:
            return KeyCode::PageDown;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        case SDLK_CAPSLOCK:
            return KeyCode::CapsLock;
        case SDLK_COMMA:
            return KeyCode::Comma;
        case SDLK_PERIOD:
            return KeyCode::Period;
        case SDLK_SLASH:
            return KeyCode::Slash;
        case SDLK_SEMICOLON:
            return KeyCode::Semicolon;
        case SDLK_QUOTE:
            return KeyCode::Quote;
        case SDLK_LEFTBRACKET:
            return KeyCode::LeftBracket;
        case SDLK_RIGHTBRACKET:
            return KeyCode::RightBracket;
        case SDLK_BACKSLASH:
            return KeyCode::Backslash;
        case SDLK_MINUS:
            return KeyCode::Minus;
        case SDLK_EQUALS:
            return KeyCode::Equals;
        case SDLK_BACKQUOTE:
            return KeyCode::BackQuote;
        // A key without a KeyCode; HandleDevice drops it.
        default:
            return KeyCode::None;
    }
}

// SDL counts left, middle, right, whereas InputState wants 0 left, 1 right, 2 middle, so this
// cannot be a plain subtraction. Other buttons give −1, which the caller must filter out before
// using it as an index.
int MouseButtonFromSdl(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

// Window points (origin top-left) to drawable pixels (origin bottom-left).
Vector2 PixelsFromWindow(Uint32 windowId, int x, int y) {
    // Stays 1 when the event names no existing window or a size is unusable, so that points are
    // then taken as pixels.
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    if (SDL_Window* window = SDL_GetWindowFromID(windowId)) {
        int w = 0, h = 0, pw = 0, ph = 0;
        SDL_GetWindowSize(window, &w, &h);
        SDL_GL_GetDrawableSize(window, &pw, &ph);
        // Keeps a zero window size out of the division and a zero drawable size from collapsing
        // all positions onto one edge.
        if (w > 0 && h > 0 && pw > 0 && ph > 0) {
            scaleX = static_cast<float>(pw) / static_cast<float>(w);
            scaleY = static_cast<float>(ph) / static_cast<float>(h);
        }
    }
    // On a high-density display with a window of 800×600 points and a drawable of 1600×1200
    // pixels, the point (100, 100) becomes (200, 1200 − 200) = (200, 1000), given a Screen height
    // of 1200.
    return Vector2(static_cast<float>(x) * scaleX,
                   static_cast<float>(Screen::Height()) - static_cast<float>(y) * scaleY);
}

// SDL's controller accelerometer (m/s², +X right, +Y up, +Z towards the player, reading +g up
// when the pad lies flat) in the phone's natural axes (g, +x right, +y away from the player, +z
// out of the face), pointing the way gravity pulls: (0, 0, −1) lying flat.
Vector3 DeviceAcceleration(const float* data) {
    // The sensor reads the push against gravity, so each axis is negated to get the pull. The
    // phone's y is the pad's −Z, and the two minus signs cancel, which is why data[2] alone keeps
    // its sign. Lying flat, data is about (0, 9.81, 0) and the result (0, 0, −1).
    const float g = SDL_STANDARD_GRAVITY;
    return Vector3(-data[0] / g, data[2] / g, -data[1] / g);
}

}  // namespace

struct SdlInput::Impl {
    bool ok = false;
    std::vector<std::function<void(const SDL_Event&)>> listeners;
    struct Pad {
        SDL_GameController* controller = nullptr;
        // SDL's instance id, which stays with the pad while it is connected; the device index used
        // to open it can shift as others come and go.
        SDL_JoystickID id = -1;
        bool hasAccelerometer = false;
        // Last value received from this pad alone, indexed by SDL's axis number, which matches
        // PadAxis; the same holds for the buttons and PadButton.
        std::array<float, kPadAxisCount> axes{};
        std::array<bool, kPadButtonCount> buttons{};
    };
    std::vector<Pad> pads;

    // The pointer goes into the vector, so it holds only until the next pad is added or erased.
    Pad* FindPad(SDL_JoystickID id) {
        auto it = std::find_if(pads.begin(), pads.end(), [id](const Pad& p) { return p.id == id; });
        return it != pads.end() ? &*it : nullptr;
    }

    // Several pads act as one: the largest deflection of an axis, any press of a button.
    void SendAxis(InputState& state, int axis) {
        // With no pads left the axis falls back to 0, which is how a removed pad's stick gets
        // centred.
        float value = 0.0f;
        for (const Pad& pad : pads) {
            const float v = pad.axes[static_cast<size_t>(axis)];
            // Compares sizes but keeps the sign: −0.8 on one pad beats 0.5 on another and is sent
            // as −0.8. On a tie the pad opened earlier wins.
            if (std::fabs(v) > std::fabs(value)) value = v;
        }
        state.PadAxisEvent(static_cast<PadAxis>(axis), value);
    }
    void SendButton(InputState& state, int button) {
        // Releasing a button on one pad while another still holds it sends "held" again, so the
        // merged button goes up only with the last of them.
        const bool held = std::any_of(pads.begin(), pads.end(), [button](const Pad& p) {
            return p.buttons[static_cast<size_t>(button)];
        });
        state.PadButtonEvent(static_cast<PadButton>(button), held);
    }

    void OpenPad(int deviceIndex) {
        SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
        if (controller == nullptr) {
            Log::Warning(std::string("Game pad ") + std::to_string(deviceIndex) +
                         " cannot be opened: " + SDL_GetError());
            return;
        }
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
        // Opening an open controller only adds a reference in SDL, so the close below gives back
        // that extra reference and the pad already in the list keeps working.
        if (FindPad(id) != nullptr) {
            SDL_GameControllerClose(controller);  // SDL announces pads present at start-up twice
            return;
        }
        Pad pad;
        pad.controller = controller;
        pad.id = id;
        // SDL leaves a controller's sensors off until asked. The flag is set only if enabling
        // worked, since ClosePad uses it to decide when the tilt source is gone.
        if (SDL_GameControllerHasSensor(controller, SDL_SENSOR_ACCEL) == SDL_TRUE &&
            SDL_GameControllerSetSensorEnabled(controller, SDL_SENSOR_ACCEL, SDL_TRUE) == 0) {
            pad.hasAccelerometer = true;
        }
        pads.push_back(pad);
        const char* name = SDL_GameControllerName(controller);
        Log::Info(std::string("Game pad connected: ") + (name != nullptr ? name : "unnamed") +
                  (pad.hasAccelerometer ? " (with an accelerometer)" : ""));
    }

    void ClosePad(SDL_JoystickID id, InputState& state) {
        Pad* pad = FindPad(id);
        if (pad == nullptr) return;
        // Read now, because after the erase the pointer no longer refers to this pad.
        const bool hadAccelerometer = pad->hasAccelerometer;
        SDL_GameControllerClose(pad->controller);
        pads.erase(pads.begin() + (pad - pads.data()));
        // Must follow the erase, so that the merged values no longer include this pad: whatever it
        // alone held drops to 0 or released, and what another pad holds stays.
        for (int axis = 0; axis < kPadAxisCount; ++axis) SendAxis(state, axis);
        for (int button = 0; button < kPadButtonCount; ++button) SendButton(state, button);
        const bool anyAccelerometer =
            std::any_of(pads.begin(), pads.end(), [](const Pad& p) { return p.hasAccelerometer; });
        // The sensor is given up only with the last pad that has one; until then the remaining
        // pad's updates carry on.
        if (hadAccelerometer && !anyAccelerometer) state.SensorLost();
        state.PadDisconnected();
    }

    // DEVICES: the devices feed the input (no script does); only then does a lost focus let go of
    // what they held. A script's held keys stay held whichever window has the focus.
    void HandleWindow(const SDL_WindowEvent& window, InputState& state, bool devices) {
        switch (window.event) {
            // Applies whether or not a script feeds the input. The size is asked for in drawable
            // pixels because the event's own numbers are in window points.
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                if (SDL_Window* w = SDL_GetWindowFromID(window.windowID)) {
                    int width = 0, height = 0;
                    SDL_GL_GetDrawableSize(w, &width, &height);
                    // An empty drawable leaves the last good size in force.
                    if (width > 0 && height > 0) Screen::SetSize(width, height);
                }
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
            case SDL_WINDOWEVENT_MINIMIZED:
                // The player has left the game: it pauses as a phone's game does when sent to the
                // background. A scripted run goes on, since nobody is there to come back.
                if (devices) {
                    state.ReleaseAll();
                    if (Engine* engine = Engine::CurrentOrNull()) engine->DispatchApplicationPause(true);
                }
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
            case SDL_WINDOWEVENT_RESTORED:
                if (devices) {
                    if (Engine* engine = Engine::CurrentOrNull()) engine->DispatchApplicationPause(false);
                }
                break;
            default:
                break;
        }
    }

    void HandleDevice(const SDL_Event& e, InputState& state) {
        switch (e.type) {
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // Auto-repeat sends further key-downs while a key is held; only the first is a
                // press.
                if (e.key.repeat != 0) break;
                const KeyCode key = KeyFromSdl(e.key.keysym.sym);
                // None has the value of Count, one past the last key, so it must not reach tables
                // sized by kKeyCount.
                if (key != KeyCode::None) state.KeyEvent(key, e.type == SDL_KEYDOWN);
                break;
            }
            case SDL_TEXTINPUT:
                // Text comes as its own event, with layout and modifiers already applied, so it is
                // not derived from the key events above.
                state.TextTyped(e.text.text);
                break;
            case SDL_MOUSEMOTION:
                // SDL also imitates a mouse from touches. Those touches arrive as finger events
                // too, so taking both would report one contact twice.
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                state.MouseMoved(PixelsFromWindow(e.motion.windowID, e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                const int button = MouseButtonFromSdl(e.button.button);
                if (button < 0) break;
                // The position goes in before the button, so the press or release happens where
                // the click was even if no motion event came first.
                state.MouseMoved(PixelsFromWindow(e.button.windowID, e.button.x, e.button.y));
                state.MouseButtonEvent(button, e.type == SDL_MOUSEBUTTONDOWN);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // The reverse imitation, touches made from the mouse, is dropped as well:
                // InputState makes its own finger from the left button.
                if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
                // SDL gives touches as fractions from the top-left. On an 800×600 screen (0.25,
                // 0.25) becomes (200, 450).
                const Vector2 position(e.tfinger.x * static_cast<float>(Screen::Width()),
                                       (1.0f - e.tfinger.y) * static_cast<float>(Screen::Height()));
                const int64_t finger = static_cast<int64_t>(e.tfinger.fingerId);
                if (e.type == SDL_FINGERDOWN) state.FingerDown(finger, position);
                if (e.type == SDL_FINGERMOTION) state.FingerMoved(finger, position);
                if (e.type == SDL_FINGERUP) state.FingerUp(finger, position);
                break;
            }
            case SDL_CONTROLLERAXISMOTION: {
                Pad* pad = FindPad(e.caxis.which);
                // The index comes from the event and is used on the arrays, so it is checked
                // first. Events of a pad that is not in the list are ignored.
                if (pad == nullptr || e.caxis.axis >= kPadAxisCount) break;
                // SDL's range is −32768 to 32767. Dividing by 32767 makes the positive end exactly
                // 1, and the clamp catches −32768, which would otherwise fall just below −1.
                pad->axes[e.caxis.axis] = std::max(-1.0f, static_cast<float>(e.caxis.value) / 32767.0f);
                SendAxis(state, e.caxis.axis);
                break;
            }
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: {
                Pad* pad = FindPad(e.cbutton.which);
                // SDL knows more buttons than PadButton, such as paddles; their numbers start at
                // kPadButtonCount and are dropped here.
                if (pad == nullptr || e.cbutton.button >= kPadButtonCount) break;
                pad->buttons[e.cbutton.button] = e.type == SDL_CONTROLLERBUTTONDOWN;
                SendButton(state, e.cbutton.button);
                break;
            }
            case SDL_CONTROLLERSENSORUPDATE:
                // Other sensors, such as a gyroscope, are ignored. Readings are not merged across
                // pads as axes are: each one is passed on as it arrives.
                if (e.csensor.sensor == SDL_SENSOR_ACCEL)
                    state.SensorAcceleration(DeviceAcceleration(e.csensor.data));
                break;
            default:
                break;
        }
    }
};

SdlInput::SdlInput() : impl_(std::make_unique<Impl>()) {
    // A failure is not fatal: ok stays false, which turns Poll and the destructor's clean-up into
    // no-ops.
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        Log::Warning(std::string("SDL's event and game-controller subsystems did not start: ") +
                     SDL_GetError() + "; no device input");
        return;
    }
    impl_->ok = true;
}

SdlInput::~SdlInput() {
    if (!impl_->ok) return;
    // Controllers are closed while their subsystem is still running, hence before the quit.
    for (auto& pad : impl_->pads) SDL_GameControllerClose(pad.controller);
    SDL_QuitSubSystem(kSubsystems);
}

bool SdlInput::Ok() const {
    return impl_->ok;
}

// Listeners are called in the order they were added and stay for the life of this object. One must
// not add another from inside its call, since that could move the vector Poll is walking through.
void SdlInput::AddListener(std::function<void(const SDL_Event&)> listener) {
    impl_->listeners.push_back(std::move(listener));
}

bool SdlInput::Poll(InputState& state, bool devices) {
    // True means "keep running", so missing input does not end the program.
    if (!impl_->ok) return true;
    bool keepRunning = true;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        // Listeners hear every event, including those the switch ignores and device events while a
        // script feeds the input.
        for (const auto& listener : impl_->listeners) listener(event);
        switch (event.type) {
            case SDL_QUIT:
                // Only noted: the loop still empties the queue, so events behind the quit are
                // handled before Poll returns false.
                keepRunning = false;
                break;
            case SDL_WINDOWEVENT:
                impl_->HandleWindow(event.window, state, devices);
                break;
            case SDL_CONTROLLERDEVICEADDED:
                // The same field means two things: a device index when a pad arrives, an instance
                // id when one goes. OpenPad and ClosePad each expect their own kind.
                impl_->OpenPad(event.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                impl_->ClosePad(event.cdevice.which, state);
                break;
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_DIDENTERFOREGROUND:
                if (Engine* engine = Engine::CurrentOrNull()) {
                    // Unlike a lost window focus, the system's own move to the background pauses
                    // the engine even in a scripted run; only the release of held input depends on
                    // DEVICES.
                    engine->DispatchApplicationPause(event.type == SDL_APP_WILLENTERBACKGROUND);
                }
                if (devices && event.type == SDL_APP_WILLENTERBACKGROUND) state.ReleaseAll();
                break;
            default:
                if (devices) impl_->HandleDevice(event, state);
                break;
        }
    }
    return keepRunning;
}

}  // namespace vtr
