// AppKeys: the desktop's shortcut to the phone's apps. Key 1 taps the first app on the phone,
// key 2 the second, and so on up to 9, as a tap on the app's button would.
#pragma once

#include "game/core/OVBehaviour.hpp"

namespace engine {
class Transform;
}

namespace Orvane {

class BtApp;

class AppKeys : public OVBehaviour {
public:
    // The n-th app (from 1) among the active apps under `appPos`, or null.
    static BtApp* AppAt(const engine::Transform& appPos, int n);

    void Update() override;
};

}  // namespace Orvane
