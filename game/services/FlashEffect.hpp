// FlashEffect: marks a bright burst of light in an effect (a hit's white glare, a nuke's core, the
// photo's flash). With "Reduce motion" on, its particles are stopped each time it is switched on,
// so the rest of the effect plays without the glare.
#pragma once

#include "game/core/OVBehaviour.hpp"

namespace Orvane {

class FlashEffect : public OVBehaviour {
public:
    void OnEnable() override;
};

}  // namespace Orvane
