// FireBall: the ball BtFire throws. It destroys the first obstacle it touches and goes with it;
// anything else (the road, a plain wall) it bounces off. It flies on its own layer, which does not
// meet the runner it was thrown from.
#pragma once

#include "engine/resources/Resources.hpp"
#include "engine/resources/Template.hpp"
#include "game/core/OVBehaviour.hpp"

namespace Orvane {

class FireBall : public OVBehaviour {
public:
    static constexpr int kLayer = 12;
    engine::AssetRef<engine::Template> fxExplose;
    // Pull towards the road on top of gravity, in m/s²: the throw is far faster than the runner,
    // and without it the ball would sail over everything in its way.
    float extraGravity = 0;

    void Reflect(engine::Fields& f) override;
    void OnCreate() override;
    void FixedUpdate() override;
    void OnContact(const engine::Contact& contact) override;
};

}  // namespace Orvane
