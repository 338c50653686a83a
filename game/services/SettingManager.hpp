// The settings screen: sound, music, vibration and reduce-motion switches and the language, stored
// in the shared key space.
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
    engine::Ref<engine::Button> bSound, bMusic, bVibration, bReduceMotion, bClose;
    engine::Ref<engine::Button> bLanguage;  // each press: the next language
    // A switch's button colour tells on from off at a glance, besides its label; both deep enough
    // for the white label to read (#248640, #6D7487).
    engine::Color onColor{0.141f, 0.525f, 0.251f, 1};
    engine::Color offColor{0.427f, 0.455f, 0.529f, 1};

    void Show();
    void Hide();
    bool visible() const;
    void ToggleSound();
    void ToggleMusic();
    void ToggleVibration();
    void ToggleReduceMotion();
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
