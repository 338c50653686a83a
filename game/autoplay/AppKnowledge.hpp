// What the bot knows of each app, keyed by the app's template name: what it is good for, and
// enough of how it moves the runner to time a tap. A new app plugs in by its row; an app without
// a row is never tapped.
#pragma once

#include <array>
#include <string_view>

namespace Orvane::Autoplay {

enum class AppUse {
    Never,         // nothing the bot plans with (speed, shape, the phone's screens)
    Hop,           // hops a low obstacle (jump, the wifi waves)
    Fly,           // flies over a row of obstacles (plane, the music leap)
    DestroyAhead,  // removes the obstacle ahead (fireball, shock, the crowd)
    PassThrough,   // the runner passes through obstacles for a while (snap, the star dash)
    Freeze,        // moving obstacles stand still for a while (photo)
    Slow,          // moving obstacles slow down for a while (time)
    RaiseSideRoad, // brings up the hidden side roads (GPS)
    WidenRoad,     // widens the road (landscape)
    ClearAll,      // clears the obstacles ahead (the president's nuke)
};

// A change of the runner's body velocity some time after the tap (metres per second).
struct Kick {
    float at = -1;  // seconds after the tap; negative: unused slot
    float up = 0, forward = 0;
    bool resetVelocity = true;
};

struct AppKnowledge {
    std::string_view name;
    AppUse use = AppUse::Never;
    std::array<Kick, 3> kicks{};
    float stopsRunningFor = 0;  // the runner stops driving itself forward for this long
    float lasts = 0;            // how long the effect holds (pass through, freeze, slow)
    float reach = 0;            // metres ahead it acts (destroy ahead)
    bool nearestOnly = false;   // it acts on the nearest obstacle ahead, whichever that is
};

// The row of an app by its template name, or null.
const AppKnowledge* Know(std::string_view appName);

}  // namespace Orvane::Autoplay
