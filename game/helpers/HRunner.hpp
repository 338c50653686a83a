// HRunner: a friend who runs the course beside the runner. He waits behind it, on the other side of
// the road, until Action(); then he dashes ahead, and every obstacle he runs into is destroyed, until
// he has hit maxDestroy of them and vanishes in a puff.
#pragma once

#include "engine/resources/Resources.hpp"
#include "engine/resources/Template.hpp"
#include "game/helpers/HelperBase.hpp"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

namespace Orvane {

class HRunner : public HelperBase {
public:
    float runSpeed = 60;
    int maxDestroy = 3;
    engine::AssetRef<engine::Template> destroyEffect;

    float currentSpeed() const { return _runSpeed; }
    int hits() const { return counter; }

    void Action() override;
    void NegativeAction() override;

    void Reflect(engine::Fields& f) override;
    void OnCreate() override;
    void FixedUpdate() override;
    void OnContact(const engine::Contact& contact) override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    static constexpr float kBehind = 2;
    // Hits what it ran into: only colliders on the "Obstacle" layer count.
    void Hit(engine::Collider& other);
    void Vanish();
    engine::Rigidbody* rb() const;

    float _runSpeed = 0;
    engine::Handle rb_;
    int counter = 0;
};

}  // namespace Orvane
