// AppFacts: what an app does to a run, told in plain numbers that code outside the app can reason
// with (the bot plans its taps with them). Every app class states its own as `kFacts`, built from
// the constants its ability uses, so a change to an app's forces or timings reaches its readers.
#pragma once

#include <array>

namespace Orvane {

// What an app is good for on the course.
enum class AppUse {
    Never,         // nothing to plan with (the phone's screens)
    Hop,           // hops a low obstacle (jump, the wifi waves)
    Fly,           // flies over a row of obstacles (plane, the music leap)
    DestroyAhead,  // removes the obstacle ahead (fireball, shock, the crowd)
    PassThrough,   // the runner passes through obstacles for a while (snap, the star dash)
    Freeze,        // moving obstacles stand still for a while (photo)
    Slow,          // moving obstacles slow down for a while (time)
    RaiseSideRoad, // brings up the hidden side roads (GPS)
    WidenRoad,     // widens the road (landscape)
    ClearAll,      // clears the obstacles ahead (the president's nuke)
    Burst,         // runs faster for a while: through what closes before the normal pace gets there (speed)
    Shrink,        // makes the phone smaller: under what a full-size phone hits (shape, settings)
};

// A push on the runner's body some time after the tap: a force (newtons, world axes) added for
// one physics step, as `Rigidbody::AddForce` does.
struct AppPush {
    float at = -1;  // seconds after the tap; negative: unused slot
    float up = 0, forward = 0;
    bool resetVelocity = true;  // the body's velocity is zeroed first
};

struct AppFacts {
    AppUse use = AppUse::Never;
    std::array<AppPush, 3> pushes{};
    float stopsRunningFor = 0;  // the runner stops driving itself forward for this long after the tap
    float lasts = 0;            // seconds the effect holds (pass through, freeze, slow, invincible)
    float reach = 0;            // metres ahead within which it surely acts before the runner gets there
                                // (destroy ahead, clear all; without it such an app is never tapped)
    bool nearestOnly = false;   // it acts on the nearest obstacle ahead, whichever that is
    float boost = 0;            // burst: times the normal run speed while it lasts
    float shrinksTo = 0;        // shrink: the least fraction of its present size the phone can be given
    bool randomSize = false;    // shrink: each tap draws a size at random (tap again if it is not small enough)
    float settles = 0;          // seconds after the tap until the phone has its new size
};

}  // namespace Orvane
