#include "game/services/FlashEffect.hpp"

#include "engine/render/ParticleSystem.hpp"
#include "engine/scene/GameObject.hpp"
#include "game/services/Motion.hpp"

namespace Orvane {

// Listed after the particle system in its object, so this runs once the burst has been armed.
void FlashEffect::OnEnable() {
    if (!Motion::Reduced(*this)) return;
    for (engine::ParticleSystem* ps : gameObject()->GetComponents<engine::ParticleSystem>()) ps->Stop(false, true);
}

}  // namespace Orvane
