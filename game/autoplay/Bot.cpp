#include "game/autoplay/Bot.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace Orvane::Autoplay {

namespace {

constexpr float kGravity = 9.81f;
constexpr float kStep = kPhysicsStep;

// The nearest of `boxes` in the lane, or null.
const Box* FirstBlock(const View& v, const std::vector<Box>& boxes, float laneX) {
    const Box* best = nullptr;
    for (const Box& b : boxes)
        if (Overlaps(laneX - v.radius - Bot::kMargin, laneX + v.radius + Bot::kMargin, b.xLo, b.xHi) &&
            b.yLo < v.y + v.top && b.yHi > v.y + v.bottom + 0.05f && b.zHi > v.z - v.radius && (!best || b.zLo < best->zLo))
            best = &b;
    return best;
}

}  // namespace

const AppFacts* Bot::Usable(std::string_view app) const {
    if (std::find(bans_.begin(), bans_.end(), app) != bans_.end()) return nullptr;
    return Know(app);
}

float Bot::DoorPull(const View& v, const SeenGate& g) const {
    if (door_.empty()) return 0;
    if (g.door == door_) return 20;
    // The forced door's neighbours: the gates of its row.
    for (const SeenGate& other : v.gates)
        if (other.door == door_ && std::fabs(other.z - g.z) < 1) return -20;
    return 0;
}

float Usefulness(AppUse use) {
    switch (use) {
        case AppUse::Hop: return 1.0f;
        case AppUse::Fly: return 0.8f;
        case AppUse::PassThrough: return 0.8f;
        case AppUse::DestroyAhead: return 0.7f;
        case AppUse::ClearAll: return 0.7f;
        case AppUse::RaiseSideRoad: return 0.6f;
        case AppUse::Freeze: return 0.5f;
        case AppUse::Slow: return 0.3f;
        case AppUse::WidenRoad: return 0.3f;
        case AppUse::Burst:   // only where a door closes ahead, or the road shuts overhead
        case AppUse::Shrink:
        case AppUse::Never: return 0;
    }
    return 0;
}

std::vector<Box> Bot::Solid(const View& v, Motion motion) const {
    std::vector<Box> out;
    bool frozen = v.time < frozenUntil_;
    for (const SeenObstacle& o : v.obstacles) {
        if (motion == Motion::Now || frozen || !o.moving) {
            out.insert(out.end(), o.parts.begin(), o.parts.end());
            continue;
        }
        // Slowed down, its rhythm is not the one seen: only all it sweeps is sure.
        if (motion == Motion::Sweep || o.period <= 0 || v.time < slowUntil_) {
            const auto& all = o.sweep.empty() ? o.parts : o.sweep;
            out.insert(out.end(), all.begin(), all.end());
            continue;
        }
        // Where it will be while the runner goes by, a little either side of then.
        float arrive = std::max(0.0f, (o.z - v.z) / std::max(v.speed, 5.0f)) + v.seenAgo;
        auto parts = PartsIn(o, arrive, 0.15f);
        out.insert(out.end(), parts.begin(), parts.end());
    }
    return out;
}

