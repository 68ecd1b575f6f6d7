/*
 * Hands out the slots that handles point into and retires them when a target goes. Add fills a
 * freed slot or appends one; Remove empties the slot and bumps its generation, so that older
 * handles no longer match. Lookups read the slots through two globals, which Publish has to
 * refresh whenever the vector grows.
 */
#include "platform/core/handle.h"

#include <vector>

namespace vtr {
namespace detail {
const HandleSlot* g_handleSlots = nullptr;
uint32_t g_handleSlotCount = 0;
}  // namespace detail

namespace {

using detail::HandleSlot;

struct Table {
    std::vector<HandleSlot> slots{HandleSlot{}};  // slot 0 is the empty handle's and never handed out
    std::vector<uint32_t> free;

    Table() { Publish(); }
    // With the count at 0, a handle read after the table is gone gives nullptr and touches no
    // freed memory.
    ~Table() {
        detail::g_handleSlots = nullptr;
        detail::g_handleSlotCount = 0;
    }
    void Publish() const {
        detail::g_handleSlots = slots.data();
        detail::g_handleSlotCount = static_cast<uint32_t>(slots.size());
    }
};

Table& TheTable() {
    static Table table;
    return table;
}

}  // namespace

namespace HandleTable {

Handle Add(void* target) {
    Table& table = TheTable();
    uint32_t index;
    if (!table.free.empty()) {
        // The generation was already bumped by Remove: slot 5 freed at generation 1 is handed out
        // as {5, 2}, while an old {5, 1} reads as dead.
        index = table.free.back();
        table.free.pop_back();
    } else {
        index = static_cast<uint32_t>(table.slots.size());
        table.slots.emplace_back();
        table.Publish();
    }
    HandleSlot& slot = table.slots[index];
    slot.target = target;
    return Handle{index, slot.generation};
}

void Remove(Handle handle) {
    Table& table = TheTable();
    if (handle.index == 0 || handle.index >= table.slots.size()) return;
    HandleSlot& slot = table.slots[handle.index];
    // A second Remove of the same handle stops here, so a slot enters the free list once per use.
    if (slot.generation != handle.generation) return;
    slot.target = nullptr;
    // Generation 0 is never valid, so a wrapped counter skips it.
    if (++slot.generation == 0) slot.generation = 1;
    table.free.push_back(handle.index);
}

}  // namespace HandleTable
}  // namespace vtr
