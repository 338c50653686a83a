// BtElec: an electric shock that wipes out the nearest obstacle at least half a unit ahead of the
// runner and closer than 100.
#pragma once

#include "engine/resources/Resources.hpp"
#include "engine/resources/Template.hpp"
#include "engine/scene/GameObject.hpp"
#include "game/apps/BtApp.hpp"

namespace Orvane {

class Map;

class BtElec : public BtApp {
public:
    engine::AssetRef<engine::Template> fxElec;  // the strike where the obstacle stood
    engine::AssetRef<engine::Template> fxBolt;  // from the phone to it, stretched over the distance
    static constexpr float kBoltHeight = 1.0f;  // above the ground at both ends

    static constexpr float kRange = 100;
    static constexpr float kMinAhead = 0.5f;
    // Metres within which the shock is sure to strike what is in the way: the nearest obstacle
    // out to kRange is struck, and further out that is seldom the one that matters.
    static constexpr float kSureReach = 60;

    static constexpr AppFacts kFacts{.use = AppUse::DestroyAhead, .reach = kSureReach, .nearestOnly = true};

    void Action() override;
    void Reflect(engine::Fields& f) override;

private:
    void Bolt(Map& map, const engine::Vec3& to) const;
    // The nearest qualifying obstacle (the first in list order among equals), or null.
    engine::GameObject* ChooseTarget() const;
    engine::Ref<engine::GameObject> _objectToKill;
};

}  // namespace Orvane
