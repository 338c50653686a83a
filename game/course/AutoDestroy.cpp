/*
 * Schedules its whole object's destruction at creation, delayed by `lifetime`.
 */
#include "game/course/AutoDestroy.hpp"

#include "engine/scene/Scene.hpp"

namespace Orvane {

void AutoDestroy::OnCreate() {
    OVBehaviour::OnCreate();
    scene()->Destroy(gameObject(), lifetime);
}

}  // namespace Orvane
