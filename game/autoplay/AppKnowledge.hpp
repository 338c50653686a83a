// What the bot knows of each app is what the app states of itself: its facts (AppFacts, the
// class's kFacts) through the app registry, keyed by the app's template name. An app whose facts
// give it no use is never tapped.
#pragma once

#include <string_view>

#include "game/apps/AppFacts.hpp"

namespace Orvane::Autoplay {

// The facts of an app by its template name, or null for a name the registry does not hold.
const AppFacts* Know(std::string_view appName);

// The engine's fixed physics step (seconds): an app's force acts over one, and the bot follows a
// flight step by step.
inline constexpr float kPhysicsStep = 0.02f;

// The change of the runner's velocity (metres per second) a push of `force` newtons gives a body
// of `mass` kilograms over the one physics step it lasts.
float SpeedChange(float force, float mass);

}  // namespace Orvane::Autoplay
