/*
 * Holds the fixed table of rebindable actions and derives from it the flat list of their binding
 * slots. Both are built on first use and kept in static storage, so the spans handed out stay
 * valid while the program runs. A new row in the table reaches both lists.
 */
#include "frontend/rebindable_actions.h"

#include <algorithm>

namespace vtr {
namespace {

RebindableAction Action(std::string_view label, const char* name, bool negative = false) {
    // Steering's pad slot is its stick axis, whichever way the row steers.
    const bool steering = std::string_view(name) == "Horizontal";
    // "Steer left" gets the negative side of Horizontal on the keyboard but the plain Horizontal
    // axis on the pad, the same pad slot as "Steer right". Button actions pass their own flag to
    // both devices.
    return {label,
            {name, negative, BindingDevice::Keyboard},
            {name, steering ? false : negative, BindingDevice::Pad}};
}

const std::vector<RebindableAction>& Actions() {
    static const std::vector<RebindableAction> actions{
        Action("Accelerate", "Throttle"),
        Action("Brake", "Brake"),
        Action("Steer left", "Horizontal", true),
        Action("Steer right", "Horizontal"),
        Action("Handbrake", "Handbrake"),
        Action("Nitro", "Nitro"),
        Action("Shift up", "ShiftUp"),
        Action("Shift down", "ShiftDown"),
        Action("Lights", "Lights"),
        Action("Reset car", "ResetVehicle"),
        Action("Change camera", "CameraChange"),
        Action("Look back", "CameraBack"),
        Action("Look left", "CameraLeft"),
        Action("Look right", "CameraRight"),
        Action("Camera target", "CameraTargetChange"),
        Action("Switch car", "SwitchCar"),
        Action("Racing line", "RacingLine"),
        Action("Mute", "Mute"),
        Action("Pause", "Pause"),
    };
    return actions;
}

}  // namespace

std::span<const RebindableAction> RebindableActions() {
    return Actions();
}

std::span<const BindingSlot> RebindableSlots() {
    static const std::vector<BindingSlot> slots = [] {
        std::vector<BindingSlot> all;
        for (const RebindableAction& action : Actions()) {
            all.push_back(action.keyboard);
            // The two steering rows carry the same pad slot, so a pad slot is added only if it is
            // not there yet.
            if (std::find(all.begin(), all.end(), action.pad) == all.end()) all.push_back(action.pad);
        }
        return all;
    }();
    return slots;
}

}  // namespace vtr
