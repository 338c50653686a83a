// BtWifi: three jumps riding a wave, each higher in pitch.
#pragma once

#include "engine/resources/Resources.hpp"
#include "engine/resources/Template.hpp"
#include "game/apps/BtApp.hpp"

namespace Orvane {

class BtWifi : public BtApp {
public:
    engine::AssetRef<engine::Template> fxWave;

    static constexpr float kWaveUp = 250;
    static constexpr float kWaveForward = 100;
    static constexpr float kWaveEvery = 0.75f;  // seconds between the three waves

    static constexpr AppFacts kFacts{.use = AppUse::Hop,
                                     .pushes = {{{.at = 0, .up = kWaveUp, .forward = kWaveForward},
                                                 {.at = kWaveEvery, .up = kWaveUp, .forward = kWaveForward},
                                                 {.at = 2 * kWaveEvery, .up = kWaveUp, .forward = kWaveForward}}}};

    void Action() override;
    void Reflect(engine::Fields& f) override;

private:
    // One wave jump: the wave effect under the runner, then the push.
    void Jump(engine::Rigidbody& rb);
};

}  // namespace Orvane
