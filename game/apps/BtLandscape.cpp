/*
 * A tap starts two independent one-second changes: the limits of the camera's follow box move
 * apart, and the ground's x scale grows. Either is skipped if its object is missing.
 */
#include "game/apps/BtLandscape.hpp"

#include <memory>

#include "engine/time/Time.hpp"
#include "engine/tween/Tween.hpp"
#include "game/core/Game.hpp"
#include "game/core/Map.hpp"
#include "game/runner/Cam.hpp"
#include "game/runner/CameraFollow.hpp"

namespace Orvane {

void BtLandscape::Action() {
    BtApp::Action();
    if (CameraFollow* follow = cam() ? cam()->cameraFollow() : nullptr) {
        // A one-second driver: the box grows by its share of each frame, whatever the value.
        engine::Ref<CameraFollow> ref(follow);
        // Shared ownership keeps the value alive for the tween's callbacks, which run after Action
        // has returned.
        auto value = std::make_shared<float>(0.0f);
        engine::Tween::To<float>(
            follow, [value] { return *value; }, [value](float v) { *value = v; }, kCameraWiden, 1.0f)
            .OnUpdate([ref] {
                if (!ref) return;
                // Adding a share per frame to the current limits lets overlapping taps add up. At
                // 60 frames a second each frame adds about 0.0054, which makes 0.325 per side
                // after one second.
                const float grow = kCameraWiden * engine::Time::deltaTime;
                ref->minP = ref->minP - engine::Vec3{grow, 0, 0};
                ref->maxP = ref->maxP + engine::Vec3{grow, 0, 0};
            });
    }
    PlayEffect("Landscape", 0.5f, 0.7f);
    Map* map = game() ? game()->map() : nullptr;
    if (map && map->ground) {
        engine::Transform* ground = map->ground.get();
        // The target is relative to the present scale: an x of 2 grows to 2.65. OutBack overshoots
        // that a little before settling.
        engine::Tween::Scale(ground, ground->localScale() + engine::Vec3{kGroundWiden, 0, 0}, 1.0f)
            .SetEase(engine::Ease::OutBack);
    }
}

}  // namespace Orvane
