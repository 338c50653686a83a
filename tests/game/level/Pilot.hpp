// A simple pilot for the level tests: it steers into the widest free lane ahead (by another door of
// a row of gates than one handing out an app it cannot plan with) and taps its apps
// in front of what it cannot steer round: the first app (a hop first) before something low, an app
// that breaks or passes walls before something tall, the time or the photo app as a moving
// obstacle comes near, the president (or the landscape, to go round) when a tall row closes the
// road further on, and the GPS for a side road ahead, into which it steers; it answers the phone
// as a sensible player would. It stands for a player, not a good one.
#pragma once

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/Animator.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/ui/Button.hpp"
#include "game/apps/BtApp.hpp"
#include "game/core/Game.hpp"
#include "game/core/Map.hpp"
#include "game/course/Gate.hpp"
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

    // Steers into the widest free lane ahead; taps an app when only something low blocks the way,
    // and calls the president early enough when a tall row closes the whole road further on.
    void Step() {
        if (answersCalls) AnswerCall();
        Character& ch = *player_.character;
        engine::Vec3 at = ch.transform()->position();
        bool tall = false, moving = false;
        float bestGap = 0;
        const float reach = Reach();
        const std::vector<Span> near = Blocked(at, -0.5f, 14, tall, &moving);
        ch.destination.x = BestLane(near, at.x, reach, bestGap);
        if (auto x = OtherDoorAhead(at, ch.destination.x); x && Free(near, *x)) ch.destination.x = *x;
        // Gone round on a widened road: back onto the old width once the way is clear (the finish
        // line spans that width only).
        if (bestGap > 9 && std::fabs(ch.destination.x) > kNarrowReach) ch.destination.x = std::copysign(kNarrowReach, at.x);
        if (moving) TapApp(kTamers);
        // Nowhere to steer: through something tall, or over something low (a hop first, else any app).
        if (bestGap < 0 && (tall ? !TapApp(kBreakers) : !TapApp(kHoppers))) {
            if (!tall) TapApp({});
        }
        bool rowTall = false;
        float rowGap = 0;
        BestLane(Blocked(at, kNukeFrom, kNukeTo, rowTall, nullptr), at.x, reach, rowGap);
        if (rowGap < 0 && rowTall) TapApp({"BtCallPresident", "BtLandscape"});  // nuke it, or go round
        TakeSideRoad(at, ch);
    }