std::vector<float> Bot::GateValues(const View& v) const {
    // The rows of obstacles seen beyond the gates, and which of them shut the road: by what a
    // hop gets over (low) or not (tall).
    struct Row {
        float z;
        std::vector<Box> parts;
        bool closes = false, moving = false;
    };
    std::vector<Row> rows;
    for (const SeenObstacle& o : v.obstacles) {
        const auto& parts = o.moving && !o.sweep.empty() ? o.sweep : o.parts;
        if (rows.empty() || o.z - rows.back().z > 4) rows.push_back({o.z, {}});
        rows.back().parts.insert(rows.back().parts.end(), parts.begin(), parts.end());
        rows.back().closes |= o.closes;
        rows.back().moving |= o.moving;
    }
    std::vector<float> values;
    for (const SeenGate& g : v.gates) {
        bool shutLow = false, shutTall = false, shutAbove = false, closes = false;
        for (const Row& r : rows) {
            if (r.z < g.z || r.z > g.z + 80) continue;
            closes |= r.closes;
            View there = v;
            there.z = r.z - 3, there.y = 0, there.x = 0;
            there.gates.clear(), there.sideRoads.clear(), there.pickups.clear();
            if (BestLane(there, r.parts).gap >= 0) continue;
            bool tall = std::any_of(r.parts.begin(), r.parts.end(), [](const Box& b) { return b.yHi > 1.8f && !b.hole; });
            (tall ? shutTall : shutLow) = true;
            // A road shut overhead: what stands in the way leaves room under it for a smaller phone.
            there.top *= 0.5f;
            shutAbove |= !r.moving && BestLane(there, r.parts).gap >= 0;
        }
        const AppFacts* k = Usable(g.app);
        AppUse use = k ? k->use : AppUse::Never;
        float value = Usefulness(use);
        if (shutTall) {
            if (use == AppUse::Hop) value *= 0.4f;
            if (use == AppUse::Fly || use == AppUse::DestroyAhead || use == AppUse::PassThrough || use == AppUse::ClearAll)
                value += 0.6f;
        } else if (shutLow && use == AppUse::Hop) {
            value += 0.3f;
        }
        // A hidden side road ahead is there for the GPS: the road beside it is shut further on,
        // farther than can be seen from the gate.
        if (use == AppUse::RaiseSideRoad) value = v.hiddenSideRoadZ > g.z ? value + 0.8f : 0;
        if (use == AppUse::Burst && closes) value += 1.2f;
        if (use == AppUse::Shrink && shutAbove) value += 1.2f;
        bool have = std::any_of(v.apps.begin(), v.apps.end(), [&](const SeenApp& a) { return a.name == g.app; });
        if (have) value *= 0.3f;  // rather something new
        values.push_back(value);
    }
    return values;
}

float Bot::LaneBonus(const View& v, float x) const {
    float bonus = 0;
    for (size_t i = 0; i < v.gates.size(); ++i) {
        const SeenGate& g = v.gates[i];
        if (g.z - v.z > 45 || g.z < v.z) continue;
        float value = 0;
        if (gateValues_.size() == v.gates.size()) {
            value = gateValues_[i];
        } else if (const AppFacts* k = Usable(g.app)) {
            value = Usefulness(k->use);
        }
        if (x > g.xLo + 0.3f && x < g.xHi - 0.3f) bonus += value + DoorPull(v, g);
    }
    for (const engine::Vec3& p : v.pickups)  // charge on the bonus track: a longer run, a better score
        if (p.z - v.z > 2 && std::fabs(x - p.x) < 0.6f) bonus += 1.5f;
    for (const SeenSideRoad& s : v.sideRoads)
        if (s.open && s.zLo - v.z < 30 && x > s.xLo + 0.2f && x < s.xHi - 0.2f) bonus += 3;
    return bonus;
}

