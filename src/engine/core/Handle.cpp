#include "engine/core/Handle.h"

#include <vector>

namespace engine {

namespace {

using Slot = Tracked::Slot;

struct SlotTable {
    std::vector<Slot> slots{Slot{}};  // slot 0 stays empty so a default id never resolves
    std::vector<uint32_t> freeList;
};

// Per thread: a world and its objects live on one thread, and two worlds on two threads must not
// race on one table.
SlotTable& Table() {
    thread_local SlotTable table;
    return table;
}

}  // namespace

Tracked::Tracked() {
    auto& t = Table();
    uint32_t index;
    if (!t.freeList.empty()) {
        index = t.freeList.back();
        t.freeList.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back(Slot{});
        Publish();
    }
    t.slots[index].target = this;
    _id = HandleId{index, t.slots[index].generation};
}

Tracked::~Tracked() {
    auto& t = Table();
    Slot& slot = t.slots[_id.index];
    slot.target = nullptr;
    // Skip 0 on wrap-around: it marks "no generation".
    if (++slot.generation == 0) {
        slot.generation = 1;
    }
    t.freeList.push_back(_id.index);
}

void Tracked::Publish() {
    auto& t = Table();
    t_slots = t.slots.data();
    t_slotCount = static_cast<uint32_t>(t.slots.size());
}

}  // namespace engine
