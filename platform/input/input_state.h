#pragma once
// The input state of the process: device events go in as they happen (from SDL, a script or a
// test), and once per frame Refresh turns them into what that frame reads: keys, mouse, touches,
// text, tilt, pad and the named axes and buttons of the input map. Nothing here reads a clock or a
// device: Refresh gets the frame's unscaled seconds, and queries say whether they come from a
// physics step.
//
// Edges. "Went down" and "went up" are per frame. A control that changes twice within one frame
// (a key tapped between two frames) changes once per frame: down in this frame, up in the next, so
// no press is lost. Physics steps see edges through a latch: every edge of a refresh stays visible
// to the first physics step that follows it, and to no other step (EndPhysicsStep clears it). With
// the loop's order (physics steps, then the input refresh, then frame steps) a press is seen by
// the frame steps of the frame it arrives in and exactly once by the physics steps, by the first
// step of a later frame, however many frames without a physics step come between.
//
// Touches. On a desktop the left mouse button is finger 0 while no real touch exists; a real touch
// cancels the mouse finger. With multi-touch off (the default) only the first finger down is seen.
//
// Tilt (Acceleration, in g in the device's natural axes: x right, y up along the long side, z out
// of the screen; (0, 0, −1) lying face up). It comes from an override (scripts, tests), else a pad's
// accelerometer, else the keyboard: Keypad4/Keypad6 or Comma/Period tilt along −y/+y, Keypad2/
// Keypad8 along −x/+x, at 2 g/s up to a full 1 g, springing back at 4 g/s when released.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/input_map.h"
#include "platform/input/key_code.h"
#include "platform/input/touch.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

namespace vtr {

class InputRecorder;

class InputState {
public:
    static constexpr int kMouseButtons = 3;  // 0 left, 1 right, 2 middle
    static constexpr int kMaxFingers = 10;

    // The state every Input query reads.
    static InputState& Current();

    InputState();
    InputState(const InputState&) = delete;
    InputState& operator=(const InputState&) = delete;

    void SetMap(InputMap map);
    const InputMap& Map() const { return map_; }
    // Tunes the axis NAME (see AxisTuning); it stays in force across SetMap.
    void SetAxisTuning(std::string_view name, const AxisTuning& tuning);
    // Everything released, overrides and pending events dropped, multi-touch off; the map stays.
    void Reset();

    // ---- Device side: events in the order they happened. Positions in pixels from the bottom-left.
    void KeyEvent(KeyCode key, bool down);
    void MouseMoved(Vector2 position);
    void MouseButtonEvent(int button, bool down);
    // DEVICEFINGER identifies a finger for as long as it touches (any number the device uses).
    void FingerDown(int64_t deviceFinger, Vector2 position);
    void FingerMoved(int64_t deviceFinger, Vector2 position);
    void FingerUp(int64_t deviceFinger, Vector2 position);
    void FingerCanceled(int64_t deviceFinger);
    void TextTyped(std::string_view utf8);
    void PadButtonEvent(PadButton button, bool down);
    void PadAxisEvent(PadAxis axis, float value);  // sticks −1..1, triggers 0..1
    void SensorAcceleration(const Vector3& g);
    void SensorLost();
    // A game pad was unplugged; PadDisconnections counts them over the process's life.
    void PadDisconnected() { ++padDisconnections_; }
    uint64_t PadDisconnections() const { return padDisconnections_; }
    // The window lost the focus: every held key and button goes up, every finger is canceled.
    void ReleaseAll();

    // ---- Overrides (scripts, tests); nothing gives the control back to the devices.
    void SetTilt(std::optional<Vector3> acceleration);
    // The named axis reads VALUE (clamped to −1..1) for GetAxis and GetAxisRaw.
    void SetAxisOverride(std::string_view name, std::optional<float> value);
    // The named button is held or released as told; its edges follow.
    void SetButtonOverride(std::string_view name, std::optional<bool> held);

    // Every event and override from now on is also told to RECORDER (nullptr: none); the recorder
    // outlives its use here.
    void SetRecorder(InputRecorder* recorder) { recorder_ = recorder; }

    // ---- The loop.
    void Refresh(float unscaledSeconds);
    void EndPhysicsStep();

