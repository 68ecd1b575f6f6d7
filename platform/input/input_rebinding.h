#pragma once
// The player's own bindings, laid over the project's input map. A slot is one direction of one
// named axis or button on one device: ("Throttle", positive, keyboard), ("Horizontal", negative,
// pad). A keyboard slot holds a key; a pad slot holds a pad button, or, for a name that has a pad
// axis entry in the map, that pad axis (the stick or trigger moved past kAxisCaptureThreshold).
//
// Rebind puts a control in a slot. When another of the offered slots already holds the control,
// the two swap (the other takes this slot's old control) or, when this slot held nothing on its
// device, the rebinding is refused with a message naming the other slot.
//
// The player's bindings are stored as one text (the settings store's "InputBindings"): a JSON
// list of every offered slot with its control, [{"action": "Throttle", "negative": false,
// "device": "Keyboard", "control": "UpArrow"}, ...]. Reading them onto the project's map gives the
// map that was saved, whatever the project's map held for those slots.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/input/input_map.h"

namespace vtr {

enum class BindingDevice { Keyboard, Pad };

struct BindingSlot {
    std::string action;
    bool negative = false;
    BindingDevice device = BindingDevice::Keyboard;
    bool operator==(const BindingSlot&) const = default;
};

struct BoundControl {
    enum class Kind { None, Key, PadButton, PadAxis } kind = Kind::None;
    uint8_t code = 0;  // KeyCode, PadButton or PadAxis
    bool operator==(const BoundControl&) const = default;
};

// A pad axis must move this far (of 1) to be taken as a binding, so a drifting stick never is.
inline constexpr float kAxisCaptureThreshold = 0.5f;

// "W", "PadA", "LeftX" (a pad axis); "" for none.
std::string ControlName(const BoundControl& control);
std::optional<BoundControl> ControlFromName(std::string_view name);

// What SLOT holds in MAP.
BoundControl Bound(const InputMap& map, const BindingSlot& slot);
// Whether SLOT can hold CONTROL (a key on the keyboard; on a pad a button, or an axis when the
// map has a pad axis entry of that name).
bool Accepts(const InputMap& map, const BindingSlot& slot, const BoundControl& control);

struct RebindResult {
    bool done = false;
    std::optional<BindingSlot> swappedWith;  // the slot that took the old control
    std::string message;                     // why it was refused
};
// Puts CONTROL into SLOT of MAP, swapping with or refusing for the slot among OFFERED holding it.
RebindResult Rebind(InputMap& map, const BindingSlot& slot, const BoundControl& control,
                    std::span<const BindingSlot> offered);

// The stored text of OFFERED's controls in MAP.
std::string SaveBindings(const InputMap& map, std::span<const BindingSlot> offered);
// Lays the stored TEXT over MAP; false (with one warning naming the fault, MAP unchanged) when the
// text is not a list of slots this map has.
bool LoadBindings(InputMap& map, std::string_view text);

inline constexpr std::string_view kBindingsKey = "InputBindings";

}  // namespace vtr
