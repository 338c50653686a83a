/*
 * For each side road of the map, a tap activates it, switches its triggers off, moves it up and
 * switches the same triggers on again when the move completes. The two static helpers find and
 * switch the triggers.
 */
#include "game/apps/BtGPS.hpp"

#include "engine/physics/BoxCollider.hpp"
#include "engine/tween/Tween.hpp"
#include "game/core/Game.hpp"
#include "game/core/Map.hpp"

namespace Orvane {

std::vector<engine::Ref<engine::BoxCollider>> BtGPS::SideRoadTriggers(const engine::GameObject& road) {
    std::vector<engine::Ref<engine::BoxCollider>> out;
    for (engine::Component* c : road.GetComponentsInChildren<engine::Component>(true)) {
        if (c->typeName() != "SideRoad") continue;
        if (auto* box = c->gameObject()->GetComponent<engine::BoxCollider>()) out.emplace_back(box);
    }
    return out;
}

void BtGPS::ToggleTriggers(const std::vector<engine::Ref<engine::BoxCollider>>& triggers, bool value) {
    for (auto& t : triggers)
        if (t) t->setEnabled(value);
}

void BtGPS::Action() {
    BtApp::Action();
    PlayEffect("GPS", 1);
    Map* map = game() ? game()->map() : nullptr;
    if (!map) return;
    for (auto& road : map->sideroads) {
        if (!road) continue;
        road->SetActive(true);
        auto triggers = SideRoadTriggers(*road);
        // The triggers must be off before the move starts. On a road already raised, a new tap
        // moves nothing but still turns them off for the second.
        ToggleTriggers(triggers, false);
        engine::Vec3 p = road->transform()->position();
        // Only y changes. The list is captured by value because the local one is gone when the
        // tween completes.
        engine::Tween::Move(road->transform(), {p.x, kRoadHeight, p.z}, kRiseTime).OnComplete([triggers] {
            ToggleTriggers(triggers, true);
        });
    }
}

}  // namespace Orvane
