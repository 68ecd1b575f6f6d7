/*
 * Collects device events in a queue and, at each Refresh, turns them into the held states, edges,
 * touches, tilt and named axis values that the game reads. A switch changes at most once per
 * Refresh and its further events wait for the next, so a press and release that arrive together
 * are both seen. Apply works through the queue, then BuildTouches, UpdateTilt and UpdateNamed
 * derive the rest. Overrides skip the queue, and SetMap discards the named ones, so it has to come
 * before them. Edges are also latched for physics code until EndPhysicsStep clears them.
 */
#include "platform/input/input_state.h"

#include <algorithm>
#include <cmath>

#include "platform/base/log.h"
#include "platform/input/input_recorder.h"
#include "platform/math/mathf.h"

namespace vtr {
namespace {

// The device id of the mouse's finger; real devices never use it.
constexpr int64_t kMouseFinger = INT64_MIN;
// Tilt keys: rise towards a full 1 g at 2 g/s, spring back at 4 g/s.
constexpr float kTiltRise = 2.0f;
constexpr float kTiltReturn = 4.0f;
// A pad axis bound to a button holds it beyond half way.
constexpr float kAxisPressed = 0.5f;

// Rescales what lies beyond the dead zone, so the result starts from 0 at its edge instead of
// jumping: with a zone of 0.2, 0.6 gives 0.4 / 0.8 = 0.5 and -0.6 gives -0.5. fmin caps input past
// 1. It also turns the 0 / 0 of a full push with a zone of 1 into 1, since it prefers a number to
// NaN.
float ApplyDeadZone(float value, float deadZone) {
    const float magnitude = std::fabs(value);
    if (magnitude < deadZone) return 0.0f;
    return std::copysign(std::fmin(1.0f, (magnitude - deadZone) / (1.0f - deadZone)), value);
}

// Compares sizes but returns the signed value, so -0.8 beats 0.5. On a tie b wins, which makes the
// argument order matter in UpdateNamed.
float Larger(float a, float b) {
    return std::fabs(a) > std::fabs(b) ? a : b;
}

// Over 0.1 s a held key takes the tilt from 0 to 0.2. After release the step would be 0.4, but
// MoveTowards stops at the target, so it lands on 0.
float MoveTilt(float current, float target, float seconds) {
    const float rate = target != 0.0f ? kTiltRise : kTiltReturn;
    return Mathf::MoveTowards(current, target, rate * seconds);
}

}  // namespace

std::string_view TouchPhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "Began";
        case TouchPhase::Moved:
            return "Moved";
        case TouchPhase::Stationary:
            return "Stationary";
        case TouchPhase::Ended:
            return "Ended";
        case TouchPhase::Canceled:
            return "Canceled";
    }
    return "";
}

// Matches exactly, case included, against TouchPhaseName, so the spellings live in one place. A
// new phase has to be added to this list too, or its name is not found.
std::optional<TouchPhase> TouchPhaseFromName(std::string_view name) {
    for (TouchPhase phase : {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Stationary, TouchPhase::Ended,
                             TouchPhase::Canceled}) {
        if (TouchPhaseName(phase) == name) return phase;
    }
    return std::nullopt;
}

// Only a real change makes an edge, so a repeated down does nothing. The changed flag tells Apply
// that this switch has had its one change for the refresh.
void InputState::Switch::Set(bool value) {
    if (value == held) return;
    held = value;
    (value ? down : up) = true;
    changed = true;
}

void InputState::Switch::BeginFrame() {
    down = up = changed = false;
}

// Adds this frame's edges to the latched ones instead of replacing them, so a press in a frame
// without a physics step is still there when the next step runs.
void InputState::Switch::Latch() {
    latchedDown = latchedDown || down;
    latchedUp = latchedUp || up;
}

InputState& InputState::Current() {
    static InputState state;
    return state;
}

// Both buffers of each pair are reserved because Refresh swaps them: events_ with waiting_, and
// pendingText_ with inputString_.
InputState::InputState() {
    events_.reserve(256);
    waiting_.reserve(256);
    pendingText_.reserve(64);
    inputString_.reserve(64);
    touches_.reserve(kMaxFingers);
}

