/*
 * Turns the running scene into a plain View once per call of Read, and reckons where moving
 * obstacles will be. Read finds the game, fills in the runner, then the road, obstacles, gates and
 * pickups measured from the runner's z, and last the phone, its settings and a call. Between calls
 * the reader keeps handles, the map's ground colliders, the last glance at the phone and a short
 * history of each moving obstacle. PeriodOf looks for a rhythm in that history, and PartsIn uses
 * the rhythm to look ahead.
 */
#include "game/autoplay/SceneView.hpp"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/resources/Template.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/time/Time.hpp"
#include "engine/ui/Button.hpp"
#include "game/apps/Battery.hpp"
#include "game/apps/BtApp.hpp"
#include "game/core/Game.hpp"
#include "game/core/GameContext.hpp"
#include "game/core/Map.hpp"
#include "game/course/ClosingDoor.hpp"
#include "game/course/End.hpp"
#include "game/course/Gate.hpp"
#include "game/course/Obstacles.hpp"
#include "game/course/SideRoad.hpp"
#include "game/helpers/IncomingCall.hpp"
#include "game/runner/Character.hpp"
#include "game/runner/Player.hpp"
#include "game/screens/ScreenSettings.hpp"

namespace Orvane::Autoplay {

// Spans that merely touch do not overlap: 0..1 against 1..2 is false.
bool Overlaps(float aLo, float aHi, float bLo, float bHi) { return aLo < bHi && bLo < aHi; }

Box BoxOf(const engine::Bounds& b) {
    engine::Vec3 lo = b.min(), hi = b.max();
    return {lo.x, hi.x, lo.y, hi.y, lo.z, hi.z};
}

namespace {

// Adds up how far the box edges moved, pairing parts by index, so both lists must come in the same
// order. One box shifted 0.5 m sideways gives 1.0, as both its x edges count. Lists of different
// length cannot be paired and count as utterly different.
float Difference(const std::vector<Box>& a, const std::vector<Box>& b) {
    if (a.size() != b.size()) return 1e9f;
    float d = 0;
    for (size_t i = 0; i < a.size(); ++i)
        d += std::fabs(a[i].xLo - b[i].xLo) + std::fabs(a[i].xHi - b[i].xHi) + std::fabs(a[i].yLo - b[i].yLo) +
             std::fabs(a[i].yHi - b[i].yHi) + std::fabs(a[i].zLo - b[i].zLo);
    return d;
}

}  // namespace

// Returns 0 when no period can be told: too little history, hardly any motion, or no good match.
// Take a swing of period 2 s, now at its middle: 1 s ago it was in the same place but going the
// other way, so the comparison 0.15 s earlier spoils that lag, while at 2 s both comparisons
// match.
float PeriodOf(const std::vector<Box>& now, const std::vector<std::pair<float, std::vector<Box>>>& past) {
    // Where it is and where it was a moment ago must both match (a swing passes every place twice,
    // once each way); the lag where they match best, after the motion went away, is the period.
    constexpr float kMoment = 0.15f;
    // The sample nearest to `ago` seconds back, or null when none lies within 0.04 s. The pointer
    // leads into `past`, so nothing is copied.
    auto at = [&](float ago) -> const std::vector<Box>* {
        const std::vector<Box>* best = nullptr;
        float gap = 0.04f;
        for (auto& [a, parts] : past)
            if (std::fabs(a - ago) < gap) gap = std::fabs(a - ago), best = &parts;
        return best;
    };
    const std::vector<Box>* moment = at(kMoment);
    if (!moment || past.empty()) return 0;
    // The largest change seen sets the scale for the thresholds below, so wide and narrow motions
    // are judged alike. Under 0.2 in all, the obstacle counts as standing still.
    float farthest = 0;
    for (auto& [ago, parts] : past) farthest = std::max(farthest, Difference(now, parts));
    if (farthest < 0.2f) return 0;
    float best = 0, bestDiff = 1e9f;
    // The newest samples resemble the present just because little time has passed. Lags count only
    // once some sample has differed by more than half the largest change, and never below 0.4 s.
    bool left = false;
    for (auto& [ago, parts] : past) {
        float diff = Difference(now, parts);
        if (diff > farthest * 0.5f) left = true;
        // A lag needs a sample 0.15 s older still, so with kMemory at 2.8 s the longest lag that
        // can win is about 2.65 s.
        const std::vector<Box>* before = at(ago + kMoment);
        if (!left || ago < 0.4f || !before) continue;
        diff += Difference(*moment, *before);
        if (diff < bestDiff) bestDiff = diff, best = ago;
    }
    // Even the best lag must match within 30% of the largest change. Otherwise 0 sends PartsIn
    // back to the whole sweep.
    return bestDiff < farthest * 0.3f ? best : 0;
}

// Gathers the parts at steps of 0.05 s from `ahead - spread` to `ahead + spread`, so the result
// covers the places passed in that window and may hold the same box several times. Without a
// period the sweep stands in, which is wider but needs no timing.
std::vector<Box> PartsIn(const SeenObstacle& o, float ahead, float spread) {
    if (!o.moving) return o.parts;
    if (o.period <= 0) return o.sweep.empty() ? o.parts : o.sweep;
    std::vector<Box> out;
    float period = o.period;
    // The small margin keeps rounding from losing the last step; with a spread of 0 there is still
    // one step.
    for (float t = ahead - spread; t <= ahead + spread + 1e-4f; t += 0.05f) {
        // With a period of 2 s, the place 0.5 s ahead is the one held 1.5 s ago, and so is the
        // place 2.5 s ahead. Times before now are taken as now.
        float back = period - std::fmod(std::max(t, 0.0f), period);  // as it was this long ago
        // Nearly a whole number of periods ahead, the obstacle stands as it does now, so the
        // present parts serve.
        if (back < 0.03f) {
            out.insert(out.end(), o.parts.begin(), o.parts.end());
            continue;
        }
        const std::vector<Box>* nearest = &o.parts;
        float bestGap = 1e9f;
        for (auto& [ago, parts] : o.past)
            if (std::fabs(ago - back) < bestGap) bestGap = std::fabs(ago - back), nearest = &parts;
        out.insert(out.end(), nearest->begin(), nearest->end());
    }
    return out;
}

namespace {

// The scene is searched only when the cached handle no longer resolves. The cast relies on
// `cached` holding nothing but a Game's handle; ReadObstacles and ReadCourse resolve the same
// handle later.
Game* GameOf(engine::Scene& scene, engine::Handle& cached) {
    if (auto* g = static_cast<Game*>(engine::HandleTable::Resolve(cached))) return g;
    Game* g = scene.FindComponent<Game>();
    cached = g ? g->handle() : engine::Handle{};
    return g;
}

Player* PlayerOf(engine::Scene& scene, engine::Handle& cached) {
    if (auto* p = static_cast<Player*>(engine::HandleTable::Resolve(cached))) return p;
    Player* p = scene.FindComponent<Player>();
    cached = p ? p->handle() : engine::Handle{};
    return p;
}

// Looks through all direct children before going deeper, so a child near the top wins over a
// namesake below it. `go` itself is not tested.
engine::GameObject* ChildNamed(engine::GameObject& go, std::string_view name) {
    for (engine::Transform* t : go.transform()->children())
        if (t->gameObject()->name == name) return t->gameObject();
    for (engine::Transform* t : go.transform()->children())
        if (engine::GameObject* found = ChildNamed(*t->gameObject(), name)) return found;
    return nullptr;
}

// A gate's path under the map's gates: its own name, after its row's for a door of a pair or triple.
std::string DoorPath(engine::GameObject& gate, engine::GameObject& gates) {
    // A gate right under "Gates" gives "Gates3"; one inside a row gives "Gates3/GateR", the form
    // --bot-door takes.
    engine::Transform* parent = gate.transform()->parent();
    if (!parent || parent->gameObject() == &gates) return gate.name;
    return parent->gameObject()->name + "/" + gate.name;
}

}  // namespace

// The order matters: ReadRunner sets the z the others measure from and the player handle ReadPhone
// and ReadSettings resolve, and ReadObstacles sorts the list after ReadRoad has put its holes in.
// Without a Game the view holds little more than the time.
View SceneReader::Read(engine::Scene& scene) {
    View v;
    Game* game = GameOf(scene, game_);
    v.time = engine::Time::time;
    if (!game) return v;
    v.playing = game->state() == Game::States::Playing;
    Map* map = game->map();
    uint64_t key = map ? map->handle().Key() : 0;
    // Another map, or none (key 0), drops what was remembered of the last one, so old motions and
    // ground never mix with the new course.
    if (key != mapKey_) {
        mapKey_ = key;
        history_.clear();
        frame_ = 0;  // the phone is glanced at on the same frames of every run
        End* finish = map ? map->gameObject()->GetComponentInChildren<End>() : nullptr;
        finish_ = finish ? finish->handle() : engine::Handle{};
        // The colliders are gathered once per map; whether each is active and enabled can change,
        // so ReadRoad asks that every frame.
        ground_.clear();
        if (map && map->ground)
            for (auto* c : map->ground->gameObject()->GetComponentsInChildren<engine::Collider>(true))
                if (c->gameObject()->layer == engine::Layers::Ground && !c->isTrigger()) ground_.emplace_back(c);
    }
    ReadRunner(scene, v);
    if (map && v.playing) {
        ReadRoad(v);
        ReadObstacles(v);
        ReadCourse(v);
        ReadBonusTrack(v);
    }
    ReadPhone(v);
    ReadSettings(v);
    ReadCall(scene, v);
    return v;
}

void SceneReader::ReadRunner(engine::Scene& scene, View& v) {
    Player* p = PlayerOf(scene, player_);
    if (!p || !p->character) return;
    Character& ch = *p->character;
    engine::Vec3 at = ch.transform()->position();
    v.x = at.x, v.y = at.y, v.z = at.z;
    v.vy = ch.trackedVelocity.y;
    // Rolling backwards is reported as standing still.
    v.speed = std::max(ch.trackedVelocity.z, 0.0f);
    v.canUseApps = p->canUseApps;
    v.riding = ch.Freeze;
    if (engine::Rigidbody* body = ch.rb()) v.mass = body->mass;
    if (engine::CapsuleCollider* col = ch.col()) {
        Box b = BoxOf(col->bounds());
        // Half the collider's width, kept at 0.05 m or more. Bottom and top are stored relative to
        // the runner's position, not as world heights.
        v.radius = std::max(0.05f, (b.xHi - b.xLo) * 0.5f);
        v.bottom = b.yLo - at.y, v.top = b.yHi - at.y;
    }
}

std::vector<std::pair<float, float>> SceneReader::RoadAt(float z) const {
    std::vector<std::pair<float, float>> spans;
    for (const Box& b : groundBoxes_)
        if (b.zLo <= z && b.zHi >= z) spans.emplace_back(b.xLo, b.xHi);
    std::sort(spans.begin(), spans.end());
    std::vector<std::pair<float, float>> joined;
    for (auto& sp : spans)
        if (!joined.empty() && sp.first <= joined.back().second + 0.05f) joined.back().second = std::max(joined.back().second, sp.second);
        else joined.push_back(sp);
    return joined;
}

void SceneReader::ReadRoad(View& v) {
    groundBoxes_.clear();
    for (auto& c : ground_) {
        if (!c || !c->gameObject()->activeInHierarchy() || !c->enabled()) continue;
        Box b = BoxOf(c->bounds());
        // Keeps ground whose top lies within 0.4 m of height 0, from 2 m behind the runner to 55 m
        // ahead. The 10 m beyond kHoles leave ground for the last hole steps to find.
        if (b.zHi < v.z - 2 || b.zLo > v.z + kHoles + 10 || b.yHi < -0.4f || b.yHi > 0.4f) continue;
        groundBoxes_.push_back(b);
    }
    // The runner's span of road a few metres ahead is the road it can steer on.
    auto spans = RoadAt(v.z + 6);
    // With no ground 6 m ahead the view keeps its default road of -3 to 3, and no holes are looked
    // for.
    if (spans.empty()) return;
    // If the runner is on none of the spans, give or take half a metre, the leftmost one is taken.
    auto best = spans.front();
    for (auto& sp : spans)
        if (v.x >= sp.first - 0.5f && v.x <= sp.second + 0.5f) best = sp;
    v.roadLo = best.first, v.roadHi = best.second;
    // Where the road breaks off ahead (water across it, a bite out of its side), the runner
    // would fall: such holes count as low obstacles, to go round or hop.
    auto* finish = static_cast<End*>(engine::HandleTable::Resolve(finish_));
    float until = finish ? std::min(v.z + kHoles, finish->transform()->position().z - 1) : v.z + kHoles;
    // The outer 0.3 m on each side are left out, so ragged edges do not count as holes.
    float lo = v.roadLo + 0.3f, hi = v.roadHi - 0.3f;
    for (float z = v.z + 2; z < until; z += kHoleStep) {
        // `from` is how far right the ground is known to reach. With lo -2.7, hi 2.7 and ground at
        // -3..-1 and 1..3, the first span moves it to -1, the second leaves a hole from -1 to 1
        // and moves it past hi.
        float from = lo;
        SeenObstacle hole;
        for (auto& sp : RoadAt(z)) {
            if (sp.first > from) hole.parts.push_back({from, std::min(sp.first, hi), -3, 0.1f, z - kHoleStep / 2, z + kHoleStep / 2, true});
            from = std::max(from, sp.second);
            if (from >= hi) break;
        }
        if (from < hi) hole.parts.push_back({from, hi, -3, 0.1f, z - kHoleStep / 2, z + kHoleStep / 2, true});
        std::erase_if(hole.parts, [](const Box& b) { return b.xHi - b.xLo < 0.05f; });
        // Each step with a gap becomes an obstacle of its own, kHoleStep long, so the boxes of a
        // long break join end to end.
        if (hole.parts.empty()) continue;
        hole.name = "(water)";
        hole.z = z;
        hole.destructible = false;
        v.obstacles.push_back(std::move(hole));
    }
}

void SceneReader::ReadObstacles(View& v) {
    Game* game = static_cast<Game*>(engine::HandleTable::Resolve(game_));
    Map* map = game ? game->map() : nullptr;
    if (!map) return;
    for (auto& o : map->obstacles) {
        if (!o || !o->activeInHierarchy() || o->destroying()) continue;
        float oz = o->transform()->position().z;
        if (oz < v.z - 6 || oz > v.z + kAhead) continue;
        SeenObstacle seen;
        seen.name = o->name;
        seen.z = oz;
        for (auto* c : o->GetComponentsInChildren<engine::Collider>()) {
            // Only solid colliders on the Obstacle layer count; an object left with none is
            // skipped altogether.
            if (!c->enabled() || c->isTrigger() || c->gameObject()->layer != engine::Layers::Obstacle) continue;
            seen.parts.push_back(BoxOf(c->bounds()));
        }
        if (seen.parts.empty()) continue;
        auto* obstacle = o->GetComponent<Obstacles>();
        // An obstacle without the Obstacles component is taken to be destructible.
        seen.destructible = !obstacle || obstacle->isDestructible;
        seen.moving = o->GetComponent<engine::Animator>() != nullptr;
        if (auto* door = o->GetComponent<ClosingDoor>()) seen.closes = true, seen.shutIn = door->ShutIn();
        if (seen.moving) {
            // Samples are at least 0.05 s apart and dropped after kMemory, so an obstacle's
            // history stays below about sixty entries at whatever frame rate. They are stored
            // oldest first.
            auto& past = history_[o->handle().Key()];
            if (past.empty() || v.time - past.back().at >= 0.05) past.push_back({v.time, seen.parts});
            while (!past.empty() && v.time - past.front().at > kMemory) past.pop_front();
            for (auto& s : past) seen.sweep.insert(seen.sweep.end(), s.parts.begin(), s.parts.end());
            seen.sweep.insert(seen.sweep.end(), seen.parts.begin(), seen.parts.end());
            // Walked backwards, because PeriodOf reads the past from the newest sample on to tell
            // when the motion went away.
            for (auto it = past.rbegin(); it != past.rend(); ++it)
                seen.past.emplace_back(static_cast<float>(v.time - it->at), it->parts);
            seen.period = PeriodOf(seen.parts, seen.past);
        }
        // The largest z any part reaches, so a long obstacle stays in view until its far end is
        // behind the runner. At z 10 with radius 0.2 it goes once that end is below 9.5.
        float nearZ = seen.parts.front().zHi;
        for (auto& b : seen.parts) nearZ = std::max(nearZ, b.zHi);
        if (nearZ < v.z - v.radius - 0.3f) continue;  // passed
        v.obstacles.push_back(std::move(seen));
    }
    // Puts the holes from ReadRoad and the obstacles into one list, nearest first.
    std::stable_sort(v.obstacles.begin(), v.obstacles.end(),
                     [](const SeenObstacle& a, const SeenObstacle& b) { return a.z < b.z; });
}

void SceneReader::ReadCourse(View& v) {
    Game* game = static_cast<Game*>(engine::HandleTable::Resolve(game_));
    Map* map = game ? game->map() : nullptr;
    if (!map) return;
    if (engine::GameObject* gates = ChildNamed(*map->gameObject(), "Gates"))
        for (Gate* g : gates->GetComponentsInChildren<Gate>()) {
            // Gates no longer armed are left out, as are those without an app template or a
            // trigger to measure.
            if (!g->armed()) continue;
            auto tpl = g->app.get();
            auto* trigger = g->gameObject()->GetComponent<engine::Collider>();
            if (!tpl || !tpl->root() || !trigger) continue;
            Box b = BoxOf(trigger->bounds());
            if (b.zHi < v.z || b.zLo > v.z + kAhead) continue;
            v.gates.push_back({tpl->root()->name, b.xLo, b.xHi, (b.zLo + b.zHi) * 0.5f, DoorPath(*g->gameObject(), *gates)});
        }
    for (auto& road : map->sideroads) {
        if (!road) continue;
        float rz = road->transform()->position().z;
        if (!road->activeInHierarchy()) {
            // A side road still hidden gives just its z, and the nearest one ahead wins. The field
            // starts at -1, so a negative value means none found yet.
            if (rz > v.z && (v.hiddenSideRoadZ < 0 || rz < v.hiddenSideRoadZ)) v.hiddenSideRoadZ = rz;
            continue;
        }
        for (SideRoad* s : road->GetComponentsInChildren<SideRoad>()) {
            auto* box = s->gameObject()->GetComponent<engine::BoxCollider>();
            if (!box) continue;
            Box b = BoxOf(box->bounds());
            if (b.zHi < v.z || b.zLo > v.z + kAhead) continue;
            // A side road can be active before it is ready: it counts as open once it stands above
            // -0.6 and its box is enabled.
            bool risen = s->transform()->position().y > -0.6f;
            v.sideRoads.push_back({b.xLo, b.xHi, b.zLo, b.zHi, box->enabled() && risen});
        }
    }
}

void SceneReader::ReadBonusTrack(View& v) {
    auto* finish = static_cast<End*>(engine::HandleTable::Resolve(finish_));
    // Pickups are reported from 5 m before the finish on, and then just those up to 40 m ahead.
    if (!finish || v.z < finish->transform()->position().z - 5) return;
    for (Battery* b : finish->gameObject()->GetComponentsInChildren<Battery>()) {
        engine::Vec3 p = b->transform()->position();
        if (p.z > v.z && p.z < v.z + 40) v.pickups.push_back(p);
    }
}

void SceneReader::ReadPhone(View& v) {
    Player* p = static_cast<Player*>(engine::HandleTable::Resolve(player_));
    if (!p || !p->appPos) return;
    for (engine::Transform* t : p->appPos->children()) {
        engine::GameObject* go = t->gameObject();
        auto* app = go->activeInHierarchy() && !go->destroying() ? go->GetComponent<BtApp>() : nullptr;
        if (!app || !app->bAction) continue;
        // An app that is not ready is still listed, so the bot can tell it is on the phone. Ready
        // also needs the canUseApps that ReadRunner took from the player.
        bool ready = app->bAction->interactable() && app->bAction->gameObject()->activeInHierarchy();
        v.apps.push_back({go->name, ready && v.canUseApps, engine::Ref<engine::GameObject>(app->bAction->gameObject())});
    }
}

void SceneReader::ReadSettings(View& v) {
    Player* p = static_cast<Player*>(engine::HandleTable::Resolve(player_));
    engine::GameObject* screen = p ? p->screenSettings.get() : nullptr;
    auto* settings = screen && screen->activeInHierarchy() ? screen->GetComponent<ScreenSettings>() : nullptr;
    // Without both buttons the screen is reported as closed.
    if (!settings || !settings->bSizeMinus || !settings->bBack) return;
    v.settings.open = true;
    v.settings.sizeMinusReady = settings->bSizeMinus->interactable();
    v.settings.sizeMinus = engine::Ref<engine::GameObject>(settings->bSizeMinus->gameObject());
    v.settings.back = engine::Ref<engine::GameObject>(settings->bBack->gameObject());
}

void SceneReader::ReadCall(engine::Scene& scene, View& v) {
    // A player glances at the phone now and then: looked for every tenth of a second.
    if (frame_++ % 6 == 0) {
        call_ = {};
        // The caller's face and name are on the screen: a player knows the thief when he calls.
        if (IncomingCall* call = IncomingCall::Showing(GameContext::Of(scene))) {
            engine::GameObject& screen = *call->gameObject();
            call_.ringing = true;
            call_.positive = call->isPositive;
            call_.accept = ChildNamed(screen, "bAccept");
            call_.decline = ChildNamed(screen, "bDecline");
        }
    }
    v.call = call_;
    // A call with neither button to press is not reported as ringing. This is tested every frame,
    // on the view's copy, and call_ stays as the glance left it.
    if (v.call.ringing && !(v.call.accept || v.call.decline)) v.call.ringing = false;
}

}  // namespace Orvane::Autoplay
