/*
 * Slides two door leaves shut once the runner is near enough. closingSince_ serves as both state
 * and clock: negative while waiting, then the fixed time at which closing began. FixedUpdate sets
 * it once and afterwards derives the position from the elapsed time.
 */
#include "game/course/ClosingDoor.hpp"

#include <algorithm>

#include "engine/scene/Transform.hpp"
#include "engine/time/Time.hpp"
#include "game/core/GameTrace.hpp"
#include "game/runner/Character.hpp"
#include "game/runner/Player.hpp"

namespace Orvane {

void ClosingDoor::Reflect(engine::Fields& f) {
    f("left", left);
    f("right", right);
    f("openX", openX);
    f("shutX", shutX);
    f("triggerDistance", triggerDistance);
    f("closeTime", closeTime);
}

void ClosingDoor::Start() { PlaceLeaves(openX); }

float ClosingDoor::LeafX(float elapsed) const {
    // A closeTime of 0 counts as shut at once and avoids the division. With the defaults, 0.7 of
    // 1.4 seconds gives 0.5, so x is 1.8 - 1.2 * 0.5 = 1.2.
    float done = closeTime > 0 ? std::clamp(elapsed / closeTime, 0.0f, 1.0f) : 1.0f;
    return openX + (shutX - openX) * done;
}

float ClosingDoor::ShutIn() const {
    if (!closing()) return -1;
    return std::max(0.0f, closeTime - static_cast<float>(engine::Time::fixedTime - closingSince_));
}

void ClosingDoor::FixedUpdate() {
    if (!closing()) {
        Character* ch = player() ? player()->character.get() : nullptr;
        if (!ch) return;
        float ahead = transform()->position().z - ch->transform()->position().z;
        // A runner level with the door or past it does not set it off.
        if (ahead <= 0 || ahead > triggerDistance) return;
        closingSince_ = engine::Time::fixedTime;
        GameTrace::ObstacleClosing(gameObject()->name);
    }
    PlaceLeaves(LeafX(static_cast<float>(engine::Time::fixedTime - closingSince_)));
}

void ClosingDoor::PlaceLeaves(float x) {
    for (auto [leaf, side] : {std::pair{left.get(), -1.0f}, std::pair{right.get(), 1.0f}}) {
        if (!leaf) continue;
        engine::Vec3 p = leaf->localPosition();
        p.x = side * x;
        leaf->setLocalPosition(p);
    }
}

}  // namespace Orvane
