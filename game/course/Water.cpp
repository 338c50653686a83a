/*
 * Ends the run when the runner leaves the water. Enabled volumes keep their handles in one list
 * shared through the game's context, and an exit from one volume counts only if no other volume in
 * that list contains the centre of the runner's collider.
 */
#include "game/course/Water.hpp"

#include "engine/physics/Collider.hpp"
#include "engine/scene/GameObject.hpp"
#include "game/core/Game.hpp"
#include "game/course/RunnerTag.hpp"
#include "game/runner/Cam.hpp"
#include "game/runner/CameraFollow.hpp"

namespace Orvane {

std::vector<engine::Handle>& Water::live() const { return context().Value<Live>().volumes; }

void Water::OnEnable() { live().push_back(handle()); }

void Water::OnDisable() { std::erase(live(), handle()); }

bool Water::Contains(const engine::Vec3& point) const {
    // The test uses each collider's bounds, and skips colliders that are solid or not being
    // simulated.
    for (auto* col : gameObject()->GetComponents<engine::Collider>())
        if (col->isTrigger() && col->simulated() && col->bounds().Contains(point)) return true;
    return false;
}

bool Water::InOtherWater(const engine::Vec3& point) const {
    for (engine::Handle h : live()) {
        auto* w = static_cast<Water*>(engine::HandleTable::Resolve(h));
        if (w && w != this && w->Contains(point)) return true;
    }
    return false;
}

void Water::OnTriggerExit(engine::Collider& other) {
    // An exit reported while this volume is switched off must not end the run.
    if (!isActiveAndEnabled() || !RunnerTag::IsRunner(other)) return;
    if (InOtherWater(other.bounds().center)) return;  // into the next tile
    Game* g = game();
    if (!g) return;
    // Past the finish line the camera is in end view: leaving the water then wins.
    const bool finished = cam() && cam()->cameraFollow() && cam()->cameraFollow()->endView();
    if (finished)
        g->Win();
    else
        g->Lose();
}

}  // namespace Orvane
