#pragma once
// Generation-checked identities of live scene objects and components. A handle reads as dead once
// its target is destroyed, so references held in fields never dangle: they read as empty.

#include <cstdint>

namespace vtr {

namespace detail {
struct HandleSlot {
    void* target = nullptr;
    uint32_t generation = 1;
};
// The handle table's slots, kept here so that lookups inline: every reference held in a field
// is read through one, millions of times a simulated second.
extern const HandleSlot* g_handleSlots;
extern uint32_t g_handleSlotCount;
}  // namespace detail

struct Handle {
    uint32_t index = 0;       // slot in the handle table; 0 is never used
    uint32_t generation = 0;  // bumped when the slot's target is destroyed

    // The live target, or nullptr once it was destroyed (or for the empty handle).
    void* Target() const {
        if (index == 0 || index >= detail::g_handleSlotCount) return nullptr;
        const detail::HandleSlot& slot = detail::g_handleSlots[index];
        return slot.generation == generation ? slot.target : nullptr;
    }
    bool Alive() const { return Target() != nullptr; }
    bool operator==(const Handle&) const = default;
};

// The process-wide table behind every handle. Allocation-free lookups; slots are reused with a new
// generation.
namespace HandleTable {
Handle Add(void* target);
void Remove(Handle handle);
}  // namespace HandleTable

}  // namespace vtr
