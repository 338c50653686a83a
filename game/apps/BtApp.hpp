// BtApp: base of every phone app. The tap with its log line, the gate while apps may not be used,
// the cooldown, the press animation, the tutorial finger and its caption, the area that answers a
// tap (wider than the icon: a thumb's width at phone size) and the wear counter `hp`.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "engine/event/Event.hpp"
#include "engine/scene/GameObject.hpp"
#include "game/apps/AppFacts.hpp"
#include "game/core/OVBehaviour.hpp"

namespace engine {
class Button;
class Animator;
class Rigidbody;
}  // namespace engine

namespace Orvane {

class Character;
class Map;

class BtApp : public OVBehaviour {
public:
    engine::Ref<engine::Button> bAction;
    float cooldown = 0.5f;
    engine::Ref<engine::GameObject> finger;
    int hp = 1;
    // What the app does, said to a player meeting it for the first time ("Tap to jump!").
    std::string caption;  // string table key of its caption ("caption.BtJump")

    // Half the height the tap area reaches beyond the icon, in the row's canvas units; sideways it
    // reaches halfway to the next app, so a tap between two apps goes to the nearer one.
    static constexpr float kHitPadY = 30;

    // What the app does to a run; each app states its own (see AppFacts). None: never planned with.
    static constexpr AppFacts kFacts{};

    // The ability; overrides call this first (it plays the press animation).
    virtual void Action();
    // Wear: one map creation less to live; the app goes when none is left.
    void LoseHitPoint();

    void Reflect(engine::Fields& f) override;
    void OnCreate() override;
    void Start() override;
    // The level whose map first hands this app out, from the unlock schedule; 0 when none does.
    int IntroLevel() const;
    void OnEnable() override;
    void OnDisable() override;
    // The screen rectangle that answers a tap: x, y (bottom left), width and height in pixels;
    // nothing without a camera.
    std::optional<std::array<float, 4>> HitRect() const;

protected:
    // The running character and its body, or null (no player, no runner).
    Character* runner() const;
    engine::Rigidbody* runnerBody() const;
    // Sound effects through the services; nothing when they are missing.
    void PlayEffect(const std::string& name, float volume) const;
    void PlayEffect(const std::string& name, float volume, float pitch) const;
    // The player's speed lines on or off; the runner back to its normal speed (only while playing).
    void SetSpeedLines(bool on) const;
    void BackToNormalSpeed() const;
    // The current map, or null.
    Map* map() const;

private:
    // A tap on the app: fires its ability (unless the runner cannot use apps) and keeps the button
    // off for the cooldown. A ringing call does not cover the apps: only its own buttons answer it.
    void Tap();
    void AddHitArea();
    // The player has used the app: its finger and caption go.
    void Learnt();
    engine::Handle _animator;
    engine::Ref<engine::GameObject> hit_;
    bool introduced_ = false;
    engine::ListenerId clickListener_;
};

}  // namespace Orvane