// Groups gather the map entries that share a name, so a keyboard entry and a pad entry can read as
// one axis. A group holds indices into map_.axes, and entryValues_ runs parallel to it, so all
// three are rebuilt together. Button states and overrides of the old groups are dropped, while
// tunings survive by name in tunings_ and are laid on again.
void InputState::SetMap(InputMap map) {
    settled_ = false;
    map_ = std::move(map);
    groups_.clear();
    entryValues_.assign(map_.axes.size(), 0.0f);
    for (size_t i = 0; i < map_.axes.size(); ++i) {
        const std::string& name = map_.axes[i].name;
        auto group =
            std::find_if(groups_.begin(), groups_.end(), [&](const Group& g) { return g.name == name; });
        if (group == groups_.end()) {
            groups_.push_back(Group{name, {}, {}, 0.0f, 0.0f, std::nullopt, std::nullopt, {}});
            group = groups_.end() - 1;
        }
        group->entries.push_back(static_cast<int>(i));
    }
    for (const auto& [name, tuning] : tunings_) {
        for (Group& group : groups_) {
            if (group.name == name) group.tuning = tuning;
        }
    }
    // A name still missing from the new map gets a fresh warning.
    warnedNames_.clear();
}

// A tuning for a name the map lacks is kept as well, and SetMap applies it once a group of that
// name appears.
void InputState::SetAxisTuning(std::string_view name, const AxisTuning& tuning) {
    auto kept =
        std::find_if(tunings_.begin(), tunings_.end(), [&](const auto& t) { return t.first == name; });
    if (kept == tunings_.end()) {
        tunings_.emplace_back(std::string(name), tuning);
    } else {
        kept->second = tuning;
    }
    for (Group& group : groups_) {
        if (group.name == name) group.tuning = tuning;
    }
    // A new sensitivity or dead zone can change values with no event queued, so the next Refresh
    // must not return early.
    settled_ = false;
}

// Clears queued events, overrides and device state, while the map, the tunings and the recorder
// stay. Multi-touch falls back to off, so a game that wants several fingers has to turn it on
// again afterwards.
void InputState::Reset() {
    settled_ = false;
    events_.clear();
    pendingText_.clear();
    inputString_.clear();
    keys_ = {};
    mouseButtons_ = {};
    padButtons_ = {};
    padAxes_ = {};
    mousePosition_ = lastMousePosition_ = mouseDelta_ = Vector2();
    fingers_ = {};
    touches_.clear();
    multiTouch_ = false;
    tiltOverride_.reset();
    sensor_.reset();
    keyTilt_ = Vector2();
    std::fill(entryValues_.begin(), entryValues_.end(), 0.0f);
    for (Group& group : groups_) {
        group.button = {};
        group.value = group.raw = 0.0f;
        group.axisOverride.reset();
        group.buttonOverride.reset();
    }
}

// ---- Device side.

void InputState::KeyEvent(KeyCode key, bool down) {
    // Turning away codes from Count up keeps the index into keys_ in Apply, and into the
    // recorder's flags, within bounds.
    if (key >= KeyCode::Count) return;
    if (recorder_ != nullptr) recorder_->Key(key, down);
    // Only queued here: Key and KeyDown show nothing new until Refresh applies the event.
    events_.push_back({EventKind::Key, static_cast<uint8_t>(key), down, 0, {}});
    // Text carries the editing keys as characters, in typing order.
    if (down && key == KeyCode::Backspace) pendingText_ += '\b';
    if (down && (key == KeyCode::Return || key == KeyCode::KeypadEnter)) pendingText_ += '\n';
}

void InputState::MouseMoved(Vector2 position) {
    if (recorder_ != nullptr) recorder_->MouseMoved(position);
    events_.push_back({EventKind::MouseMove, 0, false, 0, Vector3(position)});
}

void InputState::MouseButtonEvent(int button, bool down) {
    if (button < 0 || button >= kMouseButtons) return;
    if (recorder_ != nullptr) recorder_->MouseButton(button, down);
    events_.push_back({EventKind::MouseButton, static_cast<uint8_t>(button), down, 0, {}});
}

void InputState::FingerDown(int64_t deviceFinger, Vector2 position) {
    if (recorder_ != nullptr) recorder_->FingerDown(deviceFinger, position);
    events_.push_back({EventKind::FingerDown, 0, true, deviceFinger, Vector3(position)});
}

