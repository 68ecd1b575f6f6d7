/*
 * Reads and changes which key, pad button or pad axis a slot (action, direction, device) holds in
 * an InputMap, and turns those bindings into JSON text and back. Bound and SetBound find their
 * entry through the same two lookups, so what one writes the other reads. Rebind and LoadBindings
 * both check a control with Accepts before SetBound stores it. Rebind also resolves conflicts
 * among the offered slots, while LoadBindings applies a saved list as it stands.
 */
#include "platform/input/input_rebinding.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/base/log.h"

namespace vtr {
namespace {

constexpr std::string_view kPadPrefix = "Pad";

bool IsPad(const BoundControl& control) {
    return control.kind == BoundControl::Kind::PadButton || control.kind == BoundControl::Kind::PadAxis;
}

bool KeyEntry(const AxisSettings& axis) {
    // An entry with a pad axis or a mouse axis does not count, even if it also lists keys.
    return !axis.padAxis && axis.mouseAxis < 0;
}

AxisSettings* PadAxisEntry(InputMap& map, std::string_view action) {
    for (AxisSettings& axis : map.axes) {
        if (axis.name == action && axis.padAxis) return &axis;
    }
    return nullptr;
}

const AxisSettings* PadAxisEntry(const InputMap& map, std::string_view action) {
    // The cast only lets both overloads share one search; nothing is written, and the result is
    // const again.
    return PadAxisEntry(const_cast<InputMap&>(map), action);
}

std::vector<InputBinding>& List(AxisSettings& axis, bool negative) {
    return negative ? axis.negative : axis.positive;
}

// The key entry of SLOT's name whose list holds a binding of SLOT's device, else the first key
// entry of the name; nullptr when the name has none.
AxisSettings* KeyEntryOf(InputMap& map, const BindingSlot& slot) {
    const bool pad = slot.device == BindingDevice::Pad;
    AxisSettings* first = nullptr;
    for (AxisSettings& axis : map.axes) {
        if (axis.name != slot.action || !KeyEntry(axis)) continue;
        if (first == nullptr) first = &axis;
        const auto& list = List(axis, slot.negative);
        // Entries may share a name, so the one already serving the device is preferred. With
        // "ShiftUp" split into one entry holding E and a second holding PadRightShoulder, a pad
        // slot gets the second and a keyboard slot the first.
        if (std::any_of(list.begin(), list.end(), [&](const InputBinding& b) { return b.pad == pad; }))
            return &axis;
    }
    return first;
}

bool HasName(const InputMap& map, std::string_view action) {
    return std::any_of(map.axes.begin(), map.axes.end(),
                       [&](const AxisSettings& a) { return a.name == action; });
}

// Puts CONTROL into SLOT without looking at the other slots.
void SetBound(InputMap& map, const BindingSlot& slot, const BoundControl& control) {
    // If the action has a pad axis entry, its pad slot means that axis and not a button in a list;
    // the slot's direction plays no part.
    if (slot.device == BindingDevice::Pad) {
        if (AxisSettings* axisEntry = PadAxisEntry(map, slot.action)) {
            if (control.kind == BoundControl::Kind::PadAxis)
                axisEntry->padAxis = static_cast<PadAxis>(control.code);
            return;
        }
    }
    AxisSettings* entry = KeyEntryOf(map, slot);
    if (entry == nullptr) {
        if (control.kind == BoundControl::Kind::None) return;
        map.axes.push_back(AxisSettings{});
        map.axes.back().name = slot.action;
        // The pointer is taken after push_back, which may move the whole vector and invalidate
        // earlier pointers into it.
        entry = &map.axes.back();
    }
    const bool pad = slot.device == BindingDevice::Pad;
    auto& list = List(*entry, slot.negative);
    // The new control takes the place of the device's first old one, so that the order of the list
    // does not depend on the order in which its slots were set.
    const auto firstOld =
        std::find_if(list.begin(), list.end(), [&](const InputBinding& b) { return b.pad == pad; });
    // The index is taken before the erase, which invalidates the iterator. Nothing in front of the
    // first old binding is removed, so the index still fits afterwards. Setting S on the keyboard
    // slot of [PadA, W, UpArrow] gives index 1, leaves [PadA] and ends as [PadA, S]: both old keys
    // give way to the one new key. With no old binding the index is the list's size, and the
    // control is appended.
    const size_t at = static_cast<size_t>(firstOld - list.begin());
    list.erase(std::remove_if(list.begin(), list.end(), [&](const InputBinding& b) { return b.pad == pad; }),
               list.end());
    if (control.kind != BoundControl::Kind::None)
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(at, list.size())),
                    InputBinding{pad, control.code});
}

}  // namespace

