// Event<Args...>: listeners run in the order added. A listener may be tied to an owner object and
// is skipped silently once the owner is gone. Adding or removing listeners while the event runs is
// safe; listeners added during a call are not called by it.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Handle.hpp"

namespace engine {

struct ListenerId {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const ListenerId&) const = default;
};

template <typename... Args>
class Event {
public:
    using Fn = std::function<void(Args...)>;

    ListenerId AddListener(Fn fn) { return Add(Handle{}, false, std::move(fn)); }
    ListenerId AddListener(const Object* owner, Fn fn) {
        return Add(owner ? owner->handle() : Handle{}, owner != nullptr, std::move(fn));
    }
    void RemoveListener(ListenerId id) {
        for (auto& l : listeners_)
            if (l->id == id.id) l->removed = true;
        Compact();
    }
    void RemoveListeners(const Object* owner) {
        if (!owner) return;
        for (auto& l : listeners_)
            if (l->owned && l->owner == owner->handle()) l->removed = true;
        Compact();
    }
    void RemoveAllListeners() {
        for (auto& l : listeners_) l->removed = true;
        Compact();
    }
    // Live listeners (owner still there, not removed).
    size_t ListenerCount() const {
        size_t n = 0;
        for (auto& l : listeners_)
            if (Alive(*l)) ++n;
        return n;
    }
    bool HasListeners() const { return ListenerCount() > 0; }

    void Invoke(Args... args) {
        ++depth_;
        size_t n = listeners_.size();
        for (size_t i = 0; i < n; ++i) {
            std::shared_ptr<Listener> l = listeners_[i];  // keeps it alive if the list changes
            if (Alive(*l)) l->fn(args...);
        }
        --depth_;
        Compact();
    }
    void operator()(Args... args) { Invoke(args...); }

private:
    struct Listener {
        uint64_t id;
        Handle owner;
        bool owned;
        bool removed = false;
        Fn fn;
    };
    static bool Alive(const Listener& l) {
        return !l.removed && (!l.owned || HandleTable::Resolve(l.owner) != nullptr);
    }
    ListenerId Add(Handle owner, bool owned, Fn fn) {
        auto l = std::make_shared<Listener>(Listener{nextId_++, owner, owned, false, std::move(fn)});
        listeners_.push_back(l);
        return {l->id};
    }
    void Compact() {
        if (depth_ == 0)
            std::erase_if(listeners_, [](const std::shared_ptr<Listener>& l) { return !Alive(*l); });
    }

    std::vector<std::shared_ptr<Listener>> listeners_;
    uint64_t nextId_ = 1;
    int depth_ = 0;
};

}  // namespace engine