Bot::Lane Bot::BestLane(const View& v, const std::vector<Box>& boxes, float widen, float horizon) const {
    struct Span {
        float lo, hi;
        bool near;
        float zLo, zHi;
    };
    std::vector<Span> blocked;
    float bottom = v.y + v.bottom, top = v.y + v.top;
    // Faster than a run, what must be dodged now is farther away.
    horizon = std::max(horizon * std::max(1.0f, v.speed / kFastPace), v.speed * lineUpFor_);
    for (const Box& b : boxes) {
        if (b.zHi < v.z - v.radius - 0.2f || b.zLo > v.z + 2 * horizon) continue;
        if (b.yLo > top + 0.1f || b.yHi < bottom + 0.05f) continue;  // under it, or over it
        float pad = v.radius + kMargin;
        blocked.push_back({b.xLo - pad, b.xHi + pad, b.zLo < v.z + horizon, b.zLo - v.radius, b.zHi + v.radius});
    }
    float lo = v.roadLo - widen + v.radius + 0.15f, hi = v.roadHi + widen - v.radius - 0.15f;
    Lane best{std::clamp(v.x, lo, hi), -2};
    float bestScore = -1e9f;
    for (float x = lo; x <= hi + 1e-4f; x += 0.1f) {
        float gap = 10;
        float later = 0;  // what blocks further on counts, but less
        for (const Span& s : blocked) {
            bool inside = (x > s.lo && x < s.hi) || CrossesOnTheWay(v, x, s.lo, s.hi, s.zLo, s.zHi);
            if (s.near) gap = inside ? -1 : std::min(gap, std::min(std::fabs(x - s.lo), std::fabs(x - s.hi)));
            else if (inside) later = 1;
        }
        float score = std::min(gap, 1.5f) - 0.6f * later - 0.05f * std::fabs(x - v.x);
        if (gap > 0.2f) score += LaneBonus(v, x);
        if (score > bestScore) bestScore = score, best = {x, gap};
    }
    return best;
}

bool Bot::CrossesOnTheWay(const View& v, float x, float lo, float hi, float zLo, float zHi) const {
    // A hand that drags at a finite pace is in the span's lanes while it crosses them: too near,
    // and the phone goes through what stands there.
    if (lateralSpeed_ <= 0 || std::min(v.x, x) >= lo || std::max(v.x, x) <= hi) return false;
    float from = v.x < lo ? lo - v.x : v.x - hi, to = v.x < lo ? std::min(x, hi) - v.x : v.x - std::max(x, lo);
    float zIn = v.z + v.speed * std::max(from, 0.0f) / lateralSpeed_, zOut = v.z + v.speed * to / lateralSpeed_;
    return zIn < zHi && zOut > zLo;
}

std::vector<Bot::FlightPoint> Bot::Flight(const View& v, const AppFacts& app, float delay) {
    std::vector<FlightPoint> out;
    float y = v.y, vy = v.y > 0.05f ? v.vy : 0, z = v.z, extra = 0;
    float run = std::max(v.speed, 1.0f);
    float lastPush = delay;
    for (const AppPush& k : app.pushes)
        if (k.at >= 0) lastPush = std::max(lastPush, delay + k.at);
    std::array<bool, 3> done{};
    for (float t = 0; t < lastPush + 3; t += kStep) {
        for (size_t i = 0; i < app.pushes.size(); ++i) {
            const AppPush& k = app.pushes[i];
            if (k.at < 0 || done[i] || t < delay + k.at) continue;
            done[i] = true;
            if (k.resetVelocity) vy = 0, extra = 0;
            vy += SpeedChange(k.up, v.mass);
            extra += SpeedChange(k.forward, v.mass);
        }
        bool stopped = app.stopsRunningFor > 0 && t >= delay && t < delay + app.stopsRunningFor;
        vy -= kGravity * kStep;
        y += vy * kStep;
        z += ((stopped ? 0 : run) + extra) * kStep;
        bool landed = y <= 0;
        if (landed) y = 0, vy = 0;
        out.push_back({t + kStep, z, y});
        if (landed && t > lastPush + 0.1f) break;  // from here on it is the lane's business
    }
    return out;
}

float Bot::FlightMargin(const View& v, const AppFacts& app, float laneX, float delay, const std::vector<Box>& boxes) {
    float margin = 10;
    float xLo = laneX - v.radius, xHi = laneX + v.radius;
    for (const FlightPoint& p : Flight(v, app, delay))
        for (const Box& b : boxes) {
            if (!Overlaps(xLo, xHi, b.xLo, b.xHi) || !Overlaps(p.z - v.radius, p.z + v.radius, b.zLo, b.zHi)) continue;
            float under = b.yLo - (p.y + v.top), over = (p.y + v.bottom) - b.yHi;
            margin = std::min(margin, std::max(under, over));
        }
    return margin;
}

