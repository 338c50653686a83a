// Battery: a charge pickup on the road. Running into it adds charge to the phone, pushes the runner
// forward, widens the camera's view for a moment, and plays a sound, a vibration and an effect.
// One latch for all pickups (the player's isBoosted): a pickup fires once per entry, and the latch
// opens again when the runner leaves any pickup.
#pragma once

#include "engine/math/Vec.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/resources/Template.hpp"
#include "game/core/OVBehaviour.hpp"

namespace engine {
class Collider;
class Rigidbody;
}

namespace Orvane {

class Battery : public OVBehaviour {
public:
    float timerBonus = 2;                     // charge added per pickup
    engine::AssetRef<engine::Template> vfx;   // effect where the pickup was taken
    engine::Vec3 direction{0, 0.25f, 1};      // of the push; normalised before use
    float force = 6;                          // of the push, an impulse; never slows the runner

    static constexpr float kWideFov = 74;
    static constexpr float kNormalFov = 64;
    static constexpr float kVfxLifetime = 2;  // seconds before the effect's copy goes

    // The runner's body is tagged "Player"; its collider may sit on a child of the tagged object.
    static bool IsRunner(const engine::Collider& other);

    void Reflect(engine::Fields& f) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    void Push(engine::Rigidbody& body) const;
    void SpawnVfx();
    void WidenView();
};

}  // namespace Orvane
