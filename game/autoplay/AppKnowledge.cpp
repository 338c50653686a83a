/*
 * Looks up an app's registered facts and converts a push into a change of velocity.
 */
#include "game/autoplay/AppKnowledge.hpp"

#include "game/apps/AppRegistry.hpp"

namespace Orvane::Autoplay {

const AppFacts* Know(std::string_view appName) {
    const AppEntry* app = FindApp(appName);
    return app ? &app->facts : nullptr;
}

// For example, 600 N on 2 kg gives 600 * 0.02 / 2 = 6 m/s.
float SpeedChange(float force, float mass) { return force * kPhysicsStep / mass; }

}  // namespace Orvane::Autoplay
