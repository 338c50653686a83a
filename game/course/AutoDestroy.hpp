// AutoDestroy: removes its object `lifetime` seconds (scaled game time) after it was created. Put
// on the root of one-shot effect templates (bursts, sparks) so no spawner has to remember them.
#pragma once

#include "game/core/OVBehaviour.hpp"

namespace Orvane {

class AutoDestroy : public OVBehaviour {
public:
    float lifetime = 2;

    void Reflect(engine::Fields& f) override { f("lifetime", lifetime); }
    void OnCreate() override;
};

}  // namespace Orvane
