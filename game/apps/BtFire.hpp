// BtFire: throws a fireball forward from above the runner; the ball shrinks away after 4 s if it
// has hit nothing.
#pragma once

#include "engine/math/Vec.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/resources/Template.hpp"
#include "game/apps/BtApp.hpp"

namespace Orvane {

class BtFire : public BtApp {
public:
    engine::AssetRef<engine::Template> fireBall;

    static constexpr engine::Vec3 kThrow{0, 100, 500};  // world axes, whatever way the runner faces
    static constexpr float kLifetime = 4;
    static constexpr float kShrinkTime = 0.5f;
    static constexpr float kSureReach = 25;  // metres: the ball gets there well before the runner

    static constexpr AppFacts kFacts{.use = AppUse::DestroyAhead, .reach = kSureReach};

    void Action() override;
    void Reflect(engine::Fields& f) override;
};

}  // namespace Orvane
