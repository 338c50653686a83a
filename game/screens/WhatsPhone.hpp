// WhatsPhone: the phone's messaging screen, opened by its app during a run. A little chat to
// look at; its only control is the back button that closes it.
#pragma once

#include "engine/scene/Ref.hpp"
#include "game/core/OVBehaviour.hpp"

namespace engine {
class Button;
}

namespace Orvane {

class WhatsPhone : public OVBehaviour {
public:
    engine::Ref<engine::Button> bBack;

    void Reflect(engine::Fields& f) override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Orvane
