// The settings screen: sound, music and vibration switches, stored in the shared key space.
#pragma once

#include "engine/scene/Ref.hpp"
#include "game/core/OVBehaviour.hpp"

namespace engine {
class GameObject;
class Button;
}

namespace Orvane {

class SettingManager : public OVBehaviour {
public:
    engine::Ref<engine::GameObject> screen;
    engine::Ref<engine::Button> bSound, bMusic, bVibration, bClose;

    void Show();
    void Hide();
    bool visible() const;
    void ToggleSound();
    void ToggleMusic();
    void ToggleVibration();

    void Reflect(engine::Fields& f) override;
    void Start() override;

private:
    void RefreshLabels();
};

}  // namespace Orvane
