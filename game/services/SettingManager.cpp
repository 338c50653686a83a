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
    f("bClose", bClose);
    f("onColor", onColor);
    f("offColor", offColor);
}

void SettingManager::Start() {
    if (bSound) bSound->AddListener(this, [this] { ToggleSound(); });
    if (bMusic) bMusic->AddListener(this, [this] { ToggleMusic(); });
    if (bVibration) bVibration->AddListener(this, [this] { ToggleVibration(); });
    if (bClose) bClose->AddListener(this, [this] { Hide(); });
    RefreshLabels();
}

void SettingManager::ShowSwitch(engine::Button* b, const char* name, bool on) const {
    if (!b) return;
    if (auto* t = b->gameObject()->GetComponentInChildren<engine::Text>(true))
        t->text = std::string(name) + (on ? ": on" : ": off");
    if (auto* image = b->gameObject()->GetComponent<engine::Image>()) image->color = on ? onColor : offColor;
    GameTrace::Setting(name, on);
}

void SettingManager::RefreshLabels() {
    OVManager* ov = ovManager();
    if (!ov) return;
    ShowSwitch(bSound.get(), "Sound", ov->settings().soundOn());
    ShowSwitch(bMusic.get(), "Music", ov->settings().musicOn());
    ShowSwitch(bVibration.get(), "Vibration", ov->settings().vibrationOn());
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

}  // namespace Orvane
