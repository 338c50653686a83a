/*
 * Turns drags into a sideways target for Character, resets the runner for each built map, and
 * plays the finish run. Character does the moving; this class sets its destination, speed and
 * Freeze, and changes the collider's friction and the body's drag around it. ResetCharacter is the
 * counterpart of End and Ghost: what they change on the runner, camera, screens and collision
 * layers has to be put back there. Falls and the finish run both end by asking Game for a win or a
 * loss.
 */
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
#include "engine/scene/Scene.hpp"
#include "engine/time/Time.hpp"
#include "game/runner/BatteryScreen.hpp"
#include "game/core/DataManager.hpp"
#include "game/core/Game.hpp"
#include "game/core/GameTrace.hpp"
#include "game/core/SkinManager.hpp"
#include "game/runner/Cam.hpp"
#include "game/runner/CameraFollow.hpp"
#include "game/runner/Character.hpp"
#include "game/runner/SteerFrame.hpp"
#include "game/services/OVManager.hpp"
#include "game/services/SoundManager.hpp"

namespace Orvane {

Player* OVBehaviour::player() const { return context().Get<Player>(); }

namespace {
// The runner's surface material, its physics world's own (made on first use, as the engine's default).
engine::PhysicMaterial& SharedMaterialOf(engine::Collider& col) {
    // A collider without a material takes the world's "Runner" one, or a new one if it still has
    // none, so the dereference below holds. Friction set through the result reaches every collider
    // sharing that material.
    if (!col.material() && col.scene()) col.setMaterial(engine::PhysicsWorld::Of(*col.scene()).NamedMaterial("Runner"));
    if (!col.material()) col.setMaterial(std::make_shared<engine::PhysicMaterial>());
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
    context().Set(this);
    context().onMapBuilt().AddListener(this, GameContext::MapBuiltOrder::Runner, [this] { ResetCharacter(); });
}

void Player::Start() {
    // Before anyone hears of a win or a loss, the runner stops where it is.
    game()->onStateChange().AddListener(this, Game::StateOrder::RunnerStops, [this](Game::States s) {
        if ((s == Game::States::Win || s == Game::States::Lose) && character) character->runSpeed = 0;
    });
    game()->onStateChange().AddListener(this, [this](Game::States s) { OnStateChanged(static_cast<int>(s)); });
    // GesturePanDelta takes the height of its steering plane from here, so lifting the phone does
    // not shift where a finger points.
    if (character) basePos = character->transform()->position();
}

// End switches the camera to the end view, which makes a fall during the finish run a win and an
// earlier one a loss.
void Player::FixedUpdate() {
    Game* g = game();
    if (!g || g->state() != Game::States::Playing || !character) return;
    const float y = character->transform()->position().y;
    if (y >= kBelowCourse) return;
    // The same rule as leaving the water: past the finish line (the camera in end view) it wins.
    const bool finished = cam() && cam()->cameraFollow() && cam()->cameraFollow()->endView();
    GameTrace::BelowCourse(y, finished);
    if (finished) g->Win();
    else g->Lose();
}

void Player::OnStateChanged(int state) {
    auto s = static_cast<Game::States>(state);
    if (s == Game::States::Home) {
        StopAllRoutines();
    } else if (s == Game::States::Playing) {
        // A map reset outside Playing cannot restore the speed, because NormalSpeed ignores it
        // there; this call does.
        if (character) character->NormalSpeed();
        SkinManager* skins = context().Get<SkinManager>();
        const SkinData* skin = skins ? skins->GetSkinData() : nullptr;
        // The skin's offset moves the object two levels above appPos, leaving appPos's own local
        // place alone.
        engine::Transform* holder = appPos && appPos->parent() ? appPos->parent()->parent() : nullptr;
        if (skin && holder) holder->setLocalPosition(skin->appPosOffset);
    }
}

// Takes a signed angle within half a turn of zero, with from negative and to positive, and returns
// negative angles as their 0 to 360 equivalent. For limits -40 and 40, -60 becomes 300 and is
// raised to 320, which is -40; -10 becomes 350 and stays; 60 is cut to 40.
float Player::ClampAngle(float angle, float from, float to) {
    if (angle < 0) angle += 360;
    if (angle > 180) return std::max(angle, from + 360);
    return std::min(angle, to);
}

// A smaller factor means a longer finish run. Level 1 with battery level 0 gives 0.01, level 100
// divides that by 10, and battery level 10 divides it by 2.5.
float Player::DrainFactor(int level, int batteryLevel) {
    return 0.01f / (1.0f + 9.0f * (level - 1) / 99.0f) / (1.0f + 0.15f * batteryLevel);
}

void Player::GesturePanDelta(float, float, engine::PanGesture& pan) {
    if (!game() || game()->state() != Game::States::Playing || !character) return;
    // A turn begun by WatchForward would compete with the yaw Character sets from the steering.
    if (_tweenRotation) _tweenRotation.Kill();
    Cam* c = cam();
    if (!c) return;
    engine::Vec3 runner = character->transform()->position();
    float x = SteerFrame::GroundX(*c, pan.focus().x, {runner.x, basePos.y, runner.z});
    steerFinger_ = pan.focus().x;
    steerTo_ = x;
    // Character steers by x alone; y and z are only filled in.
    character->destination = {x, transform()->position().y, transform()->position().z};
}

// Where the drag left the phone heading, once per drag: the finger's screen x and the ground's x.
void Player::GesturePanUp(engine::PanGesture&) {
    // Empty when the drag never steered, for instance because it happened outside Playing.
    if (!steerTo_) return;
    GameTrace::Steer(std::round(steerFinger_), std::round(*steerTo_ * 100) / 100);
    steerTo_.reset();
}

void Player::WatchForward() {
    if (!character || character->Freeze) return;
    // The handle is kept so that the next drag can cut this turn short.
    _tweenRotation = engine::Tween::Rotate(character->transform(), transform()->localEulerAngles(), 0.35f);
}

void Player::ResetCharacter() {
    tweenPath.Kill();
    // Comes before the character check because the ignored layer pair belongs to the physics world
    // and would outlast the runner's reset.
    EndGhost();
    if (!character) return;
    Character& ch = *character;
    ch.invincible = false;
    if (ch.fxRainbowTrails) ch.fxRainbowTrails->SetActive(false);
    // Undoes the low friction of the finish run and the lying friction after it.
    if (auto* col = ch.col(); col) SharedMaterialOf(*col).dynamicFriction = 0.6f;
    ch.transform()->setPosition(engine::Vec3::Zero());
    ch.destination = engine::Vec3::Zero();
    ch.trackedVelocity = engine::Vec3::Zero();
    ch.transform()->setLocalRotation(engine::Quat::Identity());
    ch.Freeze = false;
    if (cam() && cam()->cameraFollow()) cam()->cameraFollow()->setEndView(false);
    if (auto* col = ch.col()) col->setRadius(0.2f);
    // End switches the animator off when the phone falls over.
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
        // Without a model the runner still passes through obstacles, but its look does not change.
        engine::GameObject* model = context().Get<SkinManager>() ? context().Get<SkinManager>()->GetModel() : nullptr;
        ghostRenderers_.clear();
        ghostSaved_.clear();
        if (model)
            for (auto* r : model->GetComponentsInChildren<engine::MeshRenderer>(true)) {
                ghostRenderers_.emplace_back(r);
                // Saved at the same index as its renderer; EndGhost pairs the two lists by
                // position.
                ghostSaved_.push_back(r->sharedMaterial());
                r->setSharedMaterial(engine::Materials::Get(ghostMat));
            }
    }
    // A new call replaces the time left instead of adding to it: with 3 s remaining, Ghost(2) ends
    // after 2 s.
    ghostRestore_ = InvokeCallback(time, [this] {
        ghostRestore_ = {};  // this is the restore: nothing left to stop
        EndGhost();
    });
}

// Can be called when no ghost is active: the lists are then empty and the layers simply collide
// again. A renderer that no longer exists is skipped.
void Player::EndGhost() {
    StopRoutine(ghostRestore_);
    ghostRestore_ = {};
    engine::PhysicsWorld::Of(*scene()).IgnoreLayerCollision(engine::Layers::Player, engine::Layers::Obstacle, false);
    for (size_t i = 0; i < ghostRenderers_.size(); ++i)
        if (ghostRenderers_[i]) ghostRenderers_[i]->setSharedMaterial(ghostSaved_[i]);
    ghostRenderers_.clear();
    ghostSaved_.clear();
}

// Needs a character. It runs the battery down over many frames, lets the phone topple and slide to
// rest, then asks for the win; the steps before the first wait happen in the calling frame or when
// the routine first runs.
engine::Routine Player::End() {
    canUseApps = false;
    if (cam() && cam()->cameraFollow()) cam()->cameraFollow()->setEndView(true);
    if (screenSettings) screenSettings->SetActive(false);
    if (screenWhatsPhone) screenWhatsPhone->SetActive(false);
    if (batteryScreen) batteryScreen->gameObject()->SetActive(true);
    onFinishRun_.Invoke();
    character->NormalSpeed();
    if (ovManager() && ovManager()->soundManager()) ovManager()->soundManager()->PlayEffect("End", 1.0f);

    decreaseTick = 0;
    timer = baseTime;
    if (auto* col = character->col(); col) SharedMaterialOf(*col).dynamicFriction = 0.1f;
    const float m = DrainFactor(dataManager()->GetLevel(), dataManager()->GetBatteryLevel());
    // The drain speeds up as it goes: the rate grows with time, so about 50 * m * t² is gone after
    // t seconds. With m = 0.01 a timer of 50 lasts about 10 s. kMaxBatteryRun cuts off runs that a
    // small m would stretch too far.
    for (float run = 0; timer > 0; run += engine::Time::deltaTime) {
        if (run >= kMaxBatteryRun) {
            GameTrace::BatteryCut(timer);
            timer = 0;
            break;
        }
        decreaseTick += engine::Time::deltaTime * m;
        timer -= 100.0f * decreaseTick * engine::Time::deltaTime;
        if (batteryScreen) batteryScreen->Fill(timer / maxTime);
        co_await engine::NextFrame();
    }

    if (batteryScreen) batteryScreen->Off();
    GameTrace::BatteryEmpty();
    Character& ch = *character;
    // Besides stopping Character's driving, this keeps its FixedUpdate from turning Idle back into
    // Run while the game is still Playing.
    ch.Freeze = true;
    if (auto* body = ch.rb()) {
        // Has to come before ChangePlayerState, which zeroes runSpeed. The slide keeps the last
        // measured direction at the full run speed.
        body->setVelocity(ch.trackedVelocity.Normalized() * ch.runSpeed);
        body->drag = lyingDrag;
    }
    if (auto* col = ch.col(); col) SharedMaterialOf(*col).dynamicFriction = lyingFriction;
    ch.ChangePlayerState(PlayerState::Idle);
    if (auto* a = ch.animator()) a->setEnabled(false);
    engine::Vec3 e = ch.transform()->localEulerAngles();
    // Tips the phone flat about x, keeping its heading. The easing starts slowly and ends fast, so
    // the shake and the punch sound fall on the moment of impact.
    engine::Tween::LocalRotate(ch.transform(), engine::Vec3{90, e.y, e.z}, 1.0f)
        .SetEase(engine::Ease::InQuart)
        .OnComplete([this] {
            if (cam()) cam()->CamShakeMini();
            if (ovManager() && ovManager()->soundManager())
                ovManager()->soundManager()->PlayEffect("Punch1", 1.0f, 0.85f, "", 0.03f);
        });
    // Wait for the body to come to rest, then the win; a runner that left the course won already.
    for (float wait = 0; !(ch.rb() && ch.rb()->IsSleeping()) && wait < kMaxRestWait; wait += engine::Time::deltaTime)
        co_await engine::NextFrame();
    co_await engine::Seconds(0.5);
    if (game()->state() == Game::States::Win) co_return;
    if (ovManager() && ovManager()->soundManager()) ovManager()->soundManager()->PlayEffect("Win", 0.6f);
    game()->Win();
}


}  // namespace Orvane
