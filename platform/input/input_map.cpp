/*
 * Turns the "input" JSON section into an InputMap, or into one message about the first thing wrong
 * with it. FromJson walks the entries in order and gives each to ReadAxis, which passes most
 * fields on to small readers; the JSON path grows on the way down, so a message can point at the
 * exact item. A bad value throws a Fault, which FromJson catches, so a map is returned whole or
 * not at all.
 */
#include "platform/input/input_map.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/io/json.h"

namespace vtr {
namespace {

constexpr std::string_view kPadPrefix = "Pad";

// Carries a finished message, path included, from a reader up to FromJson. It is not a
// std::exception, and FromJson catches this type only, so other exceptions pass on to the caller.
struct Fault {
    std::string text;
};

std::optional<InputBinding> BindingFromName(std::string_view name) {
    // Key names are tried first, so a key would win over a pad button of the same full name.
    // Otherwise "PadA" is looked up as the pad button "A", with the prefix cut off.
    if (auto key = KeyCodeFromName(name)) return InputBinding{false, static_cast<uint8_t>(*key)};
    if (name.starts_with(kPadPrefix)) {
        if (auto button = PadButtonFromName(name.substr(kPadPrefix.size()))) {
            return InputBinding{true, static_cast<uint8_t>(*button)};
        }
    }
    return std::nullopt;
}

std::vector<InputBinding> ReadBindings(const nlohmann::json& value, const std::string& path) {
    if (!value.is_array()) throw Fault{path + ": a list of key or pad button names is expected"};
    std::vector<InputBinding> bindings;
    for (size_t i = 0; i < value.size(); ++i) {
        const std::string itemPath = JsonChildPath(path, i);
        if (!value[i].is_string()) throw Fault{itemPath + ": a key or pad button name is expected"};
        const auto& name = value[i].get_ref<const std::string&>();
        auto binding = BindingFromName(name);
        if (!binding) throw Fault{itemPath + ": \"" + name + "\" is not a key or pad button name"};
        bindings.push_back(*binding);
    }
    return bindings;
}

float ReadRate(const nlohmann::json& value, const std::string& path, float upper) {
    if (!value.is_number()) throw Fault{path + ": a number is expected"};
    const double number = value.get<double>();
    // Checked as a double, before narrowing, with both ends allowed: for an upper bound of 1000, 0
    // and 1000 pass and 1000.5 fails. The finite check is needed because NaN would get through
    // both comparisons.
    if (!std::isfinite(number) || number < 0.0 || number > upper) {
        throw Fault{path + ": " + value.dump() + " is outside 0.." + std::to_string(static_cast<int>(upper))};
    }
    return static_cast<float>(number);
}

bool ReadBool(const nlohmann::json& value, const std::string& path) {
    if (!value.is_boolean()) throw Fault{path + ": true or false is expected"};
    return value.get<bool>();
}

AxisSettings ReadAxis(const nlohmann::json& entry, const std::string& path) {
    if (!entry.is_object()) throw Fault{path + ": an object is expected"};
    AxisSettings axis;
    // Fields that are not given keep the defaults of AxisSettings. Checks that need the whole
    // entry wait until after the loop, so no order of fields is assumed.
    bool named = false;
    for (const auto& [key, value] : entry.items()) {
        const std::string fieldPath = JsonChildPath(path, key);
        if (key == "name") {
            if (!value.is_string() || value.get_ref<const std::string&>().empty()) {
                throw Fault{fieldPath + ": a non-empty name is expected"};
            }
            axis.name = value.get<std::string>();
            named = true;
        } else if (key == "positive") {
            axis.positive = ReadBindings(value, fieldPath);
        } else if (key == "negative") {
            axis.negative = ReadBindings(value, fieldPath);
        } else if (key == "padAxis") {
            if (!value.is_string()) throw Fault{fieldPath + ": a pad axis name is expected"};
            axis.padAxis = PadAxisFromName(value.get_ref<const std::string&>());
            if (!axis.padAxis)
                throw Fault{fieldPath + ": \"" + value.get<std::string>() + "\" is not a pad axis name"};
        } else if (key == "mouse") {
            // A value of another JSON type compares unequal to both texts and ends in the fault,
            // so no separate type check is needed.
            if (value == "X") {
                axis.mouseAxis = 0;
            } else if (value == "Y") {
                axis.mouseAxis = 1;
            } else {
                throw Fault{fieldPath + ": \"X\" or \"Y\" is expected"};
            }
        } else if (key == "invert") {
            axis.invert = ReadBool(value, fieldPath);
        } else if (key == "snap") {
            axis.snap = ReadBool(value, fieldPath);
        } else if (key == "sensitivity") {
            axis.sensitivity = ReadRate(value, fieldPath, 1000.0f);
        } else if (key == "gravity") {
            axis.gravity = ReadRate(value, fieldPath, 1000.0f);
        } else if (key == "deadZone") {
            axis.deadZone = ReadRate(value, fieldPath, 1.0f);
            // ReadRate lets its upper bound through, so exactly 1 is refused here: it would leave
            // no range to rescale past the dead zone.
            if (axis.deadZone >= 1.0f) throw Fault{fieldPath + ": a dead zone must be below 1"};
        } else {
            throw Fault{fieldPath +
                        ": unknown field (known: name, positive, negative, padAxis, mouse, invert, "
                        "sensitivity, gravity, deadZone, snap)"};
        }
    }
    if (!named) throw Fault{path + ": the entry has no \"name\""};
    // An empty list counts as no binding, so {"name": "Fire", "positive": []} is refused. One
    // source is enough, and several in one entry are accepted.
    if (axis.positive.empty() && axis.negative.empty() && !axis.padAxis && axis.mouseAxis < 0) {
        throw Fault{path + ": \"" + axis.name +
                    "\" is bound to nothing (positive, negative, padAxis or mouse)"};
    }
    return axis;
}

}  // namespace

// An object without "axes" gives an empty map, not a fault. ERROR is written only on failure.
std::optional<InputMap> InputMap::FromJson(const nlohmann::json& section, std::string& error) {
    try {
        if (!section.is_object()) throw Fault{"the input section must be an object with \"axes\""};
        InputMap map;
        for (const auto& [key, value] : section.items()) {
            if (key != "axes") throw Fault{JsonChildPath("", key) + ": unknown field (known: axes)"};
            if (!value.is_array()) throw Fault{"/axes: a list of entries is expected"};
            for (size_t i = 0; i < value.size(); ++i)
                map.axes.push_back(ReadAxis(value[i], JsonChildPath("/axes", i)));
        }
        return map;
    } catch (const Fault& fault) {
        error = fault.text;
        return std::nullopt;
    }
}

}  // namespace vtr
