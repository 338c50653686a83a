/*
 * Keeps, per channel, the game time until which further requests are refused.
 */
#include "game/services/RepeatGuard.hpp"

namespace Orvane {

bool RepeatGuard::Accept(const std::string& channel, float delta, double now) {
    auto it = busyUntil_.find(channel);
    // The 1e-9 slack lets a request exactly `delta` later pass despite rounding; a refused one
    // does not extend the wait.
    if (it != busyUntil_.end() && now + 1e-9 < it->second) return false;
    busyUntil_[channel] = now + delta;
    return true;
}

}  // namespace Orvane