void InputState::FingerMoved(int64_t deviceFinger, Vector2 position) {
    if (recorder_ != nullptr) recorder_->FingerMoved(deviceFinger, position);
    events_.push_back({EventKind::FingerMove, 0, false, deviceFinger, Vector3(position)});
}

void InputState::FingerUp(int64_t deviceFinger, Vector2 position) {
    if (recorder_ != nullptr) recorder_->FingerUp(deviceFinger, position);
    events_.push_back({EventKind::FingerUp, 0, false, deviceFinger, Vector3(position)});
}

void InputState::FingerCanceled(int64_t deviceFinger) {
    if (recorder_ != nullptr) recorder_->FingerCanceled(deviceFinger);
    events_.push_back({EventKind::FingerCancel, 0, false, deviceFinger, {}});
}

// Typed text does not use the event queue. Refresh hands it over whole as the frame's input
// string, so it is not held back with key events that have to wait.
void InputState::TextTyped(std::string_view utf8) {
    if (recorder_ != nullptr) recorder_->Text(utf8);
    pendingText_ += utf8;
}

void InputState::PadButtonEvent(PadButton button, bool down) {
    if (button >= PadButton::Count) return;
    if (recorder_ != nullptr) recorder_->PadButtonEvent(button, down);
    events_.push_back({EventKind::PadButton, static_cast<uint8_t>(button), down, 0, {}});
}

void InputState::PadAxisEvent(PadAxis axis, float value) {
    // A NaN would get past the dead zone test, and fmin would then turn it into a full push.
    if (axis >= PadAxis::Count || std::isnan(value)) return;
    if (recorder_ != nullptr) recorder_->PadAxisEvent(axis, value);
    events_.push_back({EventKind::PadAxis, static_cast<uint8_t>(axis), false, 0, Vector3(value, 0.0f, 0.0f)});
}

void InputState::SensorAcceleration(const Vector3& g) {
    if (recorder_ != nullptr) recorder_->Tilt(g);
    events_.push_back({EventKind::Sensor, 0, false, 0, g});
}

void InputState::SensorLost() {
    if (recorder_ != nullptr) recorder_->Tilt(std::nullopt);
    events_.push_back({EventKind::SensorLost, 0, false, 0, {}});
}

// The release is queued behind the events already received, so a press that came just before it is
// still seen. The recorder writes its releases at once.
void InputState::ReleaseAll() {
    if (recorder_ != nullptr) recorder_->ReleaseAll();
    events_.push_back({EventKind::ReleaseAll, 0, false, 0, {}});
}

// ---- Overrides.

void InputState::SetTilt(std::optional<Vector3> acceleration) {
    if (recorder_ != nullptr) recorder_->Tilt(acceleration);
    // Acceleration reads the override directly, so it takes effect at once and settled_ can stay
    // as it is.
    tiltOverride_ = acceleration;
}

// Axis shows the new value after the next Refresh, which clearing settled_ forces to run. An
// unknown name is neither recorded nor applied.
void InputState::SetAxisOverride(std::string_view name, std::optional<float> value) {
    if (GroupOrWarn(name) == nullptr) return;
    // Cleaned up before recording, so the script holds the value that was used: 3 is recorded as
    // 1, and NaN as 0.
    if (value) value = std::isnan(*value) ? 0.0f : Mathf::Clamp(*value, -1.0f, 1.0f);
    if (recorder_ != nullptr) recorder_->Axis(name, value);
    // GroupOrWarn returns a const pointer, so the group is looked up again for writing. The check
    // above rules out an index of -1.
    groups_[static_cast<size_t>(FindGroup(name))].axisOverride = value;
    settled_ = false;
}

// The value is a level, not an edge: UpdateNamed passes it to the button's switch, so going from
// released to true gives one ButtonDown at the next Refresh.
void InputState::SetButtonOverride(std::string_view name, std::optional<bool> held) {
    if (GroupOrWarn(name) == nullptr) return;
    if (recorder_ != nullptr) recorder_->Button(name, held);
    groups_[static_cast<size_t>(FindGroup(name))].buttonOverride = held;
    settled_ = false;
}

