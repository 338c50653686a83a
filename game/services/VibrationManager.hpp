// Haptic taps (light and soft) with the repeat guard; they reach the device when one can rumble
// and the trace in any case.
#pragma once

#include <functional>
#include <string>

#include "game/core/OVBehaviour.hpp"
#include "game/services/RepeatGuard.hpp"

namespace Orvane {

class VibrationManager : public OVBehaviour {
public:
    bool vibrationEnabled = true;  // the layer's configuration

    bool LightImpact(float delta = 0.03f, const std::string& key = "");
    bool SoftImpact(float delta = 0.03f, const std::string& key = "");
    bool HeavyImpact(float delta = 0.03f, const std::string& key = "");  // a crash

    void Reflect(engine::Fields& f) override { f("vibrationEnabled", vibrationEnabled); }

private:
    bool Impact(const char* kind, float strength, int ms, float delta, const std::string& key);
    RepeatGuard guard_;
};

}  // namespace Orvane
