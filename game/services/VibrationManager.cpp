/*
 * Turns each named impact into a fixed strength and length, then lets the repeat guard and the two
 * vibration switches decide. Kind and key form the channel, so a light tap doesn't hold back a
 * heavy one.
 */
#include "game/services/VibrationManager.hpp"

#include "engine/time/Time.hpp"
#include "game/core/GameTrace.hpp"
#include "game/services/OVManager.hpp"
#include "game/services/ServiceOptions.hpp"

namespace Orvane {

bool VibrationManager::LightImpact(float delta, const std::string& key) { return Impact("light", 0.35f, 25, delta, key); }
bool VibrationManager::HeavyImpact(float delta, const std::string& key) { return Impact("heavy", 1.0f, 90, delta, key); }
bool VibrationManager::SoftImpact(float delta, const std::string& key) { return Impact("soft", 0.2f, 40, delta, key); }

bool VibrationManager::Impact(const char* kind, float strength, int ms, float delta, const std::string& key) {
    OVManager* ov = ovManager();
    bool on = vibrationEnabled && (!ov || ov->settings().vibrationOn());
    bool played = guard_.Accept(std::string(kind) + "|" + key, delta, engine::Time::time) && on;
    // A missing rumble leaves the result as it is: true means accepted, not felt.
    if (const auto& rumble = context().Value<ServiceOptions>().rumble; played && rumble) rumble(strength, ms);
    GameTrace::Haptic(kind, played);
    return played;
}

}  // namespace Orvane
