#pragma once
// The actions the settings' Keys page offers for rebinding, in the order shown, with their labels:
// each has a keyboard slot and a pad slot (steering's pad slot is the stick's axis, on both rows).

#include <span>
#include <string_view>
#include <vector>

#include "platform/input/input_rebinding.h"

namespace vtr {

struct RebindableAction {
    std::string_view label;
    BindingSlot keyboard;
    BindingSlot pad;
};

std::span<const RebindableAction> RebindableActions();
// Every slot of RebindableActions, for the swap-or-refuse rule and for saving.
std::span<const BindingSlot> RebindableSlots();

}  // namespace vtr
