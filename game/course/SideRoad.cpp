#include "game/course/SideRoad.hpp"

#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/tween/Tween.hpp"
#include "game/course/RunnerTag.hpp"
#include "game/runner/Cam.hpp"
#include "game/runner/CameraFollow.hpp"
#include "game/runner/Character.hpp"
#include "game/runner/Player.hpp"

namespace Orvane {

void SideRoad::ToggleTriggers(bool value) {
    auto* box = gameObject()->GetComponent<engine::BoxCollider>();
    trigger = box ? box->handle() : engine::Handle{};
    if (box) box->setEnabled(value);
}

std::vector<engine::Vec3> SideRoad::PathPoints() const {
    std::vector<engine::Vec3> points;
    points.reserve(path.size());
    for (auto& t : path)
        if (t) points.push_back(t->position());
    return points;
}

void SideRoad::OnTriggerEnter(engine::Collider& other) {
    if (!RunnerTag::IsRunner(other)) return;
    Player* p = player();
    // Dead, on another side road or in the finish run: the apps are off, and so is the ride.
    if (!p || !p->canUseApps || !p->character || !p->character->rb()) return;
    Ride();
}

void SideRoad::Ride() {
    Player& p = *player();
    Character& runner = *p.character;
    runner.Freeze = true;
    p.canUseApps = false;
    CameraFollow* follow = cam() ? cam()->cameraFollow() : nullptr;
    if (follow) follow->hardFollow = true;

    engine::Rigidbody* body = runner.rb();
    engine::PathOptions options;
    options.type = engine::PathType::Linear;
    options.resolution = kPathResolution;
    engine::Ref<engine::Rigidbody> bodyRef(body);
    options.from = [bodyRef] { return bodyRef ? bodyRef->position() : engine::Vec3{}; };
    engine::Ref<CameraFollow> followRef(follow);
    p.tweenPath = engine::Tween::Path(
                      body, PathPoints(), kRideTime,
                      [bodyRef](const engine::Vec3& at) {
                          if (!bodyRef) return;
                          bodyRef->MovePosition(at);
                          // Carried, the phone does not fall: where the deck does not touch it
                          // (a path a hair above it), gravity would build a fall over the ride that
                          // puts it through the road when the ride lets it go.
                          bodyRef->setVelocity(engine::Vec3::Zero());
                      },
                      options)
                      .SetEase(engine::Ease::Linear)
                      .SetUpdate(engine::UpdateType::Fixed)  // the body is moved once per physics step
                      .SetLink(this)
                      .OnComplete([this] { Arrive(); })
                      // A ride cut short (the runner died, the map was rebuilt) still gives the
                      // camera its clamp box back; the rest of the arrival does not happen.
                      .OnKill([followRef] {
                          if (followRef) followRef->hardFollow = false;
                      });
}

void SideRoad::Arrive() {
    Player* p = player();
    if (cam() && cam()->cameraFollow()) cam()->cameraFollow()->hardFollow = false;
    if (!p || !p->character) return;
    Character& runner = *p->character;
    runner.Freeze = false;
    p->canUseApps = true;
    runner.destination = runner.transform()->position();
}

}  // namespace Orvane
