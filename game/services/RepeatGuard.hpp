// Drops a request on a channel served less than `delta` seconds of game time ago.
#pragma once

#include <string>
#include <unordered_map>

namespace Orvane {

class RepeatGuard {
public:
    // True when the request may go ahead; the channel is then busy for `delta` seconds.
    bool Accept(const std::string& channel, float delta, double now);

private:
    std::unordered_map<std::string, double> busyUntil_;
};

}  // namespace Orvane
