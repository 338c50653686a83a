#include "game/course/Obstacles.hpp"

#include <algorithm>

#include "engine/anim/Animator.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Contact.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/scene/Scene.hpp"
#include "game/core/Game.hpp"
#include "game/core/GameTrace.hpp"
#include "game/core/Map.hpp"
#include "game/course/RunnerTag.hpp"
#include "game/runner/Cam.hpp"
#include "game/runner/Character.hpp"
#include "game/runner/Player.hpp"
#include "game/services/OVManager.hpp"
#include "game/services/SoundManager.hpp"
#include "game/course/HitFeedback.hpp"
#include "game/services/VibrationManager.hpp"

namespace Orvane {

namespace {
// Impulse of an invincible runner bouncing off an obstacle that does not break: up and back.
constexpr engine::Vec3 kBounceImpulse{0, 4, -10};
// Force (over one physics step) that knocks a dead runner back, and up a little: a knock, not a
// leap, so the phone is back on the ground before the lose menu.
constexpr engine::Vec3 kDeathForce{0, 100, -200};
constexpr float kLoseDelay = 0.5f;
}  // namespace

int Obstacles::DifficultyLevel(bool easierV2, bool harder) {
    if (easierV2) return 0;
    return harder ? 2 : 1;
}

bool Obstacles::abEasierV2() const { return Game::ABEasierV2(); }
bool Obstacles::abHarder() const { return Game::ABHarder(); }

engine::Animator* Obstacles::animator() const {
    return static_cast<engine::Animator*>(engine::HandleTable::Resolve(animator_));
}

void Obstacles::Reflect(engine::Fields& f) {
    f("difficulty", difficulty);
    f("fxStunned", fxStunned);
    f("fxDestroy", fxDestroy);
    f("isDestructible", isDestructible);
}

void Obstacles::OnCreate() {
    OVBehaviour::OnCreate();
    const int level = GameDifficulty();
    if (level < static_cast<int>(difficulty)) {
        // Stays in the map's list, inactive.
        gameObject()->SetActive(false);
        return;
    }
    if (auto* a = gameObject()->GetComponent<engine::Animator>()) animator_ = a->handle();
    if (abEasierV2()) baseAnimSpeed_ = 0.75f;
    AnimSpeed(1, 1);
}

void Obstacles::OnContact(const engine::Contact& contact) {
    if (!RunnerTag::IsRunner(contact)) return;
    Player* p = player();
    if (!p || !p->character) return;
    Character& runner = *p->character;
    if (runner.invincible) {
        if (isDestructible) {
            DestroyObstacle();
        } else if (auto* body = runner.rb()) {
            body->AddForce(kBounceImpulse, engine::ForceMode::Impulse);
        }
        return;
    }
    HitRunner(contact.points.empty() ? runner.transform()->position() : contact.points.front().point);
}

void Obstacles::HitRunner(const engine::Vec3& at) {
    Player& p = *player();
    Character& runner = *p.character;
    if (cam()) cam()->CamShakeHeavy();
    if (p.canUseApps) HitFeedback::Play(*this, gameObject()->name, at);  // the first fatal touch only
    runner.runSpeed = 0;
    if (p.tweenPath) p.tweenPath.Kill(false);
    if (auto* body = runner.rb()) {
        body->setAngularVelocity(engine::Vec3::Zero());
        body->freezeRotation = false;
        body->AddForce(kDeathForce, engine::ForceMode::Force);
    }
    if (auto* a = runner.animator()) a->setEnabled(false);
    // Only the first fatal touch is heard: the apps are already dead for any later one.
    if (p.canUseApps && ovManager() && ovManager()->soundManager())
        ovManager()->soundManager()->PlayEffect("Death", 1.0f);
    p.canUseApps = false;
    // The pending loss belongs to the player, not to this obstacle: a fireball, the shock or a
    // follower may destroy the obstacle within the delay, and the run must still end.
    p.InvokeCallback(kLoseDelay, [&p] {
        if (p.game()) p.game()->Lose();
    });
}

void Obstacles::DestroyObstacle(std::string_view by) {
    if (gameObject()->destroying()) return;  // already on its way out (two hits in one step)
    GameTrace::ObstacleDestroyed(gameObject()->name, by);
    RemoveFromMapList();
    // Gone for physics at once, not at the end of the frame: no second push on the runner, and
    // nothing for a broken wall's pieces to be squeezed out of.
    for (auto* col : gameObject()->GetComponentsInChildren<engine::Collider>(true)) col->setEnabled(false);
    if (cam()) cam()->CamShakeStrong();
    SpawnDestroyEffect();
    if (ovManager() && ovManager()->vibrationManager()) ovManager()->vibrationManager()->SoftImpact();
    scene()->Destroy(gameObject());
}

void Obstacles::RemoveFromMapList() {
    Map* map = game() ? game()->map() : nullptr;
    if (!map) return;
    auto& list = map->obstacles;
    const engine::GameObject* self = gameObject();
    list.erase(std::remove_if(list.begin(), list.end(), [self](const auto& r) { return r.get() == self; }),
               list.end());
}

void Obstacles::SpawnDestroyEffect() {
    auto effect = fxDestroy.get();
    if (!effect || !effect->root()) return;
    Map* map = game() ? game()->map() : nullptr;
    engine::Transform* parent = map ? map->transform() : nullptr;
    scene()->Instantiate(*effect->root(), parent, transform()->position(),
                         effect->root()->transform()->localRotation());
}

void Obstacles::AnimSpeed(float time, float mult) {
    const float speed = baseAnimSpeed_ * mult;
    const float base = baseAnimSpeed_;
    engine::Animator* own = animator();
    if (own) own->speed = speed;
    if (rootAnimSequence) StopRoutine(rootAnimSequence);
    engine::Ref<engine::Animator> ownRef(own);
    rootAnimSequence = InvokeCallback(time, [ownRef, base] {
        if (ownRef) ownRef->speed = base;
    });

    for (auto h : childAnimSequences)
        if (h) StopRoutine(h);
    auto animators = gameObject()->GetComponentsInChildren<engine::Animator>();
    childAnimSequences.assign(animators.size(), {});
    for (size_t i = 0; i < animators.size(); ++i) {
        if (animators[i] == own) continue;  // its restore is the root sequence
        animators[i]->speed = speed;
        engine::Ref<engine::Animator> ref(animators[i]);
        childAnimSequences[i] = InvokeCallback(time, [ref, base] {
            if (ref) ref->speed = base;
        });
    }
}

}  // namespace Orvane
