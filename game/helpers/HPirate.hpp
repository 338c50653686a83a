// HPirate: a friend with a ship. On Action() the ship sails into view far out on the right, each
// cannon fires one ball that leaps onto one of the nearest obstacles ahead and blows it up, and the
// ship sails away again.
#pragma once

#include <vector>

#include "engine/resources/Resources.hpp"
#include "engine/resources/Template.hpp"
#include "engine/tween/Tween.hpp"
#include "game/helpers/HelperBase.hpp"

namespace Orvane {

class HPirate : public HelperBase {
public:
    engine::AssetRef<engine::Template> cannonBall;  // its first child is the impact effect
    std::vector<engine::Ref<engine::Transform>> cannonsHead;  // the muzzles, in firing order

    static constexpr float kSailTime = 1;
    static constexpr float kFarDistance = 100;
    static constexpr float kNearDistance = 102;
    static constexpr float kJumpHeight = 15;
    static constexpr float kFlightTime = 1.2f;
    static constexpr float kImpactLife = 1;

    void Action() override;
    void NegativeAction() override;

    void Reflect(engine::Fields& f) override;

private:
    void Fire(size_t cannon, engine::GameObject& target);
    engine::Vec3 OnWater(float vx, float distance) const;
    float OutX(float distance) const;
    engine::Tween SailTo(float vx, float distance);
    size_t shot_ = 0;
};

}  // namespace Orvane
