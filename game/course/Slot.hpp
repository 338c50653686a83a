// Slot: a sign over the road whose label pops once when the runner passes under it.
#pragma once

#include "game/core/OVBehaviour.hpp"

namespace Orvane {

class Slot : public OVBehaviour {
public:
    static constexpr float kPopTime = 0.5f;

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace Orvane
