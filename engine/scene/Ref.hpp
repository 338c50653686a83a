// Ref<T>: a weak handle to a game object or component that reads as false once its target is gone.
// Game code keeps Refs, never raw pointers, across frames.
#pragma once

#include <type_traits>

#include "engine/scene/Handle.hpp"

namespace engine {

class GameObject;

// Type information a template loader needs to resolve "@path" into the right target.
struct RefType {
    const char* name;
    // The target of this type on `go` (the object itself, or its first component of the type), or null.
    Object* (*fromGameObject)(GameObject* go);
    bool (*accepts)(Object* o);
};

class RefBase {
public:
    RefBase() = default;
    explicit RefBase(Handle h) : handle_(h) {}
    Handle handle() const { return handle_; }
    void setHandle(Handle h) { handle_ = h; }
    Object* object() const { return HandleTable::Resolve(handle_); }
    explicit operator bool() const { return object() != nullptr; }
    void Reset() { handle_ = {}; }

protected:
    Handle handle_;
};

template <typename T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : RefBase(p ? static_cast<const Object*>(p)->handle() : Handle{}) {}
    template <typename U, typename = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& o) : RefBase(o.handle()) {}

    T* get() const { return static_cast<T*>(object()); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return handle_ == o.handle_; }
    bool operator==(const T* p) const { return get() == p; }
    Ref& operator=(T* p) {
        handle_ = p ? static_cast<const Object*>(p)->handle() : Handle{};
        return *this;
    }
    static const RefType& Type();
};

}  // namespace engine
