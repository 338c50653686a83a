/*
 * Punches the scale of the slot's text when the runner enters the trigger, then switches off the
 * slot's collider so that it cannot fire again.
 */
#include "game/course/Slot.hpp"

#include "engine/physics/Collider.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/ui/Text.hpp"
#include "game/course/RunnerTag.hpp"
#include "game/services/Motion.hpp"

namespace Orvane {

void Slot::OnTriggerEnter(engine::Collider& other) {
    if (!RunnerTag::IsRunner(other)) return;
    if (auto* text = gameObject()->GetComponentInChildren<engine::Text>()) {
        engine::Ref<engine::Transform> t(text->transform());
        engine::Tween::PunchScale(t.get(), Motion::Punch(*this, {0.5f, 0.5f, 0.5f}), kPopTime, 0, 1)
            .SetEase(engine::Ease::InOutBounce)
            .OnComplete([t] {
                // Ends at a scale of exactly 1, whatever the label had before, so labels should be
                // authored at that scale.
                if (t) t->setLocalScale(engine::Vec3::One());
            });
    }
    // Once per slot.
    if (auto* col = gameObject()->GetComponent<engine::Collider>()) col->setEnabled(false);
}

}  // namespace Orvane
