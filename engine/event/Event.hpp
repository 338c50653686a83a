// Event<Args...>: listeners run in the order added. A listener may be tied to an owner object and
// is skipped silently once the owner is gone. Adding or removing listeners while the event runs is
// safe; listeners added during a call are not called by it.
// A listener may also name its place (`order`): lower orders run first, equal orders in the order
// added, and a listener without one has order 0. An event whose listeners must run in a fixed order
// whatever the order they subscribed in (the game's state change) names its places once.
#pragma once

#include <algorithm>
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

    ListenerId AddListener(Fn fn) { return Add(Handle{}, false, 0, std::move(fn)); }
    ListenerId AddListener(const Object* owner, Fn fn) { return AddListener(owner, 0, std::move(fn)); }
    ListenerId AddListener(const Object* owner, int order, Fn fn) {
        return Add(owner ? owner->handle() : Handle{}, owner != nullptr, order, std::move(fn));
    }
    void RemoveListener(ListenerId id) {
        ForEach([&](Listener& l) {
            if (l.id == id.id) l.removed = true;
        });
        Compact();
    }
    void RemoveListeners(const Object* owner) {
        if (!owner) return;
        ForEach([&](Listener& l) {
            if (l.owned && l.owner == owner->handle()) l.removed = true;
        });
        Compact();
    }
    void RemoveAllListeners() {
        ForEach([](Listener& l) { l.removed = true; });
        Compact();
    }
    // Live listeners (owner still there, not removed).
    size_t ListenerCount() const {
        size_t n = 0;
        for (const auto* list : {&listeners_, &waiting_})
            for (auto& l : *list)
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
        int order;
        bool removed = false;
        Fn fn;
    };
    static bool Alive(const Listener& l) {
        return !l.removed && (!l.owned || HandleTable::Resolve(l.owner) != nullptr);
    }
    ListenerId Add(Handle owner, bool owned, int order, Fn fn) {
        auto l = std::make_shared<Listener>(Listener{nextId_++, owner, owned, order, false, std::move(fn)});
        ListenerId id{l->id};
        bool atEnd = listeners_.empty() || listeners_.back()->order <= order;
        if (depth_ > 0 && (!atEnd || !waiting_.empty())) {
            waiting_.push_back(l);  // inserting now would shift the running call: placed after it
        } else if (atEnd) {
            listeners_.push_back(l);  // the usual case: its place is the end
        } else {
            Insert(std::move(l));
        }
        return id;
    }
    void Insert(std::shared_ptr<Listener> l) {
        auto after = std::upper_bound(listeners_.begin(), listeners_.end(), l->order,
                                      [](int order, const std::shared_ptr<Listener>& x) { return order < x->order; });
        listeners_.insert(after, std::move(l));
    }
    template <typename F>
    void ForEach(F f) {
        for (auto* list : {&listeners_, &waiting_})
            for (auto& l : *list) f(*l);
    }
    void Compact() {
        if (depth_ != 0) return;
        for (auto& l : waiting_) Insert(std::move(l));
        waiting_.clear();
        std::erase_if(listeners_, [](const std::shared_ptr<Listener>& l) { return !Alive(*l); });
    }

    std::vector<std::shared_ptr<Listener>> listeners_;
    std::vector<std::shared_ptr<Listener>> waiting_;  // added mid-list during a call
    uint64_t nextId_ = 1;
    int depth_ = 0;
};

}  // namespace engine
