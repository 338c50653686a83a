// The settings screen: sound, music and vibration switches and the language, stored in the shared
// key space.
#pragma once

#include "engine/math/Vec.hpp"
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
    engine::Ref<engine::Button> bLanguage;  // each press: the next language
    // A switch's button colour tells on from off at a glance, besides its label.
    engine::Color onColor{0.36f, 0.83f, 0.49f, 1};
    engine::Color offColor{0.6f, 0.62f, 0.68f, 1};

    void Show();
    void Hide();
    bool visible() const;
    void ToggleSound();
    void ToggleMusic();
    void ToggleVibration();
    void NextLanguage();
    // Shows every text in `code` at once and keeps the choice.
    void ChooseLanguage(const std::string& code);

    void Reflect(engine::Fields& f) override;
    void Start() override;

private:
    void RefreshLabels();
    void ShowSwitch(engine::Button* b, const char* name, bool on) const;
    void ShowLanguage() const;
};

}  // namespace Orvane
