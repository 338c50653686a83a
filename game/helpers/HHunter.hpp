// HHunter: a friend with a gun at the lower left corner of the screen. On Action() he turns in and
// shoots the nearest obstacles ahead, one bullet each, then turns back and leaves.
#pragma once

#include "engine/resources/Resources.hpp"
#include "engine/resources/Template.hpp"
#include "game/helpers/HelperBase.hpp"

namespace Orvane {

class HHunter : public HelperBase {
public:
    int shots = 3;
    engine::AssetRef<engine::Template> bullet;
    engine::Ref<engine::Transform> gun;  // the muzzle; bullets start as its children

    static constexpr float kTurnAngle = 20;
    static constexpr float kTurnTime = 1;
    static constexpr float kTurnBackTime = 2;
    static constexpr float kBulletTime = 0.4f;
    static constexpr float kDistance = 2.5f;

    void Action() override;
    void NegativeAction() override;

    void Reflect(engine::Fields& f) override;
    void OnCreate() override;

private:
    void Shoot(engine::GameObject& target);
};

}  // namespace Orvane
