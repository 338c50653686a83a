/*
 * Softens camera shakes and punches under the reduced motion setting: shakes drop to zero, punches
 * are only scaled down.
 */
#include "game/services/Motion.hpp"

#include "game/core/OVBehaviour.hpp"
#include "game/services/OVManager.hpp"

namespace Orvane::Motion {

bool Reduced(const OVBehaviour& by) {
    const OVManager* ov = by.ovManager();
    // Without an OVManager, motion stays full.
    return ov && ov->settings().reduceMotionOn();
}

float Shake(const OVBehaviour& by, float strength) { return Reduced(by) ? 0.0f : strength; }

engine::Vec3 Punch(const OVBehaviour& by, const engine::Vec3& punch) {
    return Reduced(by) ? punch * kGentlePunch : punch;
}

}  // namespace Orvane::Motion
