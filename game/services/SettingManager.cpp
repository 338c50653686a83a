#include "game/services/SettingManager.hpp"

#include "engine/scene/GameObject.hpp"
#include "game/services/OVManager.hpp"
#include "game/services/SoundManager.hpp"

namespace Orvane {

void SettingManager::Show() {
    if (screen) screen->SetActive(true);
}
void SettingManager::Hide() {
    if (screen) screen->SetActive(false);
}
bool SettingManager::visible() const { return screen && screen->activeSelf(); }

void SettingManager::ToggleSound() {
    if (OVManager* ov = OVManager::instance()) ov->settings().setSoundOn(!ov->settings().soundOn());
}
void SettingManager::ToggleMusic() {
    if (OVManager* ov = OVManager::instance()) {
        ov->settings().setMusicOn(!ov->settings().musicOn());
        if (ov->soundManager()) ov->soundManager()->RefreshMusic();
    }
}
void SettingManager::ToggleVibration() {
    if (OVManager* ov = OVManager::instance()) ov->settings().setVibrationOn(!ov->settings().vibrationOn());
}

}  // namespace Orvane
