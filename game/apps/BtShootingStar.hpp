// BtShootingStar: an invincible dash at five times the base speed; the phone flashes in the star
// colour and trails stars. Each tap schedules its own ends; an earlier tap's ends still run.
#pragma once

#include "engine/math/Vec.hpp"
#include "game/apps/BtApp.hpp"

namespace Orvane {

class BtShootingStar : public BtApp {
public:
    engine::Color changeColor{1, 0.85f, 0.2f, 1};

    static constexpr float kBoost = 5;
    static constexpr float kSpeedTime = 2.5f;
    static constexpr float kInvincibleTime = 2.75f;
    static constexpr float kFlashTime = 0.35f;
    static constexpr int kFlashLoops = 8;

    static constexpr AppFacts kFacts{.use = AppUse::PassThrough, .lasts = kInvincibleTime};

    void Action() override;
    void Reflect(engine::Fields& f) override;

private:
    void FlashSkin() const;
    void SetStarTrails(bool on) const;
};

}  // namespace Orvane