// ControlFromName reverses this for saved bindings; an unbound control becomes "", which is read
// back as unbound.
std::string ControlName(const BoundControl& control) {
    switch (control.kind) {
        case BoundControl::Kind::Key:
            return std::string(KeyCodeName(static_cast<KeyCode>(control.code)));
        case BoundControl::Kind::PadButton:
            return std::string(kPadPrefix) + std::string(PadButtonName(static_cast<PadButton>(control.code)));
        case BoundControl::Kind::PadAxis:
            return std::string(PadAxisName(static_cast<PadAxis>(control.code)));
        case BoundControl::Kind::None:
            break;
    }
    return {};
}

// Key names are tried first, then "Pad" plus a button name, then bare axis names such as
// "RightTrigger". The empty string is a valid "nothing bound", unlike nullopt, which means the
// name is unknown.
std::optional<BoundControl> ControlFromName(std::string_view name) {
    if (name.empty()) return BoundControl{};
    if (auto key = KeyCodeFromName(name))
        return BoundControl{BoundControl::Kind::Key, static_cast<uint8_t>(*key)};
    if (name.starts_with(kPadPrefix)) {
        if (auto button = PadButtonFromName(name.substr(kPadPrefix.size())))
            return BoundControl{BoundControl::Kind::PadButton, static_cast<uint8_t>(*button)};
    }
    if (auto axis = PadAxisFromName(name))
        return BoundControl{BoundControl::Kind::PadAxis, static_cast<uint8_t>(*axis)};
    return std::nullopt;
}

BoundControl Bound(const InputMap& map, const BindingSlot& slot) {
    if (slot.device == BindingDevice::Pad) {
        if (const AxisSettings* axisEntry = PadAxisEntry(map, slot.action))
            return {BoundControl::Kind::PadAxis, static_cast<uint8_t>(*axisEntry->padAxis)};
    }
    // KeyEntryOf changes nothing in the map, so casting away const here only reuses its search.
    const AxisSettings* entry = KeyEntryOf(const_cast<InputMap&>(map), slot);
    if (entry == nullptr) return {};
    const bool pad = slot.device == BindingDevice::Pad;
    for (const InputBinding& binding : slot.negative ? entry->negative : entry->positive) {
        // Only the first binding of the device is reported: a keyboard slot holding [UpArrow, W]
        // reads as UpArrow.
        if (binding.pad == pad)
            return {pad ? BoundControl::Kind::PadButton : BoundControl::Kind::Key, binding.code};
    }
    return {};
}

bool Accepts(const InputMap& map, const BindingSlot& slot, const BoundControl& control) {
    if (control.kind == BoundControl::Kind::None) return true;
    if (slot.device == BindingDevice::Keyboard) return control.kind == BoundControl::Kind::Key;
    if (!IsPad(control)) return false;
    const bool hasAxis = PadAxisEntry(map, slot.action) != nullptr;
    // The kinds must match: an action with a pad axis entry takes only another axis, and one
    // without takes only buttons. "Throttle" on RightTrigger therefore refuses PadA.
    return hasAxis == (control.kind == BoundControl::Kind::PadAxis);
}

