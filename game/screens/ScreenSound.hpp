// The press sound of the phone's own screens and of the apps that open them: "UIPop" at full
// volume with a pitch drawn between 0.8 and 1 at each press, so repeated taps do not drone.
#pragma once

namespace Orvane {

class OVBehaviour;

struct ScreenSound {
    static void Pop(const OVBehaviour& from);
};

}  // namespace Orvane
