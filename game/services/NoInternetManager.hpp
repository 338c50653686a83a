// The no-connection screen: shown, blocking, while the device reports no network. The report is
// the OS's list of network interfaces, or what --offline / --online say.
#pragma once

#include <optional>

#include "engine/scene/Ref.hpp"
#include "game/core/OVBehaviour.hpp"

namespace engine {
class Button;
class GameObject;
}

namespace Orvane {

class NoInternetManager : public OVBehaviour {
public:
    engine::Ref<engine::GameObject> screen;
    engine::Ref<engine::Button> bRetry;  // asks the OS again at once

    void CheckInternet();
    // Any interface up and running besides loopback.
    static bool DeviceOnline();

    // A retry: the network is looked at now rather than at the next probe.
    void Retry();

    void Reflect(engine::Fields& f) override;
    void Start() override;

private:
    double nextProbe_ = -1;
    bool online_ = true;
};

}  // namespace Orvane