// ---- The loop.

void InputState::Refresh(float unscaledSeconds) {
    // With all at rest and nothing queued, another pass would give the same result. Code that
    // changes a named value outside the queue therefore has to clear settled_, as SetMap and the
    // named overrides do.
    if (settled_ && events_.empty() && pendingText_.empty()) return;
    // A NaN, infinite or negative time counts as 0: events still apply, but ramps stand still.
    const float seconds = std::isfinite(unscaledSeconds) ? std::max(unscaledSeconds, 0.0f) : 0.0f;
    // An ended finger stays for one refresh so its last touch can be reported. Its slot is freed
    // here, before new events look for one.
    for (Finger& finger : fingers_) {
        if (!finger.used) continue;
        if (finger.ended || finger.canceled) {
            finger = Finger{};
            continue;
        }
        finger.began = finger.changed = false;
    }
    for (Switch& key : keys_) key.BeginFrame();
    for (Switch& button : mouseButtons_) button.BeginFrame();
    for (Switch& button : padButtons_) button.BeginFrame();
    inputString_.swap(pendingText_);
    pendingText_.clear();

    // Has to be empty before the loop, since Apply also pushes to it for ReleaseAll. If a key goes
    // down, up and down between two refreshes, the first down applies now, the up in the next
    // refresh and the second down in the one after.
    waiting_.clear();
    for (const Event& event : events_) {
        if (!Apply(event)) waiting_.push_back(event);
    }
    events_.swap(waiting_);

    // Taken after the moves are applied, so several moves in one frame add up to one delta.
    // UpdateNamed reads it for mouse axes and so has to run later.
    mouseDelta_ = mousePosition_ - lastMousePosition_;
    lastMousePosition_ = mousePosition_;
    BuildTouches();
    const bool tiltAtRest = UpdateTilt(seconds);
    const bool namedAtRest = UpdateNamed(seconds);
    for (Switch& key : keys_) key.Latch();
    for (Switch& button : mouseButtons_) button.Latch();
    for (Switch& button : padButtons_) button.Latch();
    // Edges, text, the mouse delta and touches need a further Refresh to clear or update, so one
    // of them left over keeps the state unsettled.
    settled_ = tiltAtRest && namedAtRest && events_.empty() && inputString_.empty() &&
               mouseDelta_ == Vector2() && touches_.empty() && NoEdgesLeft();
}

// Covers the devices only; UpdateNamed reports on the named buttons through its result. Hidden
// fingers count too: they are missing from touches_, but their slots still have to be freed.
bool InputState::NoEdgesLeft() const {
    auto quiet = [](const auto& switches) {
        return std::none_of(switches.begin(), switches.end(), [](const Switch& s) { return s.HasEdge(); });
    };
    const bool fingersGone =
        std::none_of(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.used; });
    return fingersGone && quiet(keys_) && quiet(mouseButtons_) && quiet(padButtons_);
}

// Belongs after the physics code has read its edges. The per-frame down and up flags stay, so
// frame code loses nothing.
void InputState::EndPhysicsStep() {
    auto clear = [](Switch& s) { s.latchedDown = s.latchedUp = false; };
    for (Switch& key : keys_) clear(key);
    for (Switch& button : mouseButtons_) clear(button);
    for (Switch& button : padButtons_) clear(button);
    for (Group& group : groups_) clear(group.button);
}

