// Obstacles: what the runner must not touch. A touch ends the run (the runner is thrown back, the
// apps go dead and the game is lost half a second later) unless the runner is invincible, in which
// case the obstacle is destroyed or bounces the runner back. Apps, helpers and the nuke remove
// obstacles through DestroyObstacle(), which also takes them out of the map's list.
#pragma once

#include <string_view>
#include <vector>

#include "engine/resources/Resources.hpp"
#include "engine/resources/Template.hpp"
#include "engine/scene/GameObject.hpp"
#include "game/core/OVBehaviour.hpp"

namespace engine {
class Animator;
}

namespace Orvane {

// The lowest game difficulty at which an obstacle is present.
enum class Difficulty { Easy = 0, Normal = 1, Hard = 2 };

class Obstacles : public OVBehaviour {
public:
    Difficulty difficulty = Difficulty::Easy;
    engine::Ref<engine::GameObject> fxStunned;    // shown while the photo app stuns the obstacle
    engine::AssetRef<engine::Template> fxDestroy;  // spawned where the obstacle is destroyed
    bool isDestructible = true;  // an invincible runner destroys it (true) or bounces off it (false)
    bool isTargeted = false;     // claimed by a crowd character

    // The game's difficulty level from the experiment switches: 0 easier, 2 harder, 1 otherwise.
    static int DifficultyLevel(bool easierV2, bool harder);
    // The level this build plays at.
    int GameDifficulty() const { return DifficultyLevel(abEasierV2(), abHarder()); }

    // `by` names what destroyed it in the trace: "runner", an app ("BtFire"), "nuke", a helper.
    virtual void DestroyObstacle(std::string_view by = "runner");
    // Every animator of the obstacle runs at baseAnimSpeed x mult for `time` seconds, then at
    // baseAnimSpeed again. A new call cancels the pending restores of the previous one.
    void AnimSpeed(float time, float mult);
    float baseAnimSpeed() const { return baseAnimSpeed_; }
    engine::Animator* animator() const;

    void Reflect(engine::Fields& f) override;
    void OnCreate() override;
    void OnContact(const engine::Contact& contact) override;

protected:
    // The experiment switches (Game's constants); a test double may play another difficulty.
    virtual bool abEasierV2() const;
    virtual bool abHarder() const;

private:
    void HitRunner(const engine::Vec3& at);  // at: where they touched
    void RemoveFromMapList();
    void SpawnDestroyEffect();

    engine::Handle animator_;
    float baseAnimSpeed_ = 1;
    engine::RoutineHandle rootAnimSequence;
    std::vector<engine::RoutineHandle> childAnimSequences;
};

}  // namespace Orvane

template <>
struct engine::EnumTraits<Orvane::Difficulty> {
    static const EnumInfo& Info() {
        static const EnumInfo info{"Difficulty", {{"Easy", 0}, {"Normal", 1}, {"Hard", 2}}};
        return info;
    }
};
