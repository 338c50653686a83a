/*
 * Publishes one services root through a shared slot and finds its managers by searching the root
 * object's children on each call, so no manager pointer is stored here. OnCreate settles which
 * object holds the slot before anything is set up. Game start and finish calls go straight on to
 * the analytics member.
 */
#include "game/services/OVManager.hpp"

#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"
#include "game/services/AdsManager.hpp"
#include "game/services/NoInternetManager.hpp"
#include "game/services/SettingManager.hpp"
#include "game/services/SoundManager.hpp"
#include "game/services/VibrationManager.hpp"

namespace Orvane {

OVManager* OVBehaviour::ovManager() const { return Slot<OVManager>(OVMANAGER); }

OVManager* OVManager::instance() { return Slot<OVManager>(servicesRootInstance); }

void OVManager::OnCreate() {
    OVManager* existing = instance();
    // A duplicate returns before it publishes its handle or sets the analytics file, so the first
    // root keeps the slot.
    if (existing && existing != this) {
        scene()->Destroy(gameObject());
        return;
    }
    servicesRootInstance = handle();
    OVBehaviour::OnCreate();  // fills the registry slot from the root just published
    // dataDir is read here, at creation, so it has to be set before the root is created.
    if (!dataDir.empty()) analytics_.SetFile(dataDir / "analytics.jsonl");
}

template <typename T>
T* OVManager::Find() const {
    return gameObject()->GetComponentInChildren<T>(true);
}

SoundManager* OVManager::soundManager() const { return Find<SoundManager>(); }
VibrationManager* OVManager::vibrationManager() const { return Find<VibrationManager>(); }
AdsManager* OVManager::adsManager() const { return Find<AdsManager>(); }
SettingManager* OVManager::settingManager() const { return Find<SettingManager>(); }
NoInternetManager* OVManager::noInternetManager() const { return Find<NoInternetManager>(); }

void OVManager::OnGameStarted(int level) { analytics_.OnGameStarted(level); }
void OVManager::OnGameFinished(bool levelComplete, float score) { analytics_.OnGameFinished(levelComplete, score); }

}  // namespace Orvane
