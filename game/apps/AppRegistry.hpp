// The phone's apps, one row each in AppRegistry.cpp: the name its class, its component type and its
// template (resources/Apps/<name>.json) all bear, what it does to a run (its class's kFacts) and how
// its component type is registered. The game registers the apps' components from it, the bot reads
// the apps' facts from it and the tests go through every app with it.
//
// Adding an app: its template (resources/Apps), its class (game/apps, a BtApp with its kFacts), its
// icon (tools/icons), one row here and the level stretch that hands it out (tools/levels).
#pragma once

#include <span>
#include <string_view>

#include "game/apps/AppFacts.hpp"

namespace Orvane {

struct AppEntry {
    const char* name;
    AppFacts facts;
    void (*registerComponent)(const char* name);
};

// Every app, in the order the game brought them in.
std::span<const AppEntry> Apps();
// The app of that name, or null.
const AppEntry* FindApp(std::string_view name);
// Registers every app's component type under its name.
void RegisterAppComponents();

}  // namespace Orvane
