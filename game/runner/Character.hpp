// Character: moves the runner. Each physics step it pushes the body forward at the run speed,
// slides it towards the lateral target and yaws it into its sideways motion.
#pragma once

#include "engine/math/Vec.hpp"
#include "engine/scene/GameObject.hpp"
#include "game/core/OVBehaviour.hpp"

namespace engine {
class Rigidbody;
class CapsuleCollider;
class Animator;
}  // namespace engine

namespace Orvane {

enum class PlayerState { None = 0, Idle = 1, Run = 2 };

class Character : public OVBehaviour {
public:
    // The highest the phone goes, however often the apps lift it (the highest leap is about 7 m):
    // above it, it stops rising, so it never leaves the camera or the course behind.
    static constexpr float kFlightCeiling = 10;

    PlayerState playerState = PlayerState::None;
    engine::Ref<engine::GameObject> fxPhoto, fxRainbowTrails, fxStarsTrails;
    engine::Ref<engine::GameObject> PhoneTop;
    float runSpeed = 25;
    float speedBase = 0;
    engine::Vec3 destination;
    bool invincible = false;
    engine::Vec3 trackedVelocity;
    bool Freeze = false;

    engine::Animator* animator() const;
    engine::Rigidbody* rb() const;
    engine::CapsuleCollider* col() const;

    void ChangePlayerState(PlayerState newState);
    void NormalSpeed();

    void Reflect(engine::Fields& f) override;
    void OnCreate() override;
    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;

    // A forward step longer than this (metres) could carry the body through a thin obstacle from one
    // physics step to the next (the physics tests overlaps, not paths): it is checked along its way.
    static constexpr float kSafeStep = 0.8f;

private:
    // How far forward the body may go this step: all of `step`, or to just into the first obstacle
    // in its way, so that the touch counts.
    float ForwardStep(float step) const;
    engine::Vec3 lastPos;
    engine::Handle animator_, rb_, col_;
};

}  // namespace Orvane

template <>
struct engine::EnumTraits<Orvane::PlayerState> {
    static const EnumInfo& Info() {
        static const EnumInfo info{"PlayerState", {{"None", 0}, {"Idle", 1}, {"Run", 2}}};
        return info;
    }
};
