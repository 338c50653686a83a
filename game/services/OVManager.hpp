// OVManager: the services root. One a game, registered in the game's context at creation; a second
// root removes its own object. The managers are components among its children.
#pragma once

#include <filesystem>

#include "game/core/OVBehaviour.hpp"
#include "game/services/Analytics.hpp"
#include "game/services/OVDataManager.hpp"

namespace Orvane {

class SoundManager;
class VibrationManager;
class AdsManager;
class SettingManager;
class NoInternetManager;

class OVManager : public OVBehaviour {
public:

    SoundManager* soundManager() const;
    VibrationManager* vibrationManager() const;
    AdsManager* adsManager() const;
    SettingManager* settingManager() const;
    NoInternetManager* noInternetManager() const;
    OVDataManager& settings() { return settings_; }
    const OVDataManager& settings() const { return settings_; }
    Analytics& analytics() { return analytics_; }

    void OnGameStarted(int level);
    void OnGameFinished(bool levelComplete, float score);

    void OnCreate() override;
    void Start() override;

private:
    template <typename T>
    T* Find() const;
    OVDataManager settings_;
    Analytics analytics_;
};

}  // namespace Orvane
