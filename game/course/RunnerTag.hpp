// RunnerTag: recognises the runner's body in contact and trigger callbacks. The runner's collider
// sits on a child of the tagged object, so the tag is looked for on the collider's object and on
// the object of the body it moves with.
#pragma once

#include <string_view>

namespace engine {
class Collider;
class GameObject;
class Rigidbody;
struct Contact;
}  // namespace engine

namespace Orvane {

class RunnerTag {
public:
    static constexpr std::string_view kTag = "Player";

    static bool IsRunner(const engine::Collider& other);
    static bool IsRunner(const engine::Contact& contact);

private:
    static bool Tagged(const engine::GameObject* colliderObject, const engine::Rigidbody* body);
};

}  // namespace Orvane