RebindResult Rebind(InputMap& map, const BindingSlot& slot, const BoundControl& control,
                    std::span<const BindingSlot> offered) {
    RebindResult result;
    if (!Accepts(map, slot, control)) {
        result.message = "\"" + ControlName(control) + "\" cannot be bound to " + slot.action;
        return result;
    }
    // The old control is read before anything changes, because the swap below hands it to the
    // other slot.
    const BoundControl old = Bound(map, slot);
    // Returning early also keeps any further keys in the slot's list, which SetBound would replace
    // with this single one.
    if (old == control) {
        result.done = true;
        return result;
    }
    for (const BindingSlot& other : offered) {
        if (other == slot || other.device != slot.device || !(Bound(map, other) == control)) continue;
        // An empty slot has nothing to give in exchange, so the request is refused with the map
        // unchanged instead of leaving the other action unbound.
        if (old.kind == BoundControl::Kind::None) {
            result.message = "\"" + ControlName(control) + "\" is already bound to " + other.action;
            return result;
        }
        // With Gas on W and Brake on S, binding Gas to S gives Brake W and then Gas S. The old
        // control needs no Accepts check: it has the same kind as the one the other slot gives up.
        // Only slots in the offered list are compared, and the search stops at the first holder.
        SetBound(map, other, old);
        result.swappedWith = other;
        break;
    }
    SetBound(map, slot, control);
    result.done = true;
    return result;
}

std::string SaveBindings(const InputMap& map, std::span<const BindingSlot> offered) {
    nlohmann::json list = nlohmann::json::array();
    for (const BindingSlot& slot : offered) {
        if (!HasName(map, slot.action)) continue;  // a project without the action has nothing to keep
        list.push_back({{"action", slot.action},
                        {"negative", slot.negative},
                        {"device", slot.device == BindingDevice::Pad ? "Pad" : "Keyboard"},
                        {"control", ControlName(Bound(map, slot))}});
    }
    return list.dump();
}

bool LoadBindings(InputMap& map, std::string_view text) {
    // With exceptions switched off, malformed text yields a discarded value, which is not an array
    // and so fails the test below.
    const nlohmann::json list = nlohmann::json::parse(text, nullptr, false);
    const auto fail = [](const std::string& why) {
        Log::Warning("Settings: \"" + std::string(kBindingsKey) + "\" " + why +
                     "; the game's own bindings are used");
        return false;
    };
    if (!list.is_array()) return fail("is not a list of bindings");
    // Entries are applied to a copy, so a fault in a later one leaves the caller's map as it was,
    // with none of the list applied.
    InputMap result = map;
    for (size_t i = 0; i < list.size(); ++i) {
        const nlohmann::json& item = list[i];
        const std::string at = "entry " + std::to_string(i);
        // The order matters: value() throws on anything but an object, and [] on a const object
        // needs the key to exist. A missing field defaults to null and so fails its type test.
        if (!item.is_object() || !item.contains("action") || !item["action"].is_string() ||
            !item.value("negative", nlohmann::json()).is_boolean() ||
            !item.value("device", nlohmann::json()).is_string() ||
            !item.value("control", nlohmann::json()).is_string())
            return fail(at + " is not an action, a direction, a device and a control");
        BindingSlot slot{item["action"].get<std::string>(), item["negative"].get<bool>()};
        const std::string device = item["device"].get<std::string>();
        if (device != "Keyboard" && device != "Pad") return fail(at + " names the device \"" + device + "\"");
        slot.device = device == "Pad" ? BindingDevice::Pad : BindingDevice::Keyboard;
        // Without this check SetBound would add a new entry for an action the map does not know.
        if (!HasName(result, slot.action))
            return fail(at + " names the action \"" + slot.action + "\", which the game has not");
        const std::optional<BoundControl> control = ControlFromName(item["control"].get<std::string>());
        if (!control || !Accepts(result, slot, *control))
            return fail(at + " binds \"" + item["control"].get<std::string>() + "\", which " + slot.action +
                        " cannot take");
        // No swapping here: the list describes a finished state, and exchanging controls midway
        // would disturb slots already set. If a slot appears twice, the later entry wins.
        SetBound(result, slot, *control);
    }
    map = std::move(result);
    return true;
}

}  // namespace vtr
