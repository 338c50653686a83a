// The course world (real runner, real obstacle and app templates) on an open road without
// obstacles: each test puts its own obstacles on the map and its apps on the phone.
#pragma once

#include <string>

#include "engine/math/Vec.hpp"
#include "engine/scene/GameObject.hpp"
#include "tests/game/course/CourseWorld.hpp"

namespace Orvane {
class BtApp;
class Obstacles;
}  // namespace Orvane

namespace apps_test {

class AttackWorld : public course_test::CourseWorld {
protected:
    // The open road as the current map, in Playing, the runner standing at the start.
    void BootStill();
    // A copy of Obstacles/<kind> named `name` under the map's obstacles, listed like the map's own.
    engine::GameObject* AddObstacle(const std::string& kind, const engine::Vec3& at, const std::string& name);
    // The app template Apps/<name> on the phone, as a gate hands it out, after its first frame.
    template <typename T>
    T* AddApp(const std::string& name) {
        return static_cast<T*>(AddAppObject(name));
    }
    void Tap(Orvane::BtApp* app);
    bool Listed(const engine::GameObject* go) const;
    // Objects under the map whose name is `name` (spawned effects, fireballs, followers).
    int MapChildrenNamed(const std::string& name) const;
    engine::GameObject* MapChildNamed(const std::string& name) const;

private:
    Orvane::BtApp* AddAppObject(const std::string& name);
};

}  // namespace apps_test