// Returns false when the event has to wait for the next Refresh, and true when it is done with,
// even if it had no effect.
bool InputState::Apply(const Event& event) {
    // A control that already changed in this refresh keeps its later events for the next one.
    auto applySwitch = [](Switch& s, bool down) {
        if (s.changed) return false;
        s.Set(down);
        return true;
    };
    switch (event.kind) {
        case EventKind::Key:
            return applySwitch(keys_[event.code], event.down);
        case EventKind::PadButton:
            return applySwitch(padButtons_[event.code], event.down);
        // Pad axes and pointer moves carry levels, not edges, so within one refresh the last one
        // wins and none has to wait.
        case EventKind::PadAxis:
            padAxes_[event.code] = event.value.x;
            return true;
        case EventKind::MouseMove:
            mousePosition_ = event.value.xy();
            return true;
        case EventKind::MouseButton: {
            Switch& button = mouseButtons_[event.code];
            if (button.changed) return false;
            const bool wasHeld = button.held;
            button.Set(event.down);
            // Only a real change of button 0 goes on to drive the mouse's finger.
            if (event.code != 0 || wasHeld == button.held) return true;
            Finger* mouse = FindFinger(kMouseFinger);
            if (button.held && mouse == nullptr) {
                // A mouse press starts no finger while a shown real one is down. Hidden, ended and
                // canceled fingers do not count.
                const bool touched = std::any_of(fingers_.begin(), fingers_.end(), [](const Finger& f) {
                    return f.used && !f.mouse && !f.hidden && !f.ended && !f.canceled;
                });
                if (!touched) NewFinger(kMouseFinger, mousePosition_, true);
            } else if (!button.held && mouse != nullptr && !mouse->ended && !mouse->canceled) {
                EndFinger(*mouse, mousePosition_, false);
            }
            return true;
        }
        case EventKind::FingerDown: {
            // If the finger changed in this refresh, the down waits: the finger may just have
            // ended, and then this is a new touch with the same device id, which needs the old
            // slot freed first.
            if (Finger* finger = FindFinger(event.finger)) return !finger->changed;  // a repeated down
            // A real touch takes over from the mouse's finger.
            Finger* mouse = FindFinger(kMouseFinger);
            if (mouse != nullptr && !mouse->ended && !mouse->canceled)
                EndFinger(*mouse, mouse->position, true);
            NewFinger(event.finger, event.value.xy(), false);
            return true;
        }
        case EventKind::FingerMove: {
            Finger* finger = FindFinger(event.finger);
            if (finger == nullptr) return true;
            // A move right after the finger landed waits, so Began is reported where it touched.
            // Moves do not set changed themselves, so several in one refresh collapse into the
            // last position.
            if (finger->changed) return false;
            finger->position = event.value.xy();
            return true;
        }
        case EventKind::FingerUp:
        case EventKind::FingerCancel: {
            Finger* finger = FindFinger(event.finger);
            if (finger == nullptr) return true;
            // A tap that goes down and up between two refreshes shows Began in one and Ended in
            // the next.
            if (finger->changed) return false;
            const bool cancel = event.kind == EventKind::FingerCancel;
            EndFinger(*finger, cancel ? finger->position : event.value.xy(), cancel);
            return true;
        }
        case EventKind::Sensor:
            sensor_ = event.value;
            return true;
        case EventKind::SensorLost:
            sensor_.reset();
            return true;
        case EventKind::ReleaseAll: {
            // A switch that already changed gets its release queued, even if it is up now, because
            // a later press may be waiting: after up, down and ReleaseAll on a held key, the up
            // applies now and the release lines up behind the down.
            auto release = [this](Switch& s, EventKind kind, size_t code) {
                if (!s.held && !s.changed) return;
                if (s.changed) {
                    waiting_.push_back({kind, static_cast<uint8_t>(code), false, 0, {}});
                } else {
                    s.Set(false);
                }
            };
            for (size_t i = 0; i < keys_.size(); ++i) release(keys_[i], EventKind::Key, i);
            for (size_t i = 0; i < padButtons_.size(); ++i) release(padButtons_[i], EventKind::PadButton, i);
            for (size_t i = 0; i < mouseButtons_.size(); ++i) {
                if (mouseButtons_[i].changed) {
                    waiting_.push_back({EventKind::MouseButton, static_cast<uint8_t>(i), false, 0, {}});
                } else {
                    // Mouse buttons go through Apply so that letting go of button 0 also ends the
                    // mouse's finger. That is why the finger loop below skips it.
                    Apply({EventKind::MouseButton, static_cast<uint8_t>(i), false, 0, {}});
                }
            }
            for (Finger& finger : fingers_) {
                if (!finger.used || finger.mouse || finger.ended || finger.canceled) continue;
                // Changed but not ended means the finger landed in this refresh. Its cancel waits,
                // so the game sees Began first.
                if (finger.changed) {
                    waiting_.push_back({EventKind::FingerCancel, 0, false, finger.device, {}});
                } else {
                    EndFinger(finger, finger.position, true);
                }
            }
            padAxes_ = {};
            return true;
        }
    }
    return true;
}

