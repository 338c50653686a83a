// A simple pilot for the real maps: it steers into the widest free lane ahead, taps its apps (jump
// first) in front of what it cannot steer round, and answers the phone as a sensible player would.
// It stands for a player, not a good one.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/physics/Collider.hpp"
#include "engine/ui/Button.hpp"
#include "game/apps/BtApp.hpp"
#include "game/core/Game.hpp"
#include "game/core/Map.hpp"
#include "game/helpers/IncomingCall.hpp"
#include "game/runner/Character.hpp"
#include "game/runner/Player.hpp"

namespace Orvane::testing_support {

struct Span {
    float lo, hi;
};

class Pilot {
public:
    Pilot(Game& game, Player& player) : game_(game), player_(player) {}

    // Whether it answers calls: friends are let in, the thief is turned away. Off, calls ring out.
    bool answersCalls = true;

    // Steers into the widest free lane ahead; taps an app when only something low blocks the way.
    void Step() {
        if (answersCalls) AnswerCall();
        Character& ch = *player_.character;
        engine::Vec3 at = ch.transform()->position();
        std::vector<Span> blocked;
        bool tall = false;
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
        if (bestGap < 0 && !tall) TapApp();  // nowhere to steer: over it
    }

private:
    void AnswerCall() {
        IncomingCall* call = IncomingCall::Showing();
        if (!call) return;
        auto& button = call->isPositive ? call->bAccept : call->bDecline;
        if (button) button->Press();
    }
    void TapApp() {
        if (!player_.appPos) return;
        for (engine::Transform* t : player_.appPos->children())
            if (auto* app = t->gameObject()->GetComponent<BtApp>(); app && app->bAction && app->bAction->interactable()) {
                app->bAction->Press();
                return;
            }
    }
    Game& game_;
    Player& player_;
};

}  // namespace Orvane::testing_support
