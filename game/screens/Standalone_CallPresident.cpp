/*
 * Plays the call as a chain of delayed callbacks, each stage showing its picture and scheduling
 * the next. OnCreate records the pictures' scales, hides them and books the removal; Start begins
 * the chain and listens for game state changes that end it early. Midway, ShowAnswer picks a
 * target and spawns the nuke under the map rather than under this object, so the nuke can outlast
 * the call. LateUpdate keeps the whole thing upright on the phone's top meanwhile.
 */
#include "game/screens/Standalone_CallPresident.hpp"

#include <limits>

#include "engine/physics/PhysicsWorld.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/tween/Sequence.hpp"
#include "engine/tween/Tween.hpp"
#include "game/core/GameTrace.hpp"
#include "game/core/Map.hpp"
#include "game/course/Obstacles.hpp"
#include "game/runner/Character.hpp"
#include "game/runner/Player.hpp"

namespace Orvane {

namespace {
// Reads x alone, and Pop writes the base to all three axes, so the pictures need a uniform scale.
// A picture that is not set counts as 1.
float BaseScale(const engine::Ref<engine::GameObject>& picture) {
    return picture ? picture->transform()->localScale().x : 1.0f;
}
void Hide(const engine::Ref<engine::GameObject>& picture) {
    if (picture) picture->SetActive(false);
}
}  // namespace

void Standalone_CallPresident::Reflect(engine::Fields& f) {
    f("_presidentIcon", _presidentIcon);
    f("_presidentAnswerBubble", _presidentAnswerBubble);
    f("_presidentAnswerText", _presidentAnswerText);
    f("_BubbleAskRedButton", _BubbleAskRedButton);
    f("_templateNuke", _templateNuke);
    f("boingSpeed", boingSpeed);
}

void Standalone_CallPresident::OnCreate() {
    OVBehaviour::OnCreate();
    // The scales have to be read before the first Pop, which overwrites them, in most calls with
    // 0.
    _baseScalePresident = BaseScale(_presidentIcon);
    _baseScaleRedButtonBubble = BaseScale(_BubbleAskRedButton);
    _baseScaleAnswerBubble = BaseScale(_presidentAnswerBubble);
    _baseScaleAnswerBubbleText = BaseScale(_presidentAnswerText);
    HideAllImages();
    scene()->Destroy(gameObject(), kLifetime);
    GameTrace::Screen(gameObject()->name, "shown");
}

void Standalone_CallPresident::HideAllImages() {
    Hide(_presidentIcon);
    Hide(_presidentAnswerBubble);
    Hide(_presidentAnswerText);
    Hide(_BubbleAskRedButton);
}

void Standalone_CallPresident::Start() {
    transform()->setRotation(engine::Quat::LookRotation(engine::Vec3::Forward()));
    if (game()) game()->onStateChange().AddListener(this, [this](Game::States s) { OnStateChange(s); });
    // Counted from Start: the asking bubble at 0 s, the president at 0.4, the answer at 0.55, its
    // text at 0.65 and the shrinking at 1.35. The first pop has three steps of 0.08 s, so it ends
    // at 0.24 s, before the president appears. Changed delays must still fit within kLifetime.
    Pop(_BubbleAskRedButton.get(), _baseScaleRedButtonBubble, 0, {1.2f, 0.8f, 1.0f}, boingSpeed);
    InvokeCallback(0.4f, [this] { Pop(_presidentIcon.get(), _baseScalePresident, 0, {1.2f, 0.8f, 1.0f}, boingSpeed); });
    InvokeCallback(0.55f, [this] { ShowAnswer(); });
}

void Standalone_CallPresident::ShowAnswer() {
    Pop(_presidentAnswerBubble.get(), _baseScaleAnswerBubble, 0.8f, {1.2f, 0.9f, 1.0f}, boingSpeed * 0.5f);
    InvokeCallback(0.1f, [this] { ShowAnswerText(); });
    SpawnNuke();
}

void Standalone_CallPresident::ShowAnswerText() {
    Pop(_presidentAnswerText.get(), _baseScaleAnswerBubbleText, 0, {1.2f, 1.0f}, boingSpeed * 2);
    InvokeCallback(0.7f, [this] { ShrinkAsking(); });
}

// The answer bubble and its text stay until the screen goes.
void Standalone_CallPresident::ShrinkAsking() {
    if (_presidentIcon) engine::Tween::Scale(_presidentIcon->transform(), 0.0f, 0.1f);
    if (_BubbleAskRedButton) engine::Tween::Scale(_BubbleAskRedButton->transform(), 0.0f, 0.1f);
}

// Ending the steps on 1.0 brings the picture back to its recorded scale. With base 2, from 0 and
// steps 1.2, 0.8, 1.0 the scale runs 0, 2.4, 1.6, 2. A null picture is skipped, and the rest of
// the timeline goes on.
void Standalone_CallPresident::Pop(engine::GameObject* picture, float base, float from,
                                    std::initializer_list<float> steps, float stepTime) {
    if (!picture) return;
    picture->SetActive(true);
    engine::Transform* t = picture->transform();
    t->setLocalScale(engine::Vec3::One() * (base * from));
    auto sequence = engine::Sequence::Create(t);
    for (float step : steps) sequence.Append(engine::Tween::Scale(t, base * step, stepTime));
}

void Standalone_CallPresident::LateUpdate() {
    Character* ch = player() ? player()->character.get() : nullptr;
    if (!ch || !ch->PhoneTop) return;
    transform()->setPosition(ch->PhoneTop->transform()->position());
    const engine::Vec3 up = transform()->rotation() * engine::Vec3::Up();
    // Turns the current up onto world up by the shortest rotation, applied on top of the existing
    // one, so tilt is removed without resetting the rotation outright.
    transform()->setRotation(engine::Quat::FromToRotation(up, engine::Vec3::Up()) * transform()->rotation());
}

void Standalone_CallPresident::OnStateChange(Game::States newState) {
    if (newState == Game::States::Playing) return;
    // Gone from this very frame: hidden now (its steps stop with it), removed at the frame's end.
    gameObject()->SetActive(false);
    scene()->Destroy(gameObject());
}

// Returns null when there is no map, no character or nothing ahead. Ahead means a greater z than
// the runner's, but distance is measured on all axes: an obstacle 3 ahead and 4 aside is 5 away
// and loses to one 4.5 straight ahead. On a tie the earlier entry in the list wins.
engine::GameObject* Standalone_CallPresident::GetNearestObstacle() const {
    Map* map = game() ? game()->map() : nullptr;
    Character* ch = player() ? player()->character.get() : nullptr;
    if (!map || !ch) return nullptr;
    const engine::Vec3 at = ch->transform()->position();
    float best = std::numeric_limits<float>::infinity();
    engine::GameObject* result = nullptr;
    for (const auto& entry : map->obstacles) {
        engine::GameObject* o = entry.get();
        // The map's list can still hold entries that are gone, on their way out or switched off;
        // none of them may be targeted.
        if (!o || o->destroying() || !o->activeInHierarchy()) continue;
        const engine::Vec3 p = o->transform()->position();
        if (!(p.z > at.z) || !o->GetComponentInChildren<Obstacles>(true)) continue;
        const float d = (p - at).Length();
        if (d < best) best = d, result = o;
    }
    return result;
}

void Standalone_CallPresident::SpawnNuke() {
    engine::GameObject* target = GetNearestObstacle();
    if (!target) {
        GameTrace::Nuke("called", "");
        return;
    }
    // No null check needed: a target is found only when both the game and its map exist.
    Map* map = game()->map();
    auto nuke = _templateNuke.get();
    if (!nuke || !nuke->root()) return;
    engine::Vec3 at = target->transform()->position();
    // Where the ground under the target is; a target over nothing is hit where it stands.
    engine::RaycastHit hit;
    // The ray starts 10 above the target and is 100 long, so it finds ground down to 90 below the
    // target's position. The mask keeps colliders on other layers from stopping it.
    if (engine::PhysicsWorld::Of(*scene()).Raycast(at + engine::Vec3::Up() * kGroundProbe, engine::Vec3::Down(),
                                                   kGroundReach, engine::Layers::Mask(engine::Layers::Ground), &hit))
        at = hit.point;
    engine::GameObject* copy = scene()->Instantiate(*nuke->root(), map->transform(), at, engine::Quat::Identity());
    scene()->Destroy(copy, kNukeLifetime);
    GameTrace::Nuke("spawned", target->name);
}

void Standalone_CallPresident::OnDestroy() {
    engine::Tween::KillTweensOf(gameObject());
    // The pops and shrinks run on the pictures, not on this object, so each picture's tweens are
    // killed as well.
    for (auto* picture : {&_presidentIcon, &_presidentAnswerBubble, &_presidentAnswerText, &_BubbleAskRedButton})
        if (*picture) engine::Tween::KillTweensOf(picture->get());
    GameTrace::Screen(gameObject()->name, "gone");
    OVBehaviour::OnDestroy();
}

}  // namespace Orvane