float Bot::FlightTime(const View& v, const AppFacts& app) {
    float end = 0;
    for (const AppPush& k : app.pushes)
        if (k.at >= 0 && k.up > 0) end = std::max(end, k.at + 2 * SpeedChange(k.up, v.mass) / kGravity);
    return end;
}

float Bot::TapWindow(const View& v, const AppFacts& app, float laneX, const std::vector<Box>& boxes) {
    TapSpan s = TapSpanAround(v, app, laneX, boxes);
    return s.early + s.late;
}

Bot::TapSpan Bot::TapSpanAround(const View& v, const AppFacts& app, float laneX, const std::vector<Box>& boxes) {
    constexpr float kStep = 0.02f;
    float late = 0, early = 0;
    while (late + kStep <= kWindowReach && FlightMargin(v, app, laneX, late + kStep, boxes) >= 0) late += kStep;
    // An earlier tap: the same flight from where the runner was then, on the road.
    while (early + kStep <= kWindowReach) {
        View then = v;
        then.z -= v.speed * (early + kStep);
        then.y = 0, then.vy = 0;
        if (FlightMargin(then, app, laneX, 0, boxes) < 0) break;
        early += kStep;
    }
    return {early, late};
}

bool Bot::WorthTapping(const View& v, const AppFacts& k, const std::vector<Box>& boxes, float laneX) {
    const Box* first = FirstBlock(v, boxes, laneX);
    float ahead = first ? first->zLo - v.z : 1e9f;
    // Over a break in the road, only what carries the runner through the air helps.
    if (first && first->hole && k.use != AppUse::Hop && k.use != AppUse::Fly) return false;
    switch (k.use) {
        case AppUse::Hop:
        case AppUse::Fly: {
            if (v.time < airborneUntil_) return false;
            float now = FlightMargin(v, k, laneX, 0.01f, boxes);
            if (now < 0.08f) return false;
            // Tap at the best moment: not while waiting a little would clear it better.
            for (float later : {0.05f, 0.1f, 0.2f})
                if (later * v.speed < ahead - 2 && FlightMargin(v, k, laneX, later, boxes) > now + 0.05f) return false;
            airborneUntil_ = v.time + FlightTime(v, k) - 0.1f;
            lastSpan_ = TapSpanAround(v, k, laneX, boxes);
            return true;
        }
        case AppUse::DestroyAhead:
            if (ahead <= 2 || ahead >= k.reach) return false;
            // An app that takes the nearest obstacle must find the one in the way nearest.
            if (k.nearestOnly)
                for (const SeenObstacle& o : v.obstacles)
                    if (o.z > v.z + 0.5f && o.z < ahead + v.z - 1.5f) return false;
            return true;
        case AppUse::PassThrough:
            // A tap's end runs even when a later tap is under way: a second tap before the first
            // one's end would be cut short by it, so the bot waits the first one out.
            if (v.time < passEnds_ + 0.05) return false;
            if (ahead > std::max(8.0f, v.speed * 0.6f)) return false;
            passEnds_ = v.time + k.lasts;
            return true;
        case AppUse::Freeze:
        case AppUse::Slow: {
            bool moving = std::any_of(v.obstacles.begin(), v.obstacles.end(), [&](const SeenObstacle& o) {
                return o.moving && o.z - v.z < 30 && o.z > v.z;
            });
            if (!moving || ahead > 30) return false;
            (k.use == AppUse::Freeze ? frozenUntil_ : slowUntil_) = v.time + k.lasts - 0.3f;
            return true;
        }
        case AppUse::WidenRoad:
            if (v.time - widenedAt_ < 1.5 || BestLane(v, boxes, 1.6f).gap <= 0.2f) return false;
            widenedAt_ = v.time;
            return true;
        case AppUse::ClearAll: return ahead < k.reach;
        case AppUse::RaiseSideRoad:
        case AppUse::Burst:
        case AppUse::Shrink:
        case AppUse::Never: return false;
    }
    return false;
}

