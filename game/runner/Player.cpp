#include "game/runner/Player.hpp"

#include <cmath>

#include "engine/anim/Animator.hpp"
#include "engine/app/Trace.hpp"
#include "engine/input/PanGesture.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/PhysicMaterial.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/resources/Template.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/time/Time.hpp"
#include "game/apps/BtApp.hpp"
#include "game/apps/BatteryScreen.hpp"
#include "game/core/DataManager.hpp"
#include "game/core/Game.hpp"
#include "game/core/GameTrace.hpp"
#include "game/menus/SkinManager.hpp"
#include "game/runner/Cam.hpp"
#include "game/runner/CameraFollow.hpp"
#include "game/runner/Character.hpp"
#include "game/runner/SteerFrame.hpp"
#include "game/services/OVManager.hpp"
#include "game/services/SoundManager.hpp"

namespace Orvane {

Player* OVBehaviour::player() const { return Slot<Player>(PLAYER); }

namespace {
// The runner's surface material, shared by its collider (made on first use, as the engine's default).
engine::PhysicMaterial& SharedMaterialOf(engine::Collider& col) {
    if (!col.material()) col.setMaterial(engine::PhysicMaterial::Named("Runner"));
    return *col.material();
}
}  // namespace

void Player::Reflect(engine::Fields& f) {
    f("character", character);
    f("fxSpeed", fxSpeed);
    f("appPos", appPos);
    f("screenSettings", screenSettings);
    f("screenWhatsPhone", screenWhatsPhone);
    f("batteryScreen", batteryScreen);
    f("baseTime", baseTime);
    f("maxTime", maxTime);
    f("ghostMat", ghostMat);
    f("lyingFriction", lyingFriction);
    f("lyingDrag", lyingDrag);
}

void Player::OnCreate() {
    Movable::OnCreate();
    setPlayer(this);
}

void Player::Start() {
    game()->onStateChange().AddListener(this, [this](Game::States s) { OnStateChanged(static_cast<int>(s)); });
    if (character) basePos = character->transform()->position();
}

void Player::OnStateChanged(int state) {
    auto s = static_cast<Game::States>(state);
    if (s == Game::States::Home) {
        StopAllRoutines();
    } else if (s == Game::States::Playing) {
        if (character) character->NormalSpeed();
        SkinManager* skins = SkinManager::Instance();
        const SkinData* skin = skins ? skins->GetSkinData() : nullptr;
        engine::Transform* holder = appPos && appPos->parent() ? appPos->parent()->parent() : nullptr;
        if (skin && holder) holder->setLocalPosition(skin->appPosOffset);
    }
}

float Player::ClampAngle(float angle, float from, float to) {
    if (angle < 0) angle += 360;
    if (angle > 180) return std::max(angle, from + 360);
    return std::min(angle, to);
}

float Player::DrainFactor(int level, int batteryLevel) {
    return 0.01f / (1.0f + 9.0f * (level - 1) / 99.0f) / (1.0f + 0.15f * batteryLevel);
}

void Player::GesturePanDelta(float, float, engine::PanGesture& pan) {
    if (!game() || game()->state() != Game::States::Playing || !character) return;
    if (_tweenRotation) _tweenRotation.Kill();
    Cam* c = cam();
    if (!c) return;
    engine::Vec3 runner = character->transform()->position();
    float x = SteerFrame::GroundX(*c, pan.focus().x, {runner.x, basePos.y, runner.z});
    steerFinger_ = pan.focus().x;
    steerTo_ = x;
    character->destination = {x, transform()->position().y, transform()->position().z};
}

// Where the drag left the phone heading, once per drag: the finger's screen x and the ground's x.
void Player::GesturePanUp(engine::PanGesture&) {
    if (!steerTo_) return;
    engine::Trace::Write({{"event", "steer"}, {"finger", std::round(steerFinger_)}, {"to", std::round(*steerTo_ * 100) / 100}});
    steerTo_.reset();
}

void Player::WatchForward() {
    if (!character || character->Freeze) return;
    _tweenRotation = engine::Tween::Rotate(character->transform(), transform()->localEulerAngles(), 0.35f);
}

void Player::ResetCharacter() {
    if (appPos) {
        for (engine::Transform* t : std::vector<engine::Transform*>(appPos->children())) {
            if (!t->gameObject()->activeInHierarchy()) continue;
            if (auto* app = t->gameObject()->GetComponent<BtApp>()) app->LoseHitPoint();
        }
    }
    tweenPath.Kill();
    EndGhost();
    if (!character) return;
    Character& ch = *character;
    ch.invincible = false;
    if (ch.fxRainbowTrails) ch.fxRainbowTrails->SetActive(false);
    if (auto* col = ch.col(); col) SharedMaterialOf(*col).dynamicFriction = 0.6f;
    ch.transform()->setPosition(engine::Vec3::Zero());
    ch.destination = engine::Vec3::Zero();
    ch.trackedVelocity = engine::Vec3::Zero();
    ch.transform()->setLocalRotation(engine::Quat::Identity());
    ch.Freeze = false;
    if (cam() && cam()->cameraFollow()) cam()->cameraFollow()->setEndView(false);
    if (auto* col = ch.col()) col->setRadius(0.2f);
    if (auto* a = ch.animator()) a->setEnabled(true);
    if (auto* body = ch.rb()) {
        body->setVelocity(engine::Vec3::Zero());
        body->freezeRotation = true;
        body->drag = 0;
    }
    // A pickup's exit never comes when the map it stood in is rebuilt around the runner.
    isBoosted = false;
    if (ch.transform()->childCount() > 0) ch.transform()->GetChild(0)->setLocalScale(engine::Vec3::One());
    ch.NormalSpeed();
    if (screenSettings) screenSettings->SetActive(false);
    if (screenWhatsPhone) screenWhatsPhone->SetActive(false);
    if (batteryScreen) batteryScreen->gameObject()->SetActive(false);
    if (auto* a = ch.animator()) {
        a->Rebind();
        a->Update(0);
    }
    canUseApps = true;
}

void Player::Ghost(float time) {
    engine::PhysicsWorld::Of(*scene()).IgnoreLayerCollision(engine::Layers::Player, engine::Layers::Obstacle, true);
    if (ghostRestore_) {
        StopRoutine(ghostRestore_);  // the skin's look is already saved: keep it
    } else {
        engine::GameObject* model = SkinManager::Instance() ? SkinManager::Instance()->GetModel() : nullptr;
        ghostRenderers_.clear();
        ghostSaved_.clear();
        if (model)
            for (auto* r : model->GetComponentsInChildren<engine::MeshRenderer>(true)) {
                ghostRenderers_.emplace_back(r);
                ghostSaved_.push_back(r->sharedMaterial());
                r->setSharedMaterial(engine::Materials::Get(ghostMat));
            }
    }
    ghostRestore_ = InvokeCallback(time, [this] {
        ghostRestore_ = {};  // this is the restore: nothing left to stop
        EndGhost();
    });
}

void Player::EndGhost() {
    StopRoutine(ghostRestore_);
    ghostRestore_ = {};
    engine::PhysicsWorld::Of(*scene()).IgnoreLayerCollision(engine::Layers::Player, engine::Layers::Obstacle, false);
    for (size_t i = 0; i < ghostRenderers_.size(); ++i)
        if (ghostRenderers_[i]) ghostRenderers_[i]->setSharedMaterial(ghostSaved_[i]);
    ghostRenderers_.clear();
    ghostSaved_.clear();
}

engine::Routine Player::End() {
    canUseApps = false;
    if (cam() && cam()->cameraFollow()) cam()->cameraFollow()->setEndView(true);
    if (screenSettings) screenSettings->SetActive(false);
    if (screenWhatsPhone) screenWhatsPhone->SetActive(false);
    if (batteryScreen) batteryScreen->gameObject()->SetActive(true);
    HideAppFingers();
    character->NormalSpeed();
    if (ovManager() && ovManager()->soundManager()) ovManager()->soundManager()->PlayEffect("End", 1.0f);

    decreaseTick = 0;
    timer = baseTime;
    if (auto* col = character->col(); col) SharedMaterialOf(*col).dynamicFriction = 0.1f;
    const float m = DrainFactor(dataManager()->GetLevel(), dataManager()->GetBatteryLevel());
    while (timer > 0) {
        decreaseTick += engine::Time::deltaTime * m;
        timer -= 100.0f * decreaseTick * engine::Time::deltaTime;
        if (batteryScreen) batteryScreen->Fill(timer / maxTime);
        co_await engine::NextFrame();
    }

    if (batteryScreen) batteryScreen->Off();
    Character& ch = *character;
    ch.Freeze = true;
    if (auto* body = ch.rb()) {
        body->setVelocity(ch.trackedVelocity.Normalized() * ch.runSpeed);
        body->drag = lyingDrag;
    }
    if (auto* col = ch.col(); col) SharedMaterialOf(*col).dynamicFriction = lyingFriction;
    ch.ChangePlayerState(PlayerState::Idle);
    if (auto* a = ch.animator()) a->setEnabled(false);
    engine::Vec3 e = ch.transform()->localEulerAngles();
    engine::Tween::LocalRotate(ch.transform(), engine::Vec3{90, e.y, e.z}, 1.0f)
        .SetEase(engine::Ease::InQuart)
        .OnComplete([this] {
            if (cam()) cam()->CamShakeMini();
            if (ovManager() && ovManager()->soundManager())
                ovManager()->soundManager()->PlayEffect("Punch1", 1.0f, 0.85f, "", 0.03f);
        });
    // Wait for the body to come to rest, then the win.
    while (!(ch.rb() && ch.rb()->IsSleeping())) co_await engine::NextFrame();
    co_await engine::Seconds(0.5);
    if (ovManager() && ovManager()->soundManager()) ovManager()->soundManager()->PlayEffect("Win", 0.6f);
    game()->Win();
}

// The battery screen covers the apps for the finish run: no tutorial hand points at them then.
void Player::HideAppFingers() {
    if (!appPos) return;
    for (auto* app : appPos->gameObject()->GetComponentsInChildren<BtApp>(true))
        if (app->finger) app->finger->SetActive(false);
}

engine::GameObject* Player::AddApp(const engine::Template& app, std::string_view by) {
    if (!appPos || !app.root()) return nullptr;
    engine::GameObject* button = scene()->Instantiate(*app.root(), appPos.get());
    button->transform()->SetAsLastSibling();
    button->transform()->setLocalScale(engine::Vec3::Zero());
    engine::Tween::Scale(button->transform(), 1.0f, kAppPopTime).SetEase(engine::Ease::OutBack);
    GameTrace::App(button->name, "added", by);
    return button;
}

}  // namespace Orvane
