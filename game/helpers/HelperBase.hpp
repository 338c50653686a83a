// HelperBase: a figure that turns up during a run and acts once. Action() does its deed,
// NegativeAction() sends it away; either way it never outlives the game state it was made in.
// Helpers that stay in front of the camera live under the camera rig and place themselves by the
// lens's viewport; the ones that clear the road share one way of picking targets and of firing.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/GameObject.hpp"
#include "engine/tween/Sequence.hpp"
#include "engine/ui/UiAssets.hpp"
#include "game/core/OVBehaviour.hpp"

namespace engine {
class Camera;
}

namespace Orvane {

class Character;

class HelperBase : public OVBehaviour {
public:
    std::shared_ptr<engine::Sprite> sprite;  // the helper's picture, shown by the incoming call
    bool isPositive = true;                  // helps the runner (true) or hinders it (false)

    virtual void Action();
    virtual void NegativeAction();

    // The name the helper goes by in the trace ("HThief").
    const std::string& helperName() const { return typeName(); }

    // Obstacles of the current map more than 4 units ahead of the runner, nearest first (ties keep
    // the map's order).
    std::vector<engine::Ref<engine::GameObject>> TargetList() const;
    // Fires at the first `limit` targets, the first at once and the others 0.25 s apart; a target
    // gone by its turn is passed over. Owned by `owner`, so it ends with it.
    static engine::Sequence Volley(const engine::Object* owner, const std::vector<engine::Ref<engine::GameObject>>& targets,
                                   size_t limit, std::function<void(engine::GameObject&)> fire);
    static constexpr float kVolleyInterval = 0.25f;
    static constexpr float kTargetMinAhead = 4;

    void Reflect(engine::Fields& f) override;
    void OnCreate() override;
    void OnCopied(const engine::Component& source) override;
    void OnDestroyNotQuitting() override;

protected:
    Character* runner() const;
    engine::Camera* lens() const;
    // Moves the helper under the camera rig, keeping its world placement.
    void ParentUnderRig();
    // The world point the lens shows at viewport (vx, vy), `distance` in front of it.
    engine::Vec3 ViewportPoint(float vx, float vy, float distance) const;
    void PlayEffect(const std::string& name, float volume, float pitch = 1) const;
    void DestroySelf();

private:
    engine::UiAssetPath spritePath_{typeid(engine::Sprite).name()};
};

}  // namespace Orvane
