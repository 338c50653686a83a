#include "game/services/SettingManager.hpp"

#include "engine/scene/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/GameTrace.hpp"
#include "game/services/OVManager.hpp"
#include "game/services/SoundManager.hpp"

namespace Orvane {

void SettingManager::Reflect(engine::Fields& f) {
    f("screen", screen);
    f("bSound", bSound);
    f("bMusic", bMusic);
    f("bVibration", bVibration);
    f("bReduceMotion", bReduceMotion);
    f("bClose", bClose);
    f("onColor", onColor);
    f("offColor", offColor);
}

void SettingManager::Start() {
    if (bSound) bSound->AddListener(this, [this] { ToggleSound(); });
    if (bMusic) bMusic->AddListener(this, [this] { ToggleMusic(); });
    if (bVibration) bVibration->AddListener(this, [this] { ToggleVibration(); });
    if (bReduceMotion) bReduceMotion->AddListener(this, [this] { ToggleReduceMotion(); });
    if (bClose) bClose->AddListener(this, [this] { Hide(); });
    RefreshLabels();
}

// The label is the switch's name unless it reads differently (the trace's names have no spaces).
void SettingManager::ShowSwitch(engine::Button* b, const char* name, bool on, const char* label) const {
    if (!b) return;
    if (auto* t = b->gameObject()->GetComponentInChildren<engine::Text>(true))
        t->text = std::string(label ? label : name) + (on ? ": on" : ": off");
    if (auto* image = b->gameObject()->GetComponent<engine::Image>()) image->color = on ? onColor : offColor;
    GameTrace::Setting(name, on);
}

void SettingManager::RefreshLabels() {
    OVManager* ov = ovManager();
    if (!ov) return;
    ShowSwitch(bSound.get(), "Sound", ov->settings().soundOn());
    ShowSwitch(bMusic.get(), "Music", ov->settings().musicOn());
    ShowSwitch(bVibration.get(), "Vibration", ov->settings().vibrationOn());
    ShowSwitch(bReduceMotion.get(), "ReduceMotion", ov->settings().reduceMotionOn(), "Reduce motion");
}

void SettingManager::Show() {
    if (screen) screen->SetActive(true);
}
void SettingManager::Hide() {
    if (screen) screen->SetActive(false);
}
bool SettingManager::visible() const { return screen && screen->activeSelf(); }

void SettingManager::ToggleSound() {
    if (OVManager* ov = ovManager()) ov->settings().setSoundOn(!ov->settings().soundOn());
    RefreshLabels();
}
void SettingManager::ToggleMusic() {
    if (OVManager* ov = ovManager()) {
        ov->settings().setMusicOn(!ov->settings().musicOn());
        if (ov->soundManager()) ov->soundManager()->RefreshMusic();
    }
    RefreshLabels();
}
void SettingManager::ToggleVibration() {
    if (OVManager* ov = ovManager()) ov->settings().setVibrationOn(!ov->settings().vibrationOn());
    RefreshLabels();
}

void SettingManager::ToggleReduceMotion() {
    if (OVManager* ov = ovManager()) ov->settings().setReduceMotionOn(!ov->settings().reduceMotionOn());
    RefreshLabels();
}

}  // namespace Orvane