bool Bot::GpsWanted(const View& v) const {
    if (v.hiddenSideRoadZ < 0) return false;
    float d = v.hiddenSideRoadZ - v.z;
    if (d < 35 || d > 80) return false;
    // Only when the road past it is shut across its whole width by what a hop does not clear.
    std::vector<Box> tall;
    for (const SeenObstacle& o : v.obstacles)
        for (const Box& b : o.parts)
            if (b.zLo > v.hiddenSideRoadZ && b.zLo < v.hiddenSideRoadZ + 70 && b.yHi > 1.8f) tall.push_back(b);
    View there = v;
    there.z = v.hiddenSideRoadZ;
    there.y = 0;
    for (Box& b : tall) b.zLo = there.z + 1, b.zHi = there.z + 2;  // all of them as one row
    return BestLane(there, tall).gap < 0;
}

int Bot::BurstThrough(const View& v) const {
    const SeenObstacle* door = nullptr;
    for (const SeenObstacle& o : v.obstacles)
        if (o.closes && o.z > v.z) {
            door = &o;
            break;
        }
    if (!door || door->shutIn < 0) return -1;
    float front = door->z;
    for (const Box& b : door->parts) front = std::min(front, b.zLo);
    float ahead = front - v.z - v.radius;
    float pace = std::max(v.speed, 1.0f);
    // Through while the leaves still leave room: a little before they meet.
    float openFor = door->shutIn - v.seenAgo - kShutMargin;
    if (ahead <= 0 || ahead / pace < openFor) return -1;
    for (size_t i = 0; i < v.apps.size(); ++i) {
        const AppFacts* k = Usable(v.apps[i].name);
        if (v.apps[i].ready && k && k->use == AppUse::Burst && ahead / (pace * k->boost) < openFor) return static_cast<int>(i);
    }
    return -1;
}

bool Bot::ShrinkHelps(const View& v, const AppFacts& k) const {
    // The first static obstacle that leaves no lane, far enough for the new size to settle.
    float from = v.z + v.speed * (k.settles + 0.1f) + 1;
    for (const SeenObstacle& o : v.obstacles) {
        if (o.moving || o.closes || o.z < from) continue;
        View there = v;
        float front = o.z;
        for (const Box& b : o.parts) front = std::min(front, b.zLo);
        there.z = front - 3, there.y = 0, there.x = 0;
        there.gates.clear(), there.sideRoads.clear(), there.pickups.clear();
        if (BestLane(there, o.parts).gap >= 0) continue;
        there.top *= k.shrinksTo;
        if (!k.randomSize) there.radius *= k.shrinksTo;
        return BestLane(there, o.parts).gap >= 0;
    }
    return false;
}

int Bot::ShrinkUnder(const View& v) {
    if (v.time < reshapedUntil_ || v.settings.open) return -1;
    for (size_t i = 0; i < v.apps.size(); ++i) {
        const AppFacts* k = Usable(v.apps[i].name);
        if (!v.apps[i].ready || !k || k->use != AppUse::Shrink || !ShrinkHelps(v, *k)) continue;
        // Until the new size is there (a screen to work through, a shape to settle), tap no other.
        reshapedUntil_ = v.time + k->settles + kSettleMargin;
        return static_cast<int>(i);
    }
    return -1;
}

Decision::Press Bot::SettingsPress(const View& v) {
    if (!v.settings.open || v.time - pressedAt_ < kPressEvery) return Decision::Press::None;
    pressedAt_ = v.time;
    // Still too big for what is ahead, and a smaller phone would pass: a step smaller.
    constexpr AppFacts kAnySmaller{.use = AppUse::Shrink, .shrinksTo = 0.25f, .randomSize = true};
    if (v.settings.sizeMinusReady && ShrinkHelps(v, kAnySmaller)) return Decision::Press::SizeMinus;
    return Decision::Press::Back;
}

