// The settings screen: sound, music and vibration switches, stored in the shared key space.
#pragma once

#include "engine/scene/Ref.hpp"
#include "game/core/OVBehaviour.hpp"

namespace engine {
class GameObject;
}

namespace Orvane {

class SettingManager : public OVBehaviour {
public:
    engine::Ref<engine::GameObject> screen;

    void Show();
    void Hide();
    bool visible() const;
    void ToggleSound();
    void ToggleMusic();
    void ToggleVibration();

    void Reflect(engine::Fields& f) override { f("screen", screen); }
};

}  // namespace Orvane
