/*
 * Both overloads reduce their argument to an object and a body and leave the decision to Tagged(),
 * so triggers and contacts recognise the runner by the same rule.
 */
#include "game/course/RunnerTag.hpp"

#include "engine/physics/Collider.hpp"
#include "engine/physics/Contact.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/scene/GameObject.hpp"

namespace Orvane {

bool RunnerTag::Tagged(const engine::GameObject* colliderObject, const engine::Rigidbody* body) {
    // Either pointer may be null; without a body, the collider's own object decides.
    if (body && body->gameObject() && body->gameObject()->CompareTag(kTag)) return true;
    return colliderObject && colliderObject->CompareTag(kTag);
}

bool RunnerTag::IsRunner(const engine::Collider& other) {
    return Tagged(other.gameObject(), other.attachedRigidbody());
}

bool RunnerTag::IsRunner(const engine::Contact& contact) {
    return Tagged(contact.otherGameObject, contact.otherRigidbody);
}

}  // namespace Orvane
