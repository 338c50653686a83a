// OVSingleton<T>: a component of which one instance may exist per type; a later duplicate removes
// its whole object at creation, and the first one stays registered.
#pragma once

#include "engine/scene/GameObject.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/Scene.hpp"
#include "game/core/OVBehaviour.hpp"

namespace Orvane {

template <typename T>
class OVSingleton : public OVBehaviour {
public:
    static T* Instance() { return instance_.get(); }
    static void ResetInstance() { instance_ = nullptr; }

    void OnCreate() override {
        OVBehaviour::OnCreate();
        if (instance_ && instance_.get() != static_cast<T*>(this)) {
            isDuplicate_ = true;
            scene()->Destroy(gameObject());
            return;
        }
        instance_ = static_cast<T*>(this);
    }

protected:
    // Subclasses stop their own creation work when this is true.
    bool isDuplicate() const { return isDuplicate_; }

private:
    static inline engine::Ref<T> instance_;
    bool isDuplicate_ = false;
};

}  // namespace Orvane
