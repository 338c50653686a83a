/*
 * Builds a compile-time table with one row per app class and answers lookups and registration from
 * it. A row pairs a name with the class's facts and a pointer to the registration function for
 * that class, so callers reach an app by name without knowing its type. The table has static
 * storage, so the span and pointers handed out stay valid.
 */
#include "game/apps/AppRegistry.hpp"

#include <algorithm>
#include <type_traits>

#include "engine/scene/ComponentRegistry.hpp"
#include "game/apps/BtCallPresident.hpp"
#include "game/apps/BtDiscord.hpp"
#include "game/apps/BtElec.hpp"
#include "game/apps/BtFire.hpp"
#include "game/apps/BtGPS.hpp"
#include "game/apps/BtJump.hpp"
#include "game/apps/BtLandscape.hpp"
#include "game/apps/BtMusic.hpp"
#include "game/apps/BtPhoto.hpp"
#include "game/apps/BtPlane.hpp"
#include "game/apps/BtSettings.hpp"
#include "game/apps/BtShape.hpp"
#include "game/apps/BtShootingStar.hpp"
#include "game/apps/BtSnap.hpp"
#include "game/apps/BtSpeed.hpp"
#include "game/apps/BtTime.hpp"
#include "game/apps/BtWhatsPhone.hpp"
#include "game/apps/BtWifi.hpp"

namespace Orvane {

namespace {

// The facts are copied into the row at compile time, so kFacts must be a constant expression. The
// name is typed by hand: only the base class is checked here.
template <typename T>
constexpr AppEntry App(const char* name) {
    static_assert(std::is_base_of_v<BtApp, T>, "an app is a BtApp");
    return {name, T::kFacts, &engine::ComponentRegistry::Register<T>};
}

constexpr AppEntry kApps[] = {
    App<BtJump>("BtJump"),
    App<BtSpeed>("BtSpeed"),
    App<BtPlane>("BtPlane"),
    App<BtGPS>("BtGPS"),
    App<BtWifi>("BtWifi"),
    App<BtLandscape>("BtLandscape"),
    App<BtShape>("BtShape"),
    App<BtFire>("BtFire"),
    App<BtElec>("BtElec"),
    App<BtShootingStar>("BtShootingStar"),
    App<BtSnap>("BtSnap"),
    App<BtPhoto>("BtPhoto"),
    App<BtTime>("BtTime"),
    App<BtMusic>("BtMusic"),
    App<BtDiscord>("BtDiscord"),
    App<BtCallPresident>("BtCallPresident"),
    App<BtSettings>("BtSettings"),
    App<BtWhatsPhone>("BtWhatsPhone"),
};

}  // namespace

std::span<const AppEntry> Apps() { return kApps; }

// Matches the whole name, case included: "BtJump" gives the first row, "btjump" gives null.
const AppEntry* FindApp(std::string_view name) {
    auto it = std::find_if(std::begin(kApps), std::end(kApps), [&](const AppEntry& a) { return a.name == name; });
    return it == std::end(kApps) ? nullptr : &*it;
}

void RegisterAppComponents() {
    for (const AppEntry& a : kApps) a.registerComponent(a.name);
}

}  // namespace Orvane