private:
    // The apps that get the runner through a wall, and those that calm what moves.
    inline static const std::vector<std::string> kBreakers = {"BtElec", "BtFire", "BtSnap", "BtMusic",
                                                              "BtShootingStar", "BtDiscord"};
    inline static const std::vector<std::string> kTamers = {"BtTime", "BtPhoto"};
    inline static const std::vector<std::string> kHoppers = {"BtJump", "BtWifi"};
    inline static const std::vector<std::string> kUseless = {"BtSpeed", "BtShape", "BtSettings", "BtWhatsPhone"};
    // The president's call takes about 0.9 s to land: a row this far ahead is then just in front.
    static constexpr float kNukeFrom = 28, kNukeTo = 42;

    // The lateral spans that obstacles between `from` and `to` units ahead close; `tall` tells
    // whether one of them is too high to hop, `moving` whether something animated is near.
    std::vector<Span> Blocked(const engine::Vec3& at, float from, float to, bool& tall, bool* moving) const {
        std::vector<Span> blocked;
        if (Map* map = game_.map())
            for (auto& o : map->obstacles) {
                if (!o || !o->activeInHierarchy()) continue;
                for (auto* c : o->GetComponentsInChildren<engine::Collider>()) {
                    if (!c->enabled() || c->isTrigger()) continue;
                    engine::Bounds b = c->bounds();
                    if (b.max().z < at.z + from || b.min().z > at.z + to) continue;
                    blocked.push_back({b.min().x - 0.35f, b.max().x + 0.35f});
                    tall = tall || b.max().y > 1.4f;
                }
                const float z = o->transform()->position().z;
                if (moving) *moving = *moving || (o->GetComponent<engine::Animator>() && z > at.z && z < at.z + 25);
            }
        return blocked;
    }
    // Steering through the nearest gate ahead, at `x`, would hand out an app the pilot has no use
    // for (it cannot plan with speed, shape or a screen): the middle of another door of that row
    // instead, if there is one.
    std::optional<float> OtherDoorAhead(const engine::Vec3& at, float x) const {
        Map* map = game_.map();
        engine::Transform* gates = map ? map->transform()->Find("Gates") : nullptr;
        if (!gates) return std::nullopt;
        struct Door {
            float z, lo, hi;
            bool useless;
        };
        std::vector<Door> doors;
        for (Gate* g : gates->gameObject()->GetComponentsInChildren<Gate>()) {
            auto tpl = g->app.get();
            auto* trigger = g->gameObject()->GetComponent<engine::Collider>();
            if (!g->armed() || !tpl || !tpl->root() || !trigger) continue;
            const engine::Bounds b = trigger->bounds();
            if (b.center.z < at.z || b.center.z - at.z > kGateAhead) continue;
            const bool useless = std::find(kUseless.begin(), kUseless.end(), tpl->root()->name) != kUseless.end();
            doors.push_back({b.center.z, b.min().x, b.max().x, useless});
        }
        // The door the runner heads for: of the nearest row, the one whose middle is nearest.
        const Door* taken = nullptr;
        auto off = [x](const Door& d) { return std::fabs((d.lo + d.hi) / 2 - x); };
        for (const Door& d : doors)
            if (!taken || d.z < taken->z - 1 || (std::fabs(d.z - taken->z) < 1 && off(d) < off(*taken))) taken = &d;
        if (!taken || !taken->useless) return std::nullopt;
        for (const Door& d : doors)
            if (std::fabs(d.z - taken->z) < 1 && !d.useless) return (d.lo + d.hi) / 2;
        return std::nullopt;
    }
    static bool Free(const std::vector<Span>& blocked, float x) {
        return std::none_of(blocked.begin(), blocked.end(), [x](const Span& s) { return x > s.lo && x < s.hi; });
    }
    static constexpr float kGateAhead = 30;
    // How far from the middle the runner may steer: the road's half width less a margin (the
    // landscape app widens the ground).
    float Reach() const {
        Map* map = game_.map();
        const float scale = map && map->ground ? map->ground->localScale().x : 1;
        return 3 * scale - 0.4f;
    }
    static float BestLane(const std::vector<Span>& blocked, float x0, float reach, float& bestGap) {
        float best = x0;
        bestGap = -1;
        for (float x = -reach; x <= reach; x += 0.1f) {
            float gap = 10;
            for (auto& s : blocked)
                gap = (x > s.lo && x < s.hi) ? -1 : std::min(gap, std::min(std::fabs(x - s.lo), std::fabs(x - s.hi)));
            gap -= 0.05f * std::fabs(x - x0);  // rather near than far
            if (gap > bestGap) bestGap = gap, best = x;
        }
        return best;
    }

    // With the GPS on the phone, a side road ahead is raised once, early enough for its second of
    // rising, and the runner steers into its entrance (beside the road's middle, see SideRoad).
    void TakeSideRoad(const engine::Vec3& at, Character& ch) {
        Map* map = game_.map();
        if (!map || !HasApp("BtGPS")) return;
        for (auto& road : map->sideroads) {
            if (!road) continue;
            const engine::Vec3 p = road->transform()->position();
            if (p.z < at.z - 1 || p.z > at.z + kRaiseAhead) continue;
            if (raised_ != road.get()) {
                raised_ = road.get();
                TapApp({"BtGPS"});
            }
            if (p.z < at.z + kSteerAhead) ch.destination.x = p.x + kEntranceX;
            return;
        }
    }
    bool HasApp(const std::string& type) const {
        if (!player_.appPos) return false;
        for (engine::Transform* t : player_.appPos->children())
            if (auto* app = t->gameObject()->GetComponent<BtApp>(); app && app->typeName() == type) return true;
        return false;
    }
    static constexpr float kNarrowReach = 2.6f;
    static constexpr float kRaiseAhead = 45, kSteerAhead = 25, kEntranceX = 2;
    const engine::GameObject* raised_ = nullptr;

    void AnswerCall() {
        IncomingCall* call = IncomingCall::Showing(player_.context());
        if (!call) return;
        auto& button = call->isPositive ? call->bAccept : call->bDecline;
        if (button) button->Press();
    }

    // Taps the first ready app of the row whose type is one of `types` (any app when empty);
    // whether it found one.
    bool TapApp(const std::vector<std::string>& types) {
        if (!player_.appPos) return false;
        for (engine::Transform* t : player_.appPos->children()) {
            auto* app = t->gameObject()->GetComponent<BtApp>();
            if (!app || !app->bAction || !app->bAction->interactable()) continue;
            if (!types.empty() && std::find(types.begin(), types.end(), app->typeName()) == types.end()) continue;
            app->bAction->Press();
            return true;
        }
        return false;
    }
    Game& game_;
    Player& player_;
};

}  // namespace Orvane::testing_support
