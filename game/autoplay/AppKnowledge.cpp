/*
 * Keeps one constant row per app and finds it by name. Fields left out at the end of a row take
 * the struct's defaults, so an unused kick slot has a negative time and is skipped. BtWifi's force
 * of 250 up, for example, becomes 250 * 0.02 = 5 m/s.
 */
#include "game/autoplay/AppKnowledge.hpp"

#include <algorithm>

namespace Orvane::Autoplay {

namespace {

// Velocities follow from the apps' forces on the runner's unit mass over one 0.02 s step.
constexpr AppKnowledge kApps[] = {
    {"BtJump", AppUse::Hop, {{{0, 6, 0}}}},
    {"BtWifi", AppUse::Hop, {{{0, 5, 2}, {0.75f, 5, 2}, {1.5f, 5, 2}}}},
    {"BtPlane", AppUse::Fly, {{{0, 9, 0}, {0.75f, 0, 15, false}}}, 1.5f},
    {"BtMusic", AppUse::Fly, {{{0, 12, 0}, {0.75f, 0, 20, false}}}, 1.5f, 3.0f},
    {"BtFire", AppUse::DestroyAhead, {}, 0, 0, 25},
    {"BtElec", AppUse::DestroyAhead, {}, 0, 0, 60, true},
    {"BtDiscord", AppUse::DestroyAhead, {}, 0, 0, 45},
    {"BtSnap", AppUse::PassThrough, {}, 0, 3.0f},
    {"BtShootingStar", AppUse::PassThrough, {}, 0, 2.75f},
    {"BtPhoto", AppUse::Freeze, {}, 0, 3.0f},
    {"BtTime", AppUse::Slow, {}, 0, 3.0f},
    {"BtGPS", AppUse::RaiseSideRoad},
    {"BtLandscape", AppUse::WidenRoad},
    {"BtCallPresident", AppUse::ClearAll},
    {"BtSpeed", AppUse::Never},
    {"BtShape", AppUse::Never},
    {"BtSettings", AppUse::Never},
    {"BtWhatsPhone", AppUse::Never},
};

}  // namespace

// The match is exact, including case. The pointer leads into the constant table, so it stays valid
// and is not the caller's to free.
const AppKnowledge* Know(std::string_view appName) {
    auto it = std::find_if(std::begin(kApps), std::end(kApps), [&](const AppKnowledge& k) { return k.name == appName; });
    return it == std::end(kApps) ? nullptr : &*it;
}

}  // namespace Orvane::Autoplay
