#include "game/apps/BtApp.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/log/Log.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "game/apps/AppTray.hpp"
#include "game/core/DataManager.hpp"
#include "game/core/Game.hpp"
#include "game/core/GameTrace.hpp"
#include "game/helpers/IncomingCall.hpp"
#include "game/progress/UnlockManager.hpp"
#include "game/runner/Character.hpp"
#include "game/runner/Player.hpp"
#include "game/services/OVManager.hpp"
#include "game/services/SoundManager.hpp"

namespace Orvane {

void BtApp::Reflect(engine::Fields& f) {
    f("bAction", bAction);
    f("cooldown", cooldown);
    f("finger", finger);
    f("hp", hp);
}

// An app on the phone lives by the tray's rules (worn by each new map, its finger hidden for the
// finish run): the tray listens from the first app on.
void BtApp::OnCreate() {
    OVBehaviour::OnCreate();
    AppTray::Of(context());
}

// The level whose map first hands this app out (its gates, in the unlock schedule), or 0.
int BtApp::IntroLevel() const {
    UnlockManager* schedule = context().Get<UnlockManager>();
    auto* icon = bAction ? bAction->gameObject()->GetComponent<engine::Image>() : nullptr;
    if (!schedule || !icon || !icon->sprite) return 0;
    for (const AppUnlockInfo& e : schedule->Unlocks())
        if (e.app == icon->sprite && e.MapNumber() >= 0) return e.MapNumber() + 1;
    return 0;
}

// The finger (and the caption the template gives it) introduces the app on the first level, and
// on the level where the player first meets it.
void BtApp::Start() {
    if (!dataManager() || !finger) return;
    int level = dataManager()->GetLevel();
    if (level <= 1 || level == IntroLevel()) {
        finger->SetActive(true);
        GameTrace::AppIntroduced(gameObject()->name, level);
    }
}

void BtApp::OnEnable() {
    if (auto* a = gameObject()->GetComponent<engine::Animator>()) _animator = a->handle();
    if (bAction) {
        clickListener_ = bAction->onClick.AddListener(this, [this] { Tap(); });
        bAction->setInteractable(true);
    }
}

void BtApp::OnDisable() {
    if (bAction) bAction->onClick.RemoveListener(clickListener_);
    clickListener_ = {};
}

void BtApp::Tap() {
    engine::Log::Info("App button clicked {}", gameObject()->name);
    if (!player() || !player()->canUseApps) return;
    if (IncomingCall::Showing(context())) return;  // the call covers the apps
    if (bAction) bAction->setInteractable(false);
    Action();
    GameTrace::App(gameObject()->name, "tapped", "player");
    InvokeCallback(cooldown, [this] {
        if (bAction) bAction->setInteractable(true);
    });
}

void BtApp::Action() {
    if (auto* a = static_cast<engine::Animator*>(engine::HandleTable::Resolve(_animator))) a->SetTrigger("Action");
    transform()->setLocalScale(engine::Vec3::One());
    engine::Tween::Scale(transform(), 0.5f, 0.25f)
        .SetLoops(2, engine::LoopType::Yoyo)
        .SetLink(this)
        .OnComplete([this] { transform()->setLocalScale(engine::Vec3::One()); });
}

void BtApp::LoseHitPoint() {
    hp -= 1;
    if (hp > 0) return;
    GameTrace::App(gameObject()->name, "removed", "wear");
    scene()->Destroy(gameObject());
}

Character* BtApp::runner() const {
    Player* p = player();
    return p ? p->character.get() : nullptr;
}

engine::Rigidbody* BtApp::runnerBody() const {
    Character* c = runner();
    return c ? c->rb() : nullptr;
}

void BtApp::SetSpeedLines(bool on) const {
    if (player() && player()->fxSpeed) player()->fxSpeed->SetActive(on);
}

void BtApp::BackToNormalSpeed() const {
    if (Character* c = runner()) c->NormalSpeed();
}

Map* BtApp::map() const { return game() ? game()->map() : nullptr; }

void BtApp::PlayEffect(const std::string& name, float volume) const {
    if (ovManager() && ovManager()->soundManager()) ovManager()->soundManager()->PlayEffect(name, volume);
}

void BtApp::PlayEffect(const std::string& name, float volume, float pitch) const {
    if (ovManager() && ovManager()->soundManager())
        ovManager()->soundManager()->PlayEffect(name, volume, pitch, "", 0.03f);
}

}  // namespace Orvane