// Also finds a finger that ended in this refresh, as its slot stays used until the next one.
// Callers that care have to check ended and canceled.
InputState::Finger* InputState::FindFinger(int64_t device) {
    for (Finger& finger : fingers_) {
        if (finger.used && finger.device == device) return &finger;
    }
    return nullptr;
}

// With multi-touch off, a finger that lands while a shown one is down is tracked but hidden, so
// its later moves and lift still find a known finger. It takes a slot but no id, and BuildTouches
// leaves it out.
InputState::Finger* InputState::NewFinger(int64_t device, Vector2 position, bool mouse) {
    auto slot = std::find_if(fingers_.begin(), fingers_.end(), [](const Finger& f) { return !f.used; });
    if (slot == fingers_.end()) return nullptr;  // more fingers than a hand has: ignored
    const bool othersDown = std::any_of(fingers_.begin(), fingers_.end(), [](const Finger& f) {
        return f.used && !f.hidden && !f.ended && !f.canceled;
    });
    Finger& finger = *slot;
    finger = Finger{};
    finger.used = true;
    finger.mouse = mouse;
    finger.hidden = !multiTouch_ && othersDown;
    finger.device = device;
    // The counter only grows, so fingers can be sorted by landing time whichever slot they got.
    finger.order = ++fingerOrder_;
    finger.began = finger.changed = true;
    finger.position = finger.previous = position;
    if (!finger.hidden) {
        // The lowest id no shown finger holds, as phones number them.
        for (int id = 0;; ++id) {
            // With ids 0 and 1 shown, a third finger gets 2; once 0 has gone, the next gets 0. A
            // finger that just ended still blocks its id, since its slot is not freed yet.
            const bool taken = std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) {
                return &f != &finger && f.used && !f.hidden && f.id == id;
            });
            if (!taken) {
                finger.id = id;
                break;
            }
        }
    }
    return &finger;
}

// Marks the end for reporting and leaves the slot to Refresh. Setting changed holds back later
// events of this finger.
void InputState::EndFinger(Finger& finger, Vector2 position, bool canceled) {
    finger.position = position;
    (canceled ? finger.canceled : finger.ended) = true;
    finger.changed = true;
}

void InputState::BuildTouches() {
    touches_.clear();
    std::array<Finger*, kMaxFingers> shown{};
    size_t count = 0;
    for (Finger& finger : fingers_) {
        if (finger.used && !finger.hidden) shown[count++] = &finger;
    }
    // Slots are reused, so slot order is not landing order.
    std::sort(shown.begin(), shown.begin() + static_cast<std::ptrdiff_t>(count),
              [](const Finger* a, const Finger* b) { return a->order < b->order; });
    for (size_t i = 0; i < count; ++i) {
        Finger& finger = *shown[i];
        // The mouse's finger follows the pointer while the button is held.
        if (finger.mouse && !finger.changed) finger.position = mousePosition_;
        Touch touch;
        touch.fingerId = finger.id;
        touch.position = finger.position;
        if (finger.began) {
            touch.phase = TouchPhase::Began;
        } else {
            touch.deltaPosition = finger.position - finger.previous;
            if (finger.canceled) {
                touch.phase = TouchPhase::Canceled;
            } else if (finger.ended) {
                touch.phase = TouchPhase::Ended;
            } else {
                // The phase comes from the delta, not from move events, so a finger that moved and
                // came back within one refresh is Stationary.
                touch.phase = touch.deltaPosition == Vector2() ? TouchPhase::Stationary : TouchPhase::Moved;
            }
        }
        // The next refresh measures its delta from here, so this has to follow the subtraction
        // above.
        finger.previous = finger.position;
        touches_.push_back(touch);
    }
}

