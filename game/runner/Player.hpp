// Player: the player's side of the runner. Turns the drag into a lateral target, resets the runner
// for every new map, makes it a ghost for a while, and runs the finish run on the draining battery.
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/routine/Routine.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/tween/Tween.hpp"
#include "game/runner/Movable.hpp"

namespace engine {
class Material;
class MeshRenderer;
class Template;
}

namespace Orvane {

class Character;
class BatteryScreen;

class Player : public Movable {
public:
    engine::Ref<Character> character;
    engine::Ref<engine::GameObject> fxSpeed;
    engine::Ref<engine::Transform> appPos;
    engine::Ref<engine::GameObject> screenSettings, screenWhatsPhone;
    bool canUseApps = true;
    bool isBoosted = false;
    engine::TweenHandle tweenPath;  // a side road's path movement, killed by a hit and by a reset
    engine::Ref<BatteryScreen> batteryScreen;
    float baseTime = 10;
    float timer = 0;
    float maxTime = 14;
    std::string ghostMat = "Ghost";  // material name
    // The phone lying flat once the battery is empty: its surface friction and its linear drag
    // (per second) bring a slide at full speed to rest in a second or two.
    float lyingFriction = 2.0f;
    float lyingDrag = 2.5f;

    void GesturePanDelta(float x, float y, engine::PanGesture& pan) override;
    void GesturePanUp(engine::PanGesture& pan) override;
    void WatchForward();
    void ResetCharacter();
    // The runner passes through obstacles and wears ghostMat for `time` seconds. A call while a
    // ghost state is pending extends it to `time` from now; the skin's own look comes back at the end.
    void Ghost(float time);
    bool isGhost() const { return bool(ghostRestore_); }
    // Puts an app on the phone: the newest at the end of the row, popping in. `by` names who gave
    // it in the trace ("gate", "bonus", "option", "wear"). Returns the app's button, or null.
    engine::GameObject* AddApp(const engine::Template& app, std::string_view by);
    static constexpr float kAppPopTime = 0.5f;
    engine::Routine End();
    static float ClampAngle(float angle, float from, float to);
    // The drain factor of the finish run for a stored level and battery level.
    static float DrainFactor(int level, int batteryLevel);

    void Reflect(engine::Fields& f) override;
    void OnCreate() override;
    void Start() override;

private:
    void OnStateChanged(int state);
    void HideAppFingers();
    float decreaseTick = 0;
    engine::TweenHandle _tweenRotation;
    // Solid again with the skin's own materials; also run by the reset, since the Home listener
    // stops the pending restore with every other sequence of the player.
    void EndGhost();
    engine::RoutineHandle ghostRestore_;
    std::vector<engine::Ref<engine::MeshRenderer>> ghostRenderers_;
    std::vector<std::shared_ptr<engine::Material>> ghostSaved_;
    engine::Vec3 basePos;
    float steerFinger_ = 0;
    std::optional<float> steerTo_;
};

}  // namespace Orvane