    // ---- Game side. INPHYSICS: the caller is inside a physics step (see "Edges").
    bool Key(KeyCode key) const;
    bool KeyDown(KeyCode key, bool inPhysics) const;
    bool KeyUp(KeyCode key, bool inPhysics) const;
    Vector2 MousePosition() const { return mousePosition_; }
    Vector2 MouseDelta() const { return mouseDelta_; }  // pixels moved since the last frame
    bool MouseButton(int button) const;
    bool MouseButtonDown(int button, bool inPhysics) const;
    bool MouseButtonUp(int button, bool inPhysics) const;
    const std::vector<Touch>& Touches() const { return touches_; }
    void SetMultiTouch(bool enabled) { multiTouch_ = enabled; }
    bool MultiTouch() const { return multiTouch_; }
    const std::string& InputString() const { return inputString_; }
    Vector3 Acceleration() const;
    bool PadButtonHeld(PadButton button) const { return padButtons_[static_cast<size_t>(button)].held; }
    float PadAxisValue(PadAxis axis) const { return padAxes_[static_cast<size_t>(axis)]; }
    // Named axes and buttons. An unknown name reads 0 / false, with one warning per name.
    bool HasName(std::string_view name) const { return FindGroup(name) >= 0; }
    float Axis(std::string_view name) const;
    float AxisRaw(std::string_view name) const;
    bool Button(std::string_view name) const;
    bool ButtonDown(std::string_view name, bool inPhysics) const;
    bool ButtonUp(std::string_view name, bool inPhysics) const;

private:
    InputRecorder* recorder_ = nullptr;

    enum class EventKind : uint8_t {
        Key,
        MouseMove,
        MouseButton,
        FingerDown,
        FingerMove,
        FingerUp,
        FingerCancel,
        PadButton,
        PadAxis,
        Sensor,
        SensorLost,
        ReleaseAll
    };
    struct Event {
        EventKind kind;
        uint8_t code = 0;
        bool down = false;
        int64_t finger = 0;
        Vector3 value;  // positions (x, y), the sensor, a pad axis value in x
    };
    // A held control with its per-frame edges and the physics latch.
    struct Switch {
        bool held = false;
        bool down = false;
        bool up = false;
        bool latchedDown = false;
        bool latchedUp = false;
        bool changed = false;  // changed in the current refresh
        void Set(bool value);
        void BeginFrame();
        void Latch();
        bool HasEdge() const { return down || up; }
    };
    struct Finger {
        bool used = false;
        bool hidden = false;  // a second finger while multi-touch is off
        bool mouse = false;
        int64_t device = 0;
        int id = 0;
        uint64_t order = 0;
        TouchPhase phase = TouchPhase::Began;
        bool began = false, ended = false, canceled = false, changed = false;
        Vector2 position, previous;
    };
    struct Group {  // the entries of the map sharing one name
        std::string name;
        std::vector<int> entries;
        Switch button;
        float value = 0.0f;
        float raw = 0.0f;
        std::optional<float> axisOverride;
        std::optional<bool> buttonOverride;
        AxisTuning tuning;
    };

    bool Apply(const Event& event);  // false: the event waits for the next refresh
    Finger* FindFinger(int64_t device);
    Finger* NewFinger(int64_t device, Vector2 position, bool mouse);
    void EndFinger(Finger& finger, Vector2 position, bool canceled);
    void BuildTouches();
    // Each returns true when a further refresh without new input would leave its part as it is.
    bool UpdateTilt(float seconds);
    bool UpdateNamed(float seconds);
    bool NoEdgesLeft() const;
    bool BindingHeld(const InputBinding& binding) const;
    int FindGroup(std::string_view name) const;
    const Group* GroupOrWarn(std::string_view name) const;

    InputMap map_;
    std::vector<Group> groups_;
    std::vector<std::pair<std::string, AxisTuning>> tunings_;
    uint64_t padDisconnections_ = 0;
    std::vector<float> entryValues_;  // the keys' smoothed value per map entry

    std::vector<Event> events_;
    std::vector<Event> waiting_;  // scratch: events kept for the next refresh
    std::string pendingText_;
    std::string inputString_;

    std::array<Switch, kKeyCount> keys_{};
    std::array<Switch, kMouseButtons> mouseButtons_{};
    std::array<Switch, kPadButtonCount> padButtons_{};
    std::array<float, kPadAxisCount> padAxes_{};
    Vector2 mousePosition_, lastMousePosition_, mouseDelta_;

    std::array<Finger, kMaxFingers> fingers_{};
    uint64_t fingerOrder_ = 0;
    std::vector<Touch> touches_;
    bool multiTouch_ = false;

    std::optional<Vector3> tiltOverride_;
    std::optional<Vector3> sensor_;
    Vector2 keyTilt_;  // (x, y) in g from the tilt keys

    mutable std::vector<std::string> warnedNames_;

    // The last refresh left nothing moving (no edges, no fingers, no text, axes and tilt at rest):
    // the next one without events would change nothing, so it is skipped. An unattended headless
    // run refreshes every frame and nobody types.
    bool settled_ = false;
};

}  // namespace vtr
