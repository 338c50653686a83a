// Weak handles to engine objects: {slot, generation} (engine/id/ObjectHandle.hpp) in one process-wide
// slot table, so a stale handle resolves to nothing and an object created at a reused slot never
// inherits old timers, tweens or listeners.
#pragma once

#include <cstdint>

#include "engine/id/ObjectHandle.hpp"

namespace engine {

class Object;

class HandleTable {
public:
    static Handle Create(Object* object);
    static void Release(Handle h);
    // Inline: tweens, routines and listeners resolve their targets on every step.
    static Object* Resolve(Handle h) {
        if (!h.slot || h.slot >= slotCount_) return nullptr;
        const Slot& s = slots_[h.slot];
        return s.generation == h.generation ? s.object : nullptr;
    }
    static size_t LiveCount();

    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };

private:
    // The table's slots as last grown (the table lives in Handle.cpp).
    static inline const Slot* slots_ = nullptr;
    static inline size_t slotCount_ = 0;
};

// Base of everything a Ref can point at (game objects and components).
class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();
    Handle handle() const { return handle_; }
    // Stable creation order, used to sort callbacks deterministically.
    uint64_t serial() const { return serial_; }

private:
    Handle handle_;
    uint64_t serial_;
};

}  // namespace engine
