// The no-connection screen: shown, blocking, while the device reports no network. The report is
// the OS's list of network interfaces, or what --offline / --online say.
#pragma once

#include <optional>

#include "engine/scene/Ref.hpp"
#include "game/core/OVBehaviour.hpp"

namespace engine {
class GameObject;
}

namespace Orvane {

class NoInternetManager : public OVBehaviour {
public:
    engine::Ref<engine::GameObject> screen;
    static inline std::optional<bool> forcedOnline;  // --online / --offline

    void CheckInternet();
    // Any interface up and running besides loopback.
    static bool DeviceOnline();

    void Reflect(engine::Fields& f) override { f("screen", screen); }

private:
    double nextProbe_ = -1;
    bool online_ = true;
};

}  // namespace Orvane
