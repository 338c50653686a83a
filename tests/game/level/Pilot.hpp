// A simple pilot for the level tests: it steers into the widest free lane ahead and taps its apps
// in front of what it cannot steer round: the first app (jump first) before something low, an app
// that breaks or passes walls before something tall, and the time or the photo app as a moving
// obstacle comes near.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/Animator.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/ui/Button.hpp"
#include "game/apps/BtApp.hpp"
#include "game/core/Game.hpp"
#include "game/core/Map.hpp"
#include "game/runner/Character.hpp"
#include "game/runner/Player.hpp"

namespace Orvane::testing_support {

struct Span {
    float lo, hi;
};

class Pilot {
public:
    Pilot(Game& game, Player& player) : game_(game), player_(player) {}

    // Steers into the widest free lane ahead; taps an app when only something low blocks the way.
    void Step() {
        Character& ch = *player_.character;
        engine::Vec3 at = ch.transform()->position();
        std::vector<Span> blocked;
        bool tall = false, moving = false;
        if (Map* map = game_.map())
            for (auto& o : map->obstacles) {
                if (!o || !o->activeInHierarchy()) continue;
                for (auto* c : o->GetComponentsInChildren<engine::Collider>()) {
                    if (!c->enabled() || c->isTrigger()) continue;
                    engine::Bounds b = c->bounds();
                    if (b.max().z < at.z - 0.5f || b.min().z > at.z + 14) continue;
                    blocked.push_back({b.min().x - 0.35f, b.max().x + 0.35f});
                    tall = tall || b.max().y > 1.4f;
                }
                const float z = o->transform()->position().z;
                moving = moving || (o->GetComponent<engine::Animator>() && z > at.z && z < at.z + 25);
            }
        float best = at.x, bestGap = -1;
        for (float x = -2.6f; x <= 2.6f; x += 0.1f) {
            float gap = 10;
            for (auto& s : blocked)
                gap = (x > s.lo && x < s.hi) ? -1 : std::min(gap, std::min(std::fabs(x - s.lo), std::fabs(x - s.hi)));
            gap -= 0.05f * std::fabs(x - at.x);  // rather near than far
            if (gap > bestGap) bestGap = gap, best = x;
        }
        ch.destination.x = best;
        if (moving) TapApp(kTamers);
        if (bestGap < 0) TapApp(tall ? kBreakers : std::vector<std::string>{});  // nowhere to steer
    }

private:
    // The apps that get the runner through a wall, and those that calm what moves.
    inline static const std::vector<std::string> kBreakers = {"BtElec", "BtFire", "BtSnap", "BtMusic",
                                                              "BtShootingStar", "BtDiscord"};
    inline static const std::vector<std::string> kTamers = {"BtTime", "BtPhoto"};

    // Taps the first ready app of the row whose type is one of `types` (any app when empty).
    void TapApp(const std::vector<std::string>& types) {
        if (!player_.appPos) return;
        for (engine::Transform* t : player_.appPos->children()) {
            auto* app = t->gameObject()->GetComponent<BtApp>();
            if (!app || !app->bAction || !app->bAction->interactable()) continue;
            if (!types.empty() && std::find(types.begin(), types.end(), app->typeName()) == types.end()) continue;
            app->bAction->Press();
            return;
        }
    }
    Game& game_;
    Player& player_;
};

}  // namespace Orvane::testing_support
