/*
 * Draws an app into _app, rolls random icons over it, then shows the real one and trades it for a
 * rewarded ad. A map load and a grant both lead to RandomApp, which replaces _app and restarts the
 * three timers roll_, rollEnd_ and settle_. The button leads through the ad's callback to AddApp,
 * while Update keeps the button in step with the room on the phone.
 */
#include "game/apps/BonusApp.hpp"

#include "engine/scene/Scene.hpp"
#include "engine/time/Random.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "game/apps/AppTray.hpp"
#include "game/apps/BtApp.hpp"
#include "game/core/Game.hpp"
#include "game/core/GameTrace.hpp"
#include "game/course/Gate.hpp"
#include "game/runner/Player.hpp"
#include "game/services/AdsManager.hpp"
#include "game/services/OVManager.hpp"
#include "game/services/SoundManager.hpp"

namespace Orvane {

namespace {
// An app's icon: the picture on its button.
const engine::Image* IconOf(const engine::Template& app) { return Gate::AppPicture(app); }
}  // namespace

void BonusApp::Reflect(engine::Fields& f) {
    f("forceApp", forceApp);
    f("apps", apps);
    f("bBonus", bBonus);
    f("iApp", iApp);
}

void BonusApp::Start() {
    if (bBonus)
        bBonus->AddListener(this, [this] {
            OVManager* ov = ovManager();
            // Room is tested again at the click, since Update greys the button just once per
            // frame.
            if (!ov || !ov->adsManager() || !PhoneHasRoom()) return;
            if (ov->soundManager()) ov->soundManager()->PlayEffect("UIPop", 1.0f, "", 0.03f);
            ov->adsManager()->ShowRewarded([this](bool earned) {
                if (earned) AddApp();
            });
        });
    if (game()) {
        game()->onStateChange().AddListener(this, [this](Game::States s) {
            // Play stops the flicker alone: settle_ stays scheduled and still puts the offered
            // app's icon up.
            if (s == Game::States::Playing) StopRoutine(roll_);
        });
        mapLoaded_ = game()->onMapLoaded().AddListener(this, [this] { RandomApp(); });
    }
}

bool BonusApp::PhoneHasRoom() const {
    Player* p = player();
    // Without a player or a row there is nothing to count, which passes as room.
    if (!p || !p->appPos) return true;
    int aboard = 0;
    // A worn-out app may still be among the children while it is being destroyed, so it does not
    // count. Two live apps leave room, three do not.
    for (engine::Transform* t : p->appPos->children())
        aboard += !t->gameObject()->destroying() && t->gameObject()->GetComponent<BtApp>();
    return aboard < kMostAboard;
}

void BonusApp::Update() {
    if (!bBonus) return;
    const bool room = PhoneHasRoom();
    // Work is done on a change alone, so "full" is traced once per filling and not on each frame.
    if (room == bBonus->interactable()) return;
    bBonus->setInteractable(room);
    if (!room) GameTrace::Bonus("full", _app && _app->root() ? _app->root()->name : "");
}

void BonusApp::OnDestroy() {
    if (game()) game()->onMapLoaded().RemoveListener(mapLoaded_);
    OVBehaviour::OnDestroy();
}

// A roll cut short would leave a random picture up, so the offered app's icon is put back.
void BonusApp::OnDisable() {
    StopRoll();
    if (_app) ShowIcon(*_app);
}

void BonusApp::StopRoll() {
    StopRoutine(roll_);
    StopRoutine(rollEnd_);
    StopRoutine(settle_);
}

void BonusApp::RandomApp() {
    if (apps.empty()) return;
    _app = apps[engine::Random::Range(0, static_cast<int>(apps.size()))].get();
    if (!_app) return;
    GameTrace::Bonus("offer", _app->root() ? _app->root()->name : "");
    // A roll already under way (a grant in the middle of one) gives way to the new one.
    StopRoll();
    if (!isActiveAndEnabled()) {  // off screen: nothing to roll, the offer simply changes
        ShowIcon(*_app);
        return;
    }
    // Icons change at 0, 0.1, ... 1.2 s. The stop at 1.25 s falls between two ticks, and settling
    // at 1.35 s comes after it, so no later tick covers the offer.
    roll_ = InvokeRepeating(0, kRollInterval, [this] { SpriteRoll(); });
    rollEnd_ = InvokeCallback(kRollEnd, [this] { StopRoutine(roll_); });
    settle_ = InvokeCallback(kSettle, [this] {
        if (_app) ShowIcon(*_app);
    });
}

void BonusApp::SpriteRoll() {
    if (OVManager* ov = ovManager(); ov && ov->soundManager())
        ov->soundManager()->PlayEffect("WooshSmall", 1.0f, engine::Random::Range(1.5f, 1.75f), "", 0.03f);
    // Drawn apart from _app: the pictures of the roll say nothing about the offer.
    auto shown = apps[engine::Random::Range(0, static_cast<int>(apps.size()))].get();
    if (shown && iApp) {
        if (const engine::Image* icon = IconOf(*shown)) iApp->sprite = icon->sprite;
    }
}

void BonusApp::ShowIcon(const engine::Template& app) {
    GameTrace::Bonus("shown", app.root() ? app.root()->name : "");
    const engine::Image* icon = IconOf(app);
    if (iApp && icon) iApp->sprite = icon->sprite;
}

// Grants what _app holds when the ad ends, so the copy must be made before RandomApp replaces it.
// A new offer is drawn even when the tray returns no copy.
void BonusApp::AddApp() {
    if (!player() || !_app) return;
    if (engine::GameObject* copy = AppTray::Of(context()).Add(*_app, "bonus")) {
        if (auto* bt = copy->GetComponent<BtApp>()) bt->hp = kBonusRuns;
        // It joins the phone at full size: no pop.
        engine::Tween::KillTweensOf(copy->transform());
        copy->transform()->setLocalScale(engine::Vec3::One());
    }
    RandomApp();
}

}  // namespace Orvane
