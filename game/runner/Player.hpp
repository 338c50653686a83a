// Player: the player's side of the runner. Turns the drag into a lateral target, resets the runner
// for every new map, makes it a ghost for a while, and runs the finish run on the draining battery.
// The apps on its phone (appPos) are the app tray's (game/apps).
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/event/Event.hpp"
#include "engine/routine/Routine.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/tween/Tween.hpp"
#include "game/runner/Movable.hpp"

namespace engine {
class Material;
class MeshRenderer;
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
    engine::Routine End();
    // Raised as the finish run starts, once the battery screen covers the apps.
    engine::Event<>& onFinishRun() { return onFinishRun_; }
    static float ClampAngle(float angle, float from, float to);
    // The drain factor of the finish run for a stored level and battery level.
    static float DrainFactor(int level, int batteryLevel);
    // The finish run ends at every level: the drain shrinks with the level (level 100,000 ran for
    // hours), so the battery is empty after kMaxBatteryRun seconds at the latest (at level 30 the
    // bot's whole finish run, pickups and the fall included, takes some 22 s), and the phone lying
    // flat wins after kMaxRestWait even if it never comes to rest.
    static constexpr float kMaxBatteryRun = 90;
    static constexpr float kMaxRestWait = 20;
    // The runner below this height has left the course (fallen off where no water lies, pushed
    // through the road): a loss on the course, the win past the finish line, as leaving the water.
    static constexpr float kBelowCourse = -10;

    void Reflect(engine::Fields& f) override;
    void OnCreate() override;
    void Start() override;
    void FixedUpdate() override;

private:
    void OnStateChanged(int state);
    engine::Event<> onFinishRun_;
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
