/*
 * Holds what the helpers share: a picture, a way to leave, placement through the camera lens, and
 * target picking with timed firing. OnCreate ties the helper to the game's state, so a change
 * destroys it through DestroySelf. Helpers that shoot pass the result of TargetList to Volley,
 * which calls back into them for each shot. The base Action and NegativeAction only write to the
 * trace, and the overrides add the behaviour.
 */
#include "game/helpers/HelperBase.hpp"

#include <algorithm>

#include "engine/render/Camera.hpp"
#include "engine/scene/Scene.hpp"
#include "game/core/Game.hpp"
#include "game/core/GameTrace.hpp"
#include "game/core/Map.hpp"
#include "game/runner/Cam.hpp"
#include "game/runner/Character.hpp"
#include "game/runner/Player.hpp"
#include "game/services/OVManager.hpp"
#include "game/services/SoundManager.hpp"

namespace Orvane {

void HelperBase::Reflect(engine::Fields& f) {
    f("sprite", spritePath_);
    if (spritePath_.changed) {
        // The flag is cleared so that a later pass over the fields does not load the same sprite
        // again.
        spritePath_.changed = false;
        if (!spritePath_.path.empty()) sprite = engine::UiAssets::LoadSprite(spritePath_.path);
    }
    f("isPositive", isPositive);
}

void HelperBase::OnCopied(const engine::Component& source) {
    // The sprite is not a reflected field, so a copy takes it from the source here and shares it.
    if (auto* src = dynamic_cast<const HelperBase*>(&source)) sprite = src->sprite;
}

void HelperBase::OnCreate() {
    OVBehaviour::OnCreate();
    if (game()) game()->onStateChange().AddListener(this, [this](Game::States) { DestroySelf(); });
}

void HelperBase::Action() { GameTrace::Helper(helperName(), "action"); }

void HelperBase::NegativeAction() { GameTrace::Helper(helperName(), "dismissed"); }

void HelperBase::OnDestroyNotQuitting() { GameTrace::Helper(helperName(), "gone"); }

void HelperBase::DestroySelf() {
    // Several paths can ask for the end, such as a state change during the closing animation, so a
    // repeated request does nothing.
    if (!gameObject()->destroying()) scene()->Destroy(gameObject());
}

Character* HelperBase::runner() const {
    Player* p = player();
    return p ? p->character.get() : nullptr;
}

engine::Camera* HelperBase::lens() const { return cam() ? cam()->ovCamera.get() : nullptr; }

void HelperBase::ParentUnderRig() {
    if (cam()) transform()->SetParent(cam()->transform(), true);
}

// Viewport points are taken as they are on the reference screen: a viewport point already keeps
// its place on a screen of any size, so dividing it by the screen's scale would only push the
// helper off smaller screens.
engine::Vec3 HelperBase::ViewportPoint(float vx, float vy, float distance) const {
    engine::Camera* l = lens();
    // Without a lens the helper's own position is returned, so placing it there leaves it where it
    // is.
    return l ? l->ViewportToWorldPoint({vx, vy, distance}) : transform()->position();
}

void HelperBase::PlayEffect(const std::string& name, float volume, float pitch) const {
    if (ovManager() && ovManager()->soundManager())
        ovManager()->soundManager()->PlayEffect(name, volume, pitch, "", 0.03f);
}

std::vector<engine::Ref<engine::GameObject>> HelperBase::TargetList() const {
    std::vector<engine::Ref<engine::GameObject>> targets;
    Map* map = game() ? game()->map() : nullptr;
    Character* ch = runner();
    if (!map || !ch) return targets;
    const engine::Vec3 at = ch->transform()->position();
    // The margin is strict: with the runner at z 10, an obstacle at z 14 is left out and one at
    // 14.5 is taken.
    for (auto& o : map->obstacles)
        if (o && o->activeInHierarchy() && !o->destroying() && o->transform()->position().z > at.z + kTargetMinAhead)
            targets.push_back(o);
    // Order goes by full distance, not by z alone: from the origin, (0, 0, 6) comes before (6, 0,
    // 5), which is about 7.8 away.
    std::stable_sort(targets.begin(), targets.end(), [&at](const auto& a, const auto& b) {
        return (a->transform()->position() - at).Length() < (b->transform()->position() - at).Length();
    });
    return targets;
}

engine::Sequence HelperBase::Volley(const engine::Object* owner, const std::vector<engine::Ref<engine::GameObject>>& targets,
                                    size_t limit, std::function<void(engine::GameObject&)> fire) {
    engine::Sequence volley = engine::Sequence::Create(owner);
    // The limit covers the first entries of the list, so one skipped below is not replaced by a
    // later target.
    const size_t n = std::min(limit, targets.size());
    for (size_t i = 0; i < n; ++i) {
        if (!targets[i] || targets[i]->destroying()) continue;  // gone already: no shot, no pause
        engine::Ref<engine::GameObject> target = targets[i];
        // The target is checked again when its turn comes, as it may have been destroyed since the
        // volley was built. Its pause remains in that case.
        volley.AppendCallback([target, fire] {
            if (target && !target->destroying()) fire(*target);
        });
        volley.AppendInterval(kVolleyInterval);
    }
    return volley;
}

}  // namespace Orvane
