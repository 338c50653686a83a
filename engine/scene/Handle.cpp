/*
 * Gives each engine object a numbered slot when it is constructed and retires that number when it
 * is destroyed, so a handle kept elsewhere stops resolving.
 */
#include "engine/scene/Handle.hpp"

#include <vector>

namespace engine {

namespace {
using Slot = HandleTable::Slot;
struct Table {
    std::vector<Slot> slots = std::vector<Slot>(1);  // slot 0 is the null handle
    std::vector<uint32_t> freeList;
    size_t live = 0;
    uint64_t nextSerial = 1;
};
// Never destroyed: objects held in other statics (cached templates) may outlive any static here.
Table& table() {
    static Table* t = new Table;
    return *t;
}
}  // namespace

Handle HandleTable::Create(Object* object) {
    Table& t = table();
    uint32_t index;
    if (!t.freeList.empty()) {
        index = t.freeList.back();
        t.freeList.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.emplace_back();
        // Growing may move the vector's storage, so the copies that the inline Resolve reads must
        // be refreshed here; reusing a free slot leaves them valid.
        slots_ = t.slots.data();
        slotCount_ = t.slots.size();
    }
    t.slots[index].object = object;
    ++t.live;
    return {index, t.slots[index].generation};
}

void HandleTable::Release(Handle h) {
    Table& t = table();
    if (!h || h.slot >= t.slots.size() || t.slots[h.slot].generation != h.generation) return;
    Slot& s = t.slots[h.slot];
    s.object = nullptr;
    // Bumping the generation makes outstanding handles stale: slot 5 at generation 1 is next
    // handed out at 2.
    if (++s.generation == 0) s.generation = 1;
    t.freeList.push_back(h.slot);
    --t.live;
}

size_t HandleTable::LiveCount() { return table().live; }

Object::Object() : handle_(HandleTable::Create(this)), serial_(table().nextSerial++) {}
Object::~Object() { HandleTable::Release(handle_); }

}  // namespace engine
