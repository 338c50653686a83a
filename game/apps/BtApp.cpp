/*
 * Carries a tap on an app's button through to its ability and keeps the state around it. OnEnable
 * hooks the button to Tap, which checks the player, closes the button, runs the virtual Action,
 * ends the introduction and reopens the button after the cooldown. Start builds the tap area and
 * decides whether the app needs introducing. The helpers at the end give derived apps the runner,
 * map and sounds, and do nothing or return null when a link in the chain is absent.
 */
#include "game/apps/BtApp.hpp"

#include "engine/ui/Strings.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/log/Log.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/LayoutGroup.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/apps/AppCaption.hpp"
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
    f("caption", caption);
}

// An app on the phone lives by the tray's rules (worn by each new map, its finger hidden for the
// finish run): the tray listens from the first app on.
void BtApp::OnCreate() {
    OVBehaviour::OnCreate();
    AppTray::Of(context());
}

// The level whose map first hands this app out (its gates, in the unlock schedule), or 0.
int BtApp::IntroLevel() const {
    // The schedule is matched by the button's sprite, so the icon must be the very sprite listed
    // there. The first match with a map number of 0 or more wins; map numbers count from 0 and
    // levels from 1, so map 4 gives level 5.
    UnlockManager* schedule = context().Get<UnlockManager>();
    auto* icon = bAction ? bAction->gameObject()->GetComponent<engine::Image>() : nullptr;
    if (!schedule || !icon || !icon->sprite) return 0;
    for (const AppUnlockInfo& e : schedule->Unlocks())
        if (e.app == icon->sprite && e.MapNumber() >= 0) return e.MapNumber() + 1;
    return 0;
}

// The finger and the caption introduce the app on the first level, and on the level where the
// player first meets it, until the player first uses it.
void BtApp::Start() {
    // Comes before the early return, so an app without a finger gets its tap area too.
    AddHitArea();
    if (!dataManager() || !finger) return;
    int level = dataManager()->GetLevel();
    if (level <= 1 || level == IntroLevel()) {
        finger->SetActive(true);
        introduced_ = true;
        if (AppCaption* board = AppCaption::Of(*this)) board->Show(*this, caption);
        GameTrace::AppIntroduced(gameObject()->name, level, engine::Strings::Get(caption));
    }
}

// A transparent area behind the icon that takes its taps: halfway to the next app either side
// (the row's spacing), and kHitPadY above and below.
void BtApp::AddHitArea() {
    // One area per app: hit_ marks it as built.
    if (hit_ || !bAction) return;
    float padX = 0;
    if (engine::Transform* row = transform()->parent())
        if (auto* layout = row->gameObject()->GetComponent<engine::HorizontalLayoutGroup>()) padX = layout->spacing * 0.5f;
    engine::GameObject* area = scene()->CreateGameObject("Hit", bAction->transform());
    auto* rect = engine::RectTransform::Ensure(area);
    rect->setAnchorMin({0, 0});
    rect->setAnchorMax({1, 1});
    // With the anchors stretched to the icon's corners, the size delta is what the area has beyond
    // the icon, both sides together. A spacing of 24 gives padX 12 and 24 units more width; the
    // height grows by 60. Outside a horizontal row padX stays 0.
    rect->setSizeDelta({2 * padX, 2 * kHitPadY});
    auto* image = area->AddComponent<engine::Image>();
    // Fully transparent, yet still a raycast target, so it is felt but not seen.
    image->color = engine::Color{1, 1, 1, 0};
    image->raycastTarget = true;
    area->transform()->SetAsFirstSibling();  // under the icon's own children
    hit_ = engine::Ref<engine::GameObject>(area);
}

std::optional<std::array<float, 4>> BtApp::HitRect() const {
    engine::Camera* camera = engine::Camera::main(*scene());
    engine::GameObject* area = hit_.get();
    auto* rect = area ? engine::ComponentCast<engine::RectTransform>(area->transform()) : nullptr;
    if (!camera || !rect) return std::nullopt;
    engine::Vec3 corners[4];
    rect->GetWorldCorners(corners);
    // The bounds start inside out, so the first corner replaces all four. Taking the minimum and
    // maximum makes the order of the corners irrelevant: x from 100 to 180 gives x 100 and width
    // 80.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const engine::Vec3& c : corners) {
        engine::Vec3 p = camera->WorldToScreenPoint(c);
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    return std::array<float, 4>{x0, y0, x1 - x0, y1 - y0};
}

void BtApp::Learnt() {
    // The flag makes this a one-time step; later taps stop here.
    if (!introduced_) return;
    introduced_ = false;
    if (finger) finger->SetActive(false);
    if (AppCaption* board = AppCaption::Of(*this)) board->Done(*this);
}

void BtApp::OnEnable() {
    if (auto* a = gameObject()->GetComponent<engine::Animator>()) _animator = a->handle();
    if (bAction) {
        clickListener_ = bAction->onClick.AddListener(this, [this] { Tap(); });
        // An app switched off during its cooldown comes back ready to tap.
        bAction->setInteractable(true);
    }
}

void BtApp::OnDisable() {
    if (bAction) bAction->onClick.RemoveListener(clickListener_);
    // The id is dropped with the listener; the next OnEnable stores a fresh one.
    clickListener_ = {};
}

void BtApp::Tap() {
    engine::Log::Info("App button clicked {}", gameObject()->name);
    // A tap refused here is logged but costs no cooldown and leaves the finger and caption up.
    if (!player() || !player()->canUseApps) return;
    // Closed before the ability runs, so a second tap cannot fire it during the cooldown.
    if (bAction) bAction->setInteractable(false);
    Action();
    GameTrace::AppTapped(gameObject()->name, bAction ? bAction->clickPoint() : std::nullopt, HitRect());
    Learnt();
    InvokeCallback(cooldown, [this] {
        if (bAction) bAction->setInteractable(true);
    });
}

void BtApp::Action() {
    // The static cast relies on OnEnable storing nothing but an Animator's handle in _animator.
    if (auto* a = static_cast<engine::Animator*>(engine::HandleTable::Resolve(_animator))) a->SetTrigger("Action");
    // A press during an earlier animation would otherwise start from a half-shrunk icon. Two yoyo
    // loops of 0.25 s go down to half size and back, 0.5 s in all, and the completion step sets
    // exactly 1.
    transform()->setLocalScale(engine::Vec3::One());
    engine::Tween::Scale(transform(), 0.5f, 0.25f)
        .SetLoops(2, engine::LoopType::Yoyo)
        .SetLink(this)
        .OnComplete([this] { transform()->setLocalScale(engine::Vec3::One()); });
}

// With hp 3 the calls leave 2, then 1, and the third removes the app. The trace comes before
// Destroy, while the object's name is still at hand.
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
