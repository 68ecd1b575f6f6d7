/*
 * Reads a JSON timeline of input events and plays it into an InputState. Load reads the file and
 * hands its text to Parse, which has ReadAction check each event and files it in one of two lists,
 * by frame number or by seconds; both are sorted before the script is returned. Feed then takes
 * what has become due from the fronts of the lists, and Apply turns each event into the InputState
 * call for its action. Key, button, axis and phase names are resolved while parsing, so Apply
 * casts the stored codes back without checking them.
 */
#include "platform/input/input_script.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/input/input_state.h"
#include "platform/io/json.h"

namespace vtr {
namespace {

using Json = nlohmann::json;

// Thrown by the readers below with the JSON path already in the text. Parse catches it and puts
// the name of the script in front.
struct Fault {
    std::string text;
};

// Marks a mouse event that only moves. It cannot be mistaken for a real button, because ReadAction
// accepts button numbers below InputState::kMouseButtons only.
constexpr uint8_t kNoButton = 0xFF;
// Larger scripts are refused instead of read whole: a long test needs a few thousand events.
constexpr std::uintmax_t kMaxScriptBytes = 16u << 20;

// The reference points into OBJECT, so the parsed document has to outlive it. A member that is
// present but null counts as found, which lets axis and button events use null as a value.
const Json& Member(const Json& object, const char* key, const std::string& path) {
    auto it = object.find(key);
    if (it == object.end()) throw Fault{path + ": \"" + key + "\" is missing"};
    return *it;
}

// Reports the first member that is not in ALLOWED, together with the list of allowed names, so
// that a misspelt optional field fails instead of being ignored.
void OnlyKeys(const Json& object, std::initializer_list<std::string_view> allowed, const std::string& path) {
    for (const auto& [key, value] : object.items()) {
        if (std::find(allowed.begin(), allowed.end(), key) != allowed.end()) continue;
        std::string known;
        for (std::string_view name : allowed) known += (known.empty() ? "" : ", ") + std::string(name);
        throw Fault{JsonChildPath(path, key) + ": unknown field (known here: " + known + ")"};
    }
}

const Json& Object(const Json& value, const std::string& path) {
    if (!value.is_object()) throw Fault{path + ": an object is expected"};
    return value;
}

float Number(const Json& value, const std::string& path) {
    if (!value.is_number() || !std::isfinite(value.get<double>()))
        throw Fault{path + ": a number is expected"};
    return value.get<float>();
}

bool Bool(const Json& value, const std::string& path) {
    if (!value.is_boolean()) throw Fault{path + ": true or false is expected"};
    return value.get<bool>();
}

// Returns a reference into the JSON value, not a copy; the names read through it are used while
// the document is still alive.
const std::string& String(const Json& value, const std::string& path) {
    if (!value.is_string()) throw Fault{path + ": a text is expected"};
    return value.get_ref<const std::string&>();
}

// Needs both coordinates: an event with "x" alone fails with "y" reported as missing. Sets
// hasPosition only after both were read.
void ReadPosition(const Json& object, const std::string& path, InputScript::Event& event) {
    event.value.x = Number(Member(object, "x", path), JsonChildPath(path, "x"));
    event.value.y = Number(Member(object, "y", path), JsonChildPath(path, "y"));
    event.hasPosition = true;
}

// Finds the one action of ENTRY and fills EVENT with its checked values. The fields are shared
// between actions: code holds a key, mouse button, pad button or pad axis, and value holds a
// position, a tilt or, in x alone, an axis value. Which meaning applies follows from event.action.
// The frame or time is set by Parse.
void ReadAction(const Json& entry, const std::string& path, InputScript::Event& event) {
    using Action = InputScript::Action;
    static constexpr std::string_view kActions[] = {"key",  "touch",  "tilt", "mouse",
                                                    "axis", "button", "pad",  "text"};
    std::string_view action;
    // Goes through all the names instead of stopping at the first hit, so that a second action is
    // noticed: an entry with "key" and "text" is refused with both names in the message.
    for (std::string_view name : kActions) {
        if (!entry.contains(name)) continue;
        if (!action.empty())
            throw Fault{path + ": one action per event, not both \"" + std::string(action) + "\" and \"" +
                        std::string(name) + "\""};
        action = name;
    }
    if (action.empty())
        throw Fault{path + ": no action (key, touch, tilt, mouse, axis, button, pad or text)"};
    const std::string actionPath = JsonChildPath(path, action);
    const Json& value = entry.at(std::string(action));
    // A key event is handled apart because its "down" stands beside "key" in the entry itself. The
    // other actions keep their details inside their own value, so after this branch the entry may
    // hold nothing but its due point and the action.
    if (action == "key") {
        OnlyKeys(entry, {"frame", "time", "key", "down"}, path);
        const std::string& name = String(value, actionPath);
        auto key = KeyCodeFromName(name);
        if (!key) throw Fault{actionPath + ": \"" + name + "\" is not a key name"};
        event.action = Action::Key;
        event.code = static_cast<uint8_t>(*key);
        event.down = Bool(Member(entry, "down", path), JsonChildPath(path, "down"));
        return;
    }
    OnlyKeys(entry, {"frame", "time", action}, path);
    if (action == "touch") {
        Object(value, actionPath);
        OnlyKeys(value, {"id", "phase", "x", "y"}, actionPath);
        const Json& id = Member(value, "id", actionPath);
        // A number written as 1.0 is refused too, since JSON floats do not count as integers here.
        if (!id.is_number_integer() || id.get<int64_t>() < 0) {
            throw Fault{JsonChildPath(actionPath, "id") + ": a finger number of 0 or more is expected"};
        }
        const std::string& phaseName =
            String(Member(value, "phase", actionPath), JsonChildPath(actionPath, "phase"));
        auto phase = TouchPhaseFromName(phaseName);
        if (!phase) {
            throw Fault{JsonChildPath(actionPath, "phase") + ": \"" + phaseName +
                        "\" is not Began, Moved, Stationary, Ended or Canceled"};
        }
        event.action = Action::Touch;
        event.finger = id.get<int64_t>();
        event.phase = *phase;
        // A cancelled touch needs no position, as Apply passes on only the finger. "x" and "y" are
        // still accepted for it but not read.
        if (*phase != TouchPhase::Canceled) ReadPosition(value, actionPath, event);
    } else if (action == "tilt") {
        event.action = Action::Tilt;
        // Null is a valid setting, not a missing one: it clears hasValue, and Apply then passes
        // SetTilt an empty optional.
        if (value.is_null()) {
            event.hasValue = false;
            return;
        }
        if (!value.is_array() || value.size() != 3)
            throw Fault{actionPath + ": [x, y, z] in g or null is expected"};
        event.value = Vector3(Number(value[0], JsonChildPath(actionPath, size_t{0})),
                              Number(value[1], JsonChildPath(actionPath, size_t{1})),
                              Number(value[2], JsonChildPath(actionPath, size_t{2})));
    } else if (action == "mouse") {
        Object(value, actionPath);
        OnlyKeys(value, {"x", "y", "button", "down"}, actionPath);
        event.action = Action::Mouse;
        // Either coordinate starts the position, and ReadPosition then insists on both. Position
        // and button are each optional, but the check at the end of this branch demands at least
        // one of them.
        if (value.contains("x") || value.contains("y")) ReadPosition(value, actionPath, event);
        event.code = kNoButton;
        if (value.contains("button")) {
            const Json& button = value.at("button");
            if (!button.is_number_integer() || button.get<int64_t>() < 0 ||
                button.get<int64_t>() >= InputState::kMouseButtons) {
                throw Fault{JsonChildPath(actionPath, "button") +
                            ": 0 (left), 1 (right) or 2 (middle) is expected"};
            }
            event.code = static_cast<uint8_t>(button.get<int64_t>());
            event.down = Bool(Member(value, "down", actionPath), JsonChildPath(actionPath, "down"));
        } else if (value.contains("down")) {
            // Without this fault, a "down" with no button would pass the list of known fields and
            // have no effect.
            throw Fault{JsonChildPath(actionPath, "down") + ": \"down\" needs a \"button\""};
        }
        if (!event.hasPosition && event.code == kNoButton)
            throw Fault{actionPath + ": neither a position nor a button"};
    } else if (action == "axis" || action == "button") {
        Object(value, actionPath);
        // Both actions have the same shape, a name plus one setting, and differ in the name and
        // type of that setting: a number in "value" for an axis, true or false in "down" for a
        // button.
        const char* field = action == "axis" ? "value" : "down";
        OnlyKeys(value, {"name", field}, actionPath);
        event.action = action == "axis" ? Action::Axis : Action::Button;
        // The name is not compared with the input map here, so a script can be parsed without one;
        // a misspelt name is not reported at this point.
        event.text = String(Member(value, "name", actionPath), JsonChildPath(actionPath, "name"));
        const Json& setting = Member(value, field, actionPath);
        const std::string settingPath = JsonChildPath(actionPath, field);
        // As with tilt, null means no value: Apply passes an empty optional as the override
        // instead of 0 or false.
        if (setting.is_null()) {
            event.hasValue = false;
        } else if (event.action == Action::Axis) {
            event.value.x = Number(setting, settingPath);
        } else {
            event.down = Bool(setting, settingPath);
        }
    } else if (action == "pad") {
        Object(value, actionPath);
        // The presence of "button" chooses the form. Anything else is read as an axis, so an empty
        // object is reported as lacking "axis".
        if (value.contains("button")) {
            OnlyKeys(value, {"button", "down"}, actionPath);
            const std::string& name = String(value.at("button"), JsonChildPath(actionPath, "button"));
            auto button = PadButtonFromName(name);
            if (!button)
                throw Fault{JsonChildPath(actionPath, "button") + ": \"" + name +
                            "\" is not a pad button name"};
            event.action = Action::PadButton;
            event.code = static_cast<uint8_t>(*button);
            event.down = Bool(Member(value, "down", actionPath), JsonChildPath(actionPath, "down"));
        } else {
            OnlyKeys(value, {"axis", "value"}, actionPath);
            const std::string& name =
                String(Member(value, "axis", actionPath), JsonChildPath(actionPath, "axis"));
            auto axis = PadAxisFromName(name);
            if (!axis)
                throw Fault{JsonChildPath(actionPath, "axis") + ": \"" + name + "\" is not a pad axis name"};
            event.action = Action::PadAxis;
            event.code = static_cast<uint8_t>(*axis);
            // Out-of-range pad values are clamped, not refused: 1.5 becomes 1. The value of an
            // "axis" event above is stored without clamping.
            event.value.x = std::clamp(
                Number(Member(value, "value", actionPath), JsonChildPath(actionPath, "value")), -1.0f, 1.0f);
        }
    } else {
        event.action = Action::Text;
        event.text = String(value, actionPath);
    }
}

}  // namespace

// Gives nothing and sets ERROR if the file cannot be sized, is too large or cannot be read;
// otherwise the result is that of Parse. The size is asked with an error code, so a missing file
// ends in a message and not in an exception.
std::optional<InputScript> InputScript::Load(const std::filesystem::path& file, std::string& error) {
    const std::string shown = "Input script \"" + file.string() + "\"";
    std::error_code sizeError;
    const std::uintmax_t size = std::filesystem::file_size(file, sizeError);
    if (sizeError) {
        error = shown + ": " + sizeError.message();
        return std::nullopt;
    }
    if (size > kMaxScriptBytes) {
        error = shown + ": larger than 16 MiB";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A failed open also shows up here, since it leaves the stream in a failed state and the copy
    // above then adds no text.
    if (!in) {
        error = shown + ": cannot be read";
        return std::nullopt;
    }
    return Parse(text.str(), file.string(), error);
}

// SOURCE is used only to label messages; no file is opened here. The first fault ends the parse,
// and the events read up to then are dropped with the local script.
std::optional<InputScript> InputScript::Parse(std::string_view text, std::string_view source,
                                              std::string& error) {
    const std::string shown = "Input script \"" + std::string(source) + "\"";
    JsonParseResult parsed = ParseJson(text);
    if (!parsed) {
        error = shown + ": " + parsed.error;
        return std::nullopt;
    }
    try {
        const Json& root = Object(*parsed.value, "the top level");
        OnlyKeys(root, {"events"}, "");
        const Json& events = Member(root, "events", "the top level");
        if (!events.is_array()) throw Fault{"/events: a list of events is expected"};
        InputScript script;
        for (size_t i = 0; i < events.size(); ++i) {
            const std::string path = JsonChildPath("/events", i);
            const Json& entry = Object(events[i], path);
            Event event;
            // The place in the file is kept because sorting loses it; Feed needs it to choose
            // between an event due by frame and one due by time.
            event.index = i;
            const bool byFrame = entry.contains("frame");
            // Equal answers mean that both are given or neither is, and both cases are refused:
            // the event must belong to exactly one list.
            if (byFrame == entry.contains("time"))
                throw Fault{path + ": either \"frame\" or \"time\" is needed"};
            if (byFrame) {
                const Json& frame = entry.at("frame");
                if (!frame.is_number_integer() || frame.get<int64_t>() < 0) {
                    throw Fault{JsonChildPath(path, "frame") + ": a frame number of 0 or more is expected"};
                }
                event.frame = frame.get<int64_t>();
            } else {
                event.time = Number(entry.at("time"), JsonChildPath(path, "time"));
                if (event.time < 0.0)
                    throw Fault{JsonChildPath(path, "time") + ": seconds of 0 or more are expected"};
            }
            ReadAction(entry, path, event);
            (byFrame ? script.byFrame_ : script.byTime_).push_back(std::move(event));
        }
        // Feed looks only at the front of each list, so the lists must be in due order. The sort
        // is stable to keep file order among equals: events at frames 5, 2, 5 become 2, first 5,
        // second 5, so a press and a release in the same frame are not swapped.
        std::stable_sort(script.byFrame_.begin(), script.byFrame_.end(),
                         [](const Event& a, const Event& b) { return a.frame < b.frame; });
        std::stable_sort(script.byTime_.begin(), script.byTime_.end(),
                         [](const Event& a, const Event& b) { return a.time < b.time; });
        return script;
    } catch (const Fault& fault) {
        error = shown + ": " + fault.text;
        return std::nullopt;
    }
}

// Applies each event whose frame or time has been reached, once. The two cursors only move
// forward, so FRAME and SECONDS should not run backwards between calls. Events whose moment fell
// between two calls are not skipped, because the tests are "at or before" and not "equal".
void InputScript::Feed(InputState& state, int64_t frame, double seconds) {
    // Both lists are due up to some point; what is due goes in file order.
    while (true) {
        const bool frameDue = nextByFrame_ < byFrame_.size() && byFrame_[nextByFrame_].frame <= frame;
        const bool timeDue = nextByTime_ < byTime_.size() && byTime_[nextByTime_].time <= seconds;
        if (!frameDue && !timeDue) return;
        // With both fronts due, the one earlier in the file goes first: if event 0 is set for
        // frame 3 and event 1 for 0.05 s, a call with frame 3 and 0.06 s applies event 0, then
        // event 1. With one due, that one is taken.
        const bool takeFrame =
            frameDue && (!timeDue || byFrame_[nextByFrame_].index < byTime_[nextByTime_].index);
        // The cursor moves on as the event is picked, so the next round of the loop sees the
        // following one and the loop comes to an end.
        Apply(takeFrame ? byFrame_[nextByFrame_++] : byTime_[nextByTime_++], state);
    }
}

void InputScript::Apply(const Event& event, InputState& state) const {
    // Means something only for touch and mouse events; the other actions do not use it.
    const Vector2 position = event.value.xy();
    switch (event.action) {
        case Action::Key:
            state.KeyEvent(static_cast<KeyCode>(event.code), event.down);
            break;
        case Action::Touch:
            switch (event.phase) {
                case TouchPhase::Began:
                    state.FingerDown(event.finger, position);
                    break;
                // Both phases become a move; for a stationary finger the script supplies the
                // position again, since only a cancelled touch may leave it out.
                case TouchPhase::Moved:
                case TouchPhase::Stationary:
                    state.FingerMoved(event.finger, position);
                    break;
                case TouchPhase::Ended:
                    state.FingerUp(event.finger, position);
                    break;
                case TouchPhase::Canceled:
                    state.FingerCanceled(event.finger);
                    break;
            }
            break;
        case Action::Tilt:
            // Both branches are spelled out as optionals because a Vector3 and std::nullopt have
            // no common type for the conditional. The overrides below do the same.
            state.SetTilt(event.hasValue ? std::optional<Vector3>(event.value) : std::nullopt);
            break;
        case Action::Mouse:
            // The move comes before the button, so one event can carry the pointer to a place and
            // press there; in the other order the press would arrive while the old position was
            // still set.
            if (event.hasPosition) state.MouseMoved(position);
            if (event.code != kNoButton) state.MouseButtonEvent(event.code, event.down);
            break;
        case Action::Axis:
            state.SetAxisOverride(event.text,
                                  event.hasValue ? std::optional<float>(event.value.x) : std::nullopt);
            break;
        case Action::Button:
            state.SetButtonOverride(event.text,
                                    event.hasValue ? std::optional<bool>(event.down) : std::nullopt);
            break;
        case Action::PadButton:
            state.PadButtonEvent(static_cast<PadButton>(event.code), event.down);
            break;
        case Action::PadAxis:
            state.PadAxisEvent(static_cast<PadAxis>(event.code), event.value.x);
            break;
        case Action::Text:
            state.TextTyped(event.text);
            break;
    }
}

}  // namespace vtr
