/*
 * Sets up the services root from the context's options and turns the game's state changes into
 * analytics events. OnCreate fills the settings default and the analytics file before Start
 * subscribes to the game. The manager getters look their component up among the children on each
 * call, so nothing here holds a pointer to them.
 */
#include "game/services/OVManager.hpp"

#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"
#include "game/core/DataManager.hpp"
#include "game/core/Game.hpp"
#include "game/services/AdsManager.hpp"
#include "game/services/NoInternetManager.hpp"
#include "game/services/SettingManager.hpp"
#include "game/services/SoundManager.hpp"
#include "game/services/VibrationManager.hpp"

namespace Orvane {

OVManager* OVBehaviour::ovManager() const { return context().Get<OVManager>(); }

void OVManager::OnCreate() {
    OVBehaviour::OnCreate();
    // A root that fails to register stops here, before it touches its settings or the analytics
    // file.
    if (!RegisterUnique(this)) return;
    const ServiceOptions& options = context().Value<ServiceOptions>();
    settings_.reduceMotionDefault = options.reduceMotion;
    const std::filesystem::path& dataDir = options.dataDir;
    // With an empty dataDir no file is set.
    if (!dataDir.empty()) analytics_.SetFile(dataDir / "analytics.jsonl");
}

// The analytics hear of each level's start and end.
void OVManager::Start() {
    Game* g = game();
    if (!g) return;
    // Without a game there is nothing to subscribe to, and the root still serves its managers.
    g->onStateChange().AddListener(this, Game::StateOrder::Services, [this](Game::States s) {
        switch (s) {
            case Game::States::Playing:
                // The level comes from the data manager; without one the start goes unreported.
                if (DataManager* data = dataManager()) OnGameStarted(data->GetLevel());
                break;
            case Game::States::Lose: OnGameFinished(false, 0); break;
            case Game::States::Win: OnGameFinished(true, 0); break;
            default: break;
        }
    });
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