int Bot::StrikeEarly(const View& v) {
    std::vector<Box> seen;
    for (size_t i = 0; i < v.apps.size(); ++i) {
        const AppFacts* k = Usable(v.apps[i].name);
        if (!v.apps[i].ready || !k || (k->use != AppUse::DestroyAhead && k->use != AppUse::ClearAll)) continue;
        if (seen.empty()) seen = Solid(v, Motion::Sweep);
        float reach = std::min(k->reach, 30.0f);
        Lane far = BestLane(v, seen, 0, reach);
        if (far.gap >= 0 || BestLane(v, seen).gap < 0) continue;  // open, or already the near rule's business
        if (WorthTapping(v, *k, seen, far.x)) return static_cast<int>(i);
    }
    return -1;
}

int Bot::ChooseApp(const View& v, const std::vector<Box>& boxes, float laneX) {
    // The apps whose use fits, best first; the first one worth tapping now is tapped.
    static constexpr AppUse order[] = {AppUse::Hop,   AppUse::Fly,       AppUse::DestroyAhead, AppUse::PassThrough,
                                       AppUse::Freeze, AppUse::WidenRoad, AppUse::Slow,         AppUse::ClearAll};
    for (AppUse use : order)
        for (size_t i = 0; i < v.apps.size(); ++i) {
            const AppFacts* k = Usable(v.apps[i].name);
            if (!v.apps[i].ready || !k || k->use != use) continue;
            if (WorthTapping(v, *k, boxes, laneX)) return static_cast<int>(i);
        }
    return -1;
}

Decision Bot::Decide(const View& v) {
    Decision d;
    if (!v.playing) return d;
    if (v.call.ringing && v.time - answeredAt_ > 0.5) {
        d.answer = answer_ != 0 ? answer_ : (v.call.positive ? 1 : -1);
        answeredAt_ = v.time;
    }
    if (v.riding) return d;
    gateValues_ = GateValues(v);
    for (size_t i = 0; i < v.apps.size(); ++i) {
        const AppFacts* k = Usable(v.apps[i].name);
        if (k && k->use == AppUse::RaiseSideRoad && v.apps[i].ready && GpsWanted(v)) {
            d.tap = static_cast<int>(i);
            break;
        }
    }
    d.press = SettingsPress(v);
    if (d.tap < 0) d.tap = BurstThrough(v);
    if (d.tap < 0) d.tap = ShrinkUnder(v);
    if (d.tap < 0) d.tap = StrikeEarly(v);
    if (v.time < passEnds_ - 0.25) {  // passing through obstacles: only the road and the gates matter
        std::vector<Box> holes;
        for (const Box& b : Solid(v, Motion::Now))
            if (b.hole) holes.push_back(b);
        d.steerX = BestLane(v, holes).x;
        return d;
    }
    // Safest first: round or over everything a moving obstacle sweeps; then timed by its motion;
    // last, dodging what is there now, as a quick player would.
    for (Motion motion : {Motion::Sweep, Motion::Predicted}) {
        std::vector<Box> seen = Solid(v, motion);
        Lane lane = BestLane(v, seen);
        if (lane.gap >= 0) {
            d.steerX = lane.x;
            return d;
        }
        if (d.tap < 0) {
            lastSpan_ = {-1, 0};
            d.tap = ChooseApp(v, seen, lane.x);
            if (d.tap >= 0 && lastSpan_.early >= 0) {
                d.tapWindow = lastSpan_.early + lastSpan_.late;
                d.tapMiddle = (lastSpan_.late - lastSpan_.early) / 2;
            }
        }
        if (d.tap >= 0) {
            d.steerX = lane.x;
            return d;
        }
    }
    d.steerX = BestLane(v, Solid(v, Motion::Now)).x;
    return d;
}

}  // namespace Orvane::Autoplay
