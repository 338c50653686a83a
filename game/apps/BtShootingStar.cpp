/*
 * Turns a tap into a timed dash: speed, invincibility, trails and a colour flash start together,
 * and callbacks end them. Without a runner nothing past the base action happens. The flash is a
 * tween that ends by its own loop count, so it needs no callback.
 */
#include "game/apps/BtShootingStar.hpp"

#include "engine/render/MeshRenderer.hpp"
#include "engine/tween/Tween.hpp"
#include "game/core/SkinManager.hpp"
#include "game/runner/Cam.hpp"
#include "game/runner/Character.hpp"
#include "game/services/Motion.hpp"

namespace Orvane {

void BtShootingStar::Reflect(engine::Fields& f) {
    BtApp::Reflect(f);
    f("changeColor", changeColor);
}

void BtShootingStar::Action() {
    BtApp::Action();
    Character* ch = runner();
    if (!ch) return;
    SetSpeedLines(true);
    // Only ever raises the speed: a runner already faster than five times its base keeps its pace.
    if (ch->runSpeed < ch->speedBase * kBoost) ch->runSpeed = ch->speedBase * kBoost;
    ch->invincible = true;
    FlashSkin();
    SetStarTrails(true);
    if (cam()) cam()->CamShakeStrong();
    PlayEffect("Plane", 1, 1.5f);

    InvokeCallback(kSpeedTime, [this] { BackToNormalSpeed(); });
    InvokeCallback(kSpeedTime, [this] { SetSpeedLines(false); });
    // Outlasts the boost by 0.25 s (2.75 against 2.5), so the runner is still protected while it
    // slows down.
    InvokeCallback(kInvincibleTime, [this] {
        if (Character* c = runner()) c->invincible = false;
    });
    InvokeCallback(kInvincibleTime, [this] { SetStarTrails(false); });
}

void BtShootingStar::FlashSkin() const {
    SkinManager* skins = context().Get<SkinManager>();
    engine::GameObject* model = skins ? skins->GetModel() : nullptr;
    auto* renderer = model ? model->GetComponent<engine::MeshRenderer>() : nullptr;
    if (!renderer) return;
    engine::Ref<engine::MeshRenderer> r(renderer);
    // Both variants last 2.8 s: 8 loops of 0.35 s, or 2 of 1.4 s with reduced motion. The even
    // count makes the yoyo finish on the colour it began with.
    engine::Tween::To<engine::Color>(
        renderer, [r] { return r ? r->material().color : engine::Color::White(); },
        [r](const engine::Color& c) {
            if (r) r->material().color = c;
        },
        changeColor, Motion::Reduced(*this) ? kFlashTime * kFlashLoops / 2 : kFlashTime)
        .SetLoops(Motion::Reduced(*this) ? 2 : kFlashLoops, engine::LoopType::Yoyo);  // one slow glow, no blinking
}

void BtShootingStar::SetStarTrails(bool on) const {
    Character* c = runner();
    if (c && c->fxStarsTrails) c->fxStarsTrails->SetActive(on);
}

}  // namespace Orvane
