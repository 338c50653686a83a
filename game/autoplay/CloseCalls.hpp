// CloseCalls: watches the runner go by the obstacles of the map and traces, for each obstacle it
// passed, the smallest gap there was between them ({"event":"obstacle","op":"passed","gap":...}),
// so that the level checker can tell how close a run came to being lost.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "engine/scene/Handle.hpp"

namespace engine {
class Scene;
}

namespace Orvane::Autoplay {

class CloseCalls {
public:
    static constexpr float kWatch = 4;  // metres either side of an obstacle in which the gap counts
    void AfterFrame(engine::Scene& scene);

private:
    struct Watch {
        float gap = 1e9f;
        bool reported = false;
    };
    uint64_t mapKey_ = 0;
    std::unordered_map<uint64_t, Watch> watched_;
    engine::Handle game_;
};

}  // namespace Orvane::Autoplay