// Opposite keys cancel to 0. Each axis ramps on its own, then the pair is cut to length 1: 0.8 on
// both has a length of about 1.13, so each becomes about 0.71.
bool InputState::UpdateTilt(float seconds) {
    auto held = [this](KeyCode a, KeyCode b) { return Key(a) || Key(b); };
    const float targetY = (held(KeyCode::Keypad6, KeyCode::Period) ? 1.0f : 0.0f) -
                          (held(KeyCode::Keypad4, KeyCode::Comma) ? 1.0f : 0.0f);
    const float targetX = (Key(KeyCode::Keypad8) ? 1.0f : 0.0f) - (Key(KeyCode::Keypad2) ? 1.0f : 0.0f);
    keyTilt_ = Vector2::ClampMagnitude(
        Vector2(MoveTilt(keyTilt_.x, targetX, seconds), MoveTilt(keyTilt_.y, targetY, seconds)), 1.0f);
    // Keys held on both axes aim at (1, 1), which the cut to length 1 keeps out of reach, so
    // Refresh goes on running while they are held.
    return keyTilt_ == Vector2(targetX, targetY);
}

// The override wins over the sensor, and the sensor over the tilt keys. For the keys, z makes up a
// length of 1 g: a tilt of 0.6 on x gives z = -sqrt(1 - 0.36) = -0.8. The max keeps rounding just
// past length 1 from giving the square root of a negative number.
Vector3 InputState::Acceleration() const {
    if (tiltOverride_) return *tiltOverride_;
    if (sensor_) return *sensor_;
    const float flat = std::sqrt(std::max(0.0f, 1.0f - keyTilt_.SqrMagnitude()));
    return Vector3(keyTilt_.x, keyTilt_.y, -flat);
}

bool InputState::BindingHeld(const InputBinding& binding) const {
    return binding.pad ? padButtons_[binding.code].held : keys_[binding.code].held;
}

// Within an entry the stronger of pad and keys counts, and across a group's entries the strongest
// by size, sign kept. Returns true when the key ramps have reached their targets and no named
// button has an edge left.
bool InputState::UpdateNamed(float seconds) {
    bool atRest = true;
    auto anyHeld = [this](const std::vector<InputBinding>& bindings) {
        return std::any_of(bindings.begin(), bindings.end(),
                           [this](const InputBinding& b) { return BindingHeld(b); });
    };
    for (Group& group : groups_) {
        group.button.BeginFrame();
        float value = 0.0f;
        float raw = 0.0f;
        bool held = false;
        for (int index : group.entries) {
            const AxisSettings& axis = map_.axes[static_cast<size_t>(index)];
            const bool positive = anyHeld(axis.positive);
            const float target = (positive ? 1.0f : 0.0f) - (anyHeld(axis.negative) ? 1.0f : 0.0f);
            float entryValue = 0.0f;
            float entryRaw = 0.0f;
            // Mouse entries scale the frame's delta without ramp, clamp or time step. They leave
            // atRest alone because Refresh checks mouseDelta_ itself.
            if (axis.mouseAxis >= 0) {
                entryValue = entryRaw =
                    (axis.mouseAxis == 0 ? mouseDelta_.x : mouseDelta_.y) * axis.sensitivity;
            } else {
                float& keys = entryValues_[static_cast<size_t>(index)];
                // With snap a reversal starts from 0 instead of unwinding: at 0.6 with target -1,
                // a rate of 3 and 0.02 s, the value becomes -0.06 rather than 0.54.
                if (axis.snap && target != 0.0f && keys * target < 0.0f) keys = 0.0f;
                const AxisTuning& tuning = group.tuning;
                // Sensitivity sets the speed while a key is held, gravity the return after
                // release. A rate of 0 or less jumps straight to the target.
                const float rate = target != 0.0f ? axis.sensitivity * tuning.keySensitivity : axis.gravity;
                keys = rate <= 0.0f ? target : Mathf::MoveTowards(keys, target, rate * seconds);
                atRest = atRest && keys == target;
                // The tuning's dead zone, when set, replaces the entry's. The order matters: 0.6
                // with a zone of 0.2 gives 0.5, a sensitivity of 1.5 makes it 0.75, and the clamp
                // comes last.
                const float pad =
                    axis.padAxis ? Mathf::Clamp(ApplyDeadZone(padAxes_[static_cast<size_t>(*axis.padAxis)],
                                                              tuning.padDeadZone.value_or(axis.deadZone)) *
                                                    tuning.padSensitivity,
                                                -1.0f, 1.0f)
                                 : 0.0f;
                entryValue = Larger(pad, keys);
                // Raw skips the key ramp but keeps the pad's dead zone and sensitivity.
                entryRaw = Larger(pad, target);
                // A pad axis holds the button when pushed either way, while among the bound keys
                // and pad buttons only the positive ones do.
                held = held || std::fabs(pad) >= kAxisPressed;
            }
            if (axis.invert) {
                entryValue = -entryValue;
                entryRaw = -entryRaw;
            }
            // The running value is passed second, so on a tie the earlier entry keeps its place.
            value = Larger(entryValue, value);
            raw = Larger(entryRaw, raw);
            held = held || positive;
        }
        // An axis override replaces both value and raw but not the button, which has an override
        // of its own.
        group.value = group.axisOverride.value_or(value);
        group.raw = group.axisOverride.value_or(raw);
        group.button.Set(group.buttonOverride.value_or(held));
        group.button.Latch();
        atRest = atRest && !group.button.HasEdge();
    }
    return atRest;
}

