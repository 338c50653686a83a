/*
 * Draws a new random pitch on each call and plays through the caller's manager, staying silent
 * when no sound manager is reachable.
 */
#include "game/screens/ScreenSound.hpp"

#include "engine/time/Random.hpp"
#include "game/services/OVManager.hpp"
#include "game/services/SoundManager.hpp"

namespace Orvane {

void ScreenSound::Pop(const OVBehaviour& from) {
    const float pitch = engine::Random::Range(0.8f, 1.0f);
    if (OVManager* ov = from.ovManager(); ov && ov->soundManager())
        ov->soundManager()->PlayEffect("UIPop", 1.0f, pitch, "", 0.03f);
}

}  // namespace Orvane
