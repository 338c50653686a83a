// Motion: how much the screen may move. With the player's "Reduce motion" on there are no camera
// shakes and no flashes, and punches are gentler; every timing stays as it is, so a run plays the
// same either way (a shake still runs its course, only still).
#pragma once

#include "engine/math/Vec.hpp"

namespace Orvane {

class OVBehaviour;

namespace Motion {

// What is left of a punch's size with reduced motion.
constexpr float kGentlePunch = 0.35f;

bool Reduced(const OVBehaviour& by);
float Shake(const OVBehaviour& by, float strength);
engine::Vec3 Punch(const OVBehaviour& by, const engine::Vec3& punch);

}  // namespace Motion
}  // namespace Orvane