// ---- Game side.

bool InputState::Key(KeyCode key) const {
    return key < KeyCode::Count && keys_[static_cast<size_t>(key)].held;
}

// The plain edge lasts until the next Refresh that runs, the latched one until EndPhysicsStep. A
// code out of range reads as false.
bool InputState::KeyDown(KeyCode key, bool inPhysics) const {
    if (key >= KeyCode::Count) return false;
    const Switch& s = keys_[static_cast<size_t>(key)];
    return inPhysics ? s.latchedDown : s.down;
}

bool InputState::KeyUp(KeyCode key, bool inPhysics) const {
    if (key >= KeyCode::Count) return false;
    const Switch& s = keys_[static_cast<size_t>(key)];
    return inPhysics ? s.latchedUp : s.up;
}

bool InputState::MouseButton(int button) const {
    return button >= 0 && button < kMouseButtons && mouseButtons_[static_cast<size_t>(button)].held;
}

bool InputState::MouseButtonDown(int button, bool inPhysics) const {
    if (button < 0 || button >= kMouseButtons) return false;
    const Switch& s = mouseButtons_[static_cast<size_t>(button)];
    return inPhysics ? s.latchedDown : s.down;
}

bool InputState::MouseButtonUp(int button, bool inPhysics) const {
    if (button < 0 || button >= kMouseButtons) return false;
    const Switch& s = mouseButtons_[static_cast<size_t>(button)];
    return inPhysics ? s.latchedUp : s.up;
}

int InputState::FindGroup(std::string_view name) const {
    for (size_t i = 0; i < groups_.size(); ++i) {
        if (groups_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// Warns once per name until SetMap clears the list; otherwise a misspelt axis read every frame
// would flood the log. Callers get null and have to fall back themselves.
const InputState::Group* InputState::GroupOrWarn(std::string_view name) const {
    const int index = FindGroup(name);
    if (index >= 0) return &groups_[static_cast<size_t>(index)];
    if (std::find(warnedNames_.begin(), warnedNames_.end(), name) == warnedNames_.end()) {
        warnedNames_.emplace_back(name);
        Log::Warning("No input axis or button is named \"" + std::string(name) +
                     "\" in the input map; it reads 0 and released");
    }
    return nullptr;
}

float InputState::Axis(std::string_view name) const {
    const Group* group = GroupOrWarn(name);
    return group != nullptr ? group->value : 0.0f;
}

float InputState::AxisRaw(std::string_view name) const {
    const Group* group = GroupOrWarn(name);
    return group != nullptr ? group->raw : 0.0f;
}

bool InputState::Button(std::string_view name) const {
    const Group* group = GroupOrWarn(name);
    return group != nullptr && group->button.held;
}

// UpdateNamed merges the bound controls before setting the switch, so pressing a second bound key
// while the first is held gives no new down.
bool InputState::ButtonDown(std::string_view name, bool inPhysics) const {
    const Group* group = GroupOrWarn(name);
    if (group == nullptr) return false;
    return inPhysics ? group->button.latchedDown : group->button.down;
}

// For the same reason, up comes only once the last bound control is let go.
bool InputState::ButtonUp(std::string_view name, bool inPhysics) const {
    const Group* group = GroupOrWarn(name);
    if (group == nullptr) return false;
    return inPhysics ? group->button.latchedUp : group->button.up;
}

}  // namespace vtr
