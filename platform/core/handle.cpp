#include "platform/core/handle.h"

#include <vector>

namespace vtr {
namespace {

struct Slot {
    void* target = nullptr;
    uint32_t generation = 1;
};

struct Table {
    std::vector<Slot> slots{Slot{}};  // slot 0 is the empty handle's and never handed out
    std::vector<uint32_t> free;
};

Table& TheTable() {
    static Table table;
    return table;
}

}  // namespace

void* Handle::Target() const {
    const Table& table = TheTable();
    if (index == 0 || index >= table.slots.size()) return nullptr;
    const Slot& slot = table.slots[index];
    return slot.generation == generation ? slot.target : nullptr;
}

namespace HandleTable {

Handle Add(void* target) {
    Table& table = TheTable();
    uint32_t index;
    if (!table.free.empty()) {
        index = table.free.back();
        table.free.pop_back();
    } else {
        index = static_cast<uint32_t>(table.slots.size());
        table.slots.emplace_back();
    }
    Slot& slot = table.slots[index];
    slot.target = target;
    return Handle{index, slot.generation};
}

void Remove(Handle handle) {
    Table& table = TheTable();
    if (handle.index == 0 || handle.index >= table.slots.size()) return;
    Slot& slot = table.slots[handle.index];
    if (slot.generation != handle.generation) return;
    slot.target = nullptr;
    // Generation 0 is never valid, so a wrapped counter skips it.
    if (++slot.generation == 0) slot.generation = 1;
    table.free.push_back(handle.index);
}

}  // namespace HandleTable
}  // namespace vtr
