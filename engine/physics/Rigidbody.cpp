/*
 * Forwards motion calls to the Bullet body while rec_ is set; without one, velocities wait in the
 * pending fields and poses go straight to the transform. Pose getters compare change stamps to
 * choose between body and transform, so game code reads back its own move before the body has
 * followed. The pose setters go through PlaceBody, which shifts body, transform and colliders
 * together, whereas MovePosition and MoveRotation only leave a target in the record.
 */
#include "engine/physics/Rigidbody.hpp"

#include <algorithm>

#include "engine/physics/BulletBridge.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/time/Time.hpp"

namespace engine {

using namespace physics_detail;

Rigidbody::Rigidbody() = default;
Rigidbody::~Rigidbody() = default;

// Velocities stay out of the field list: it holds settings, not the state of a running simulation.
void Rigidbody::Reflect(Fields& f) {
    f("mass", mass);
    f("drag", drag);
    f("angularDrag", angularDrag);
    f("useGravity", useGravity);
    f("isKinematic", isKinematic);
    f("freezeRotation", freezeRotation);
}

Vec3 Rigidbody::velocity() const { return rec_ ? FromBt(rec_->body->getLinearVelocity()) : pendingVelocity_; }

void Rigidbody::setVelocity(const Vec3& v) {
    if (!rec_) {
        pendingVelocity_ = v;
        return;
    }
    rec_->body->setLinearVelocity(ToBt(v));
    // Bullet does not integrate a sleeping body, so a non-zero velocity has to wake it. A zero
    // velocity leaves a sleeper asleep.
    if (v.SqrLength() > 0) rec_->body->activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
    return rec_ ? FromBt(rec_->body->getAngularVelocity()) : pendingAngularVelocity_;
}

void Rigidbody::setAngularVelocity(const Vec3& w) {
    if (!rec_) {
        pendingAngularVelocity_ = w;
        return;
    }
    // Bullet stores the velocity as given, so the factor is applied here: an axis with factor 0
    // loses its share and stays locked.
    rec_->body->setAngularVelocity(ToBt(w) * rec_->body->getAngularFactor());
    if (w.SqrLength() > 0) rec_->body->activate(true);
}

// A transform moved by game code since the last step is where the body goes next: read it.
bool Rigidbody::TransformMovedSinceStep() const { return rec_ && transform() && transform()->changeStamp() != rec_->stamp; }

Vec3 Rigidbody::position() const {
    if (rec_ && !TransformMovedSinceStep()) return FromBt(rec_->body->getWorldTransform().getOrigin());
    return transform() ? transform()->position() : Vec3{};
}

Quat Rigidbody::rotation() const {
    if (rec_ && !TransformMovedSinceStep()) return FromBt(rec_->body->getWorldTransform().getRotation());
    return transform() ? transform()->rotation() : Quat{};
}

namespace {
// Teleports the body and its transform together, so the next step sees no move by game code.
void PlaceBody(BodyRec& b, Transform& t, const btTransform& x) {
    b.body->setWorldTransform(x);
    b.body->setInterpolationWorldTransform(x);
    b.body->activate(true);
    // Refreshes the broadphase box at once, so queries made before the next step find the body at
    // its new place. Outside the world there is no box to refresh.
    if (InWorld(*b.body)) b.dynamics->updateSingleAabb(b.body.get());
    t.SetPositionAndRotation(FromBt(x.getOrigin()), FromBt(x.getRotation()));
    // Read after the transform is written; an older stamp would make TransformMovedSinceStep take
    // this teleport for a move by game code.
    b.stamp = t.changeStamp();
    for (ColliderRec* c : b.colliders) {
        c->stamp = c->collider->transform()->changeStamp();
        // A collider with a Bullet object of its own is placed relative to the body: an unrotated
        // body at (5, 0, 0) and a place of (0, 1, 0) put it at (5, 1, 0).
        if (c->object) {
            c->object->setWorldTransform(x * c->place);
            if (InWorld(*c->object)) b.dynamics->updateSingleAabb(c->object.get());
        }
    }
}
}  // namespace

void Rigidbody::setPosition(const Vec3& p) {
    if (!rec_) {
        transform()->setPosition(p);
        return;
    }
    btTransform x = rec_->body->getWorldTransform();
    x.setOrigin(ToBt(p));
    PlaceBody(*rec_, *transform(), x);
}

void Rigidbody::setRotation(const Quat& q) {
    if (!rec_) {
        transform()->setRotation(q);
        return;
    }
    btTransform x = rec_->body->getWorldTransform();
    x.setRotation(ToBt(q.Normalized()));
    PlaceBody(*rec_, *transform(), x);
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    // Without a body the push is dropped, not kept for later as a velocity is.
    if (!rec_ || isKinematic) return;
    btRigidBody& b = *rec_->body;
    btVector3 f = ToBt(force);
    b.activate(true);
    switch (mode) {
        case ForceMode::Force: b.applyCentralForce(f); break;
        case ForceMode::Acceleration: {
            float inv = b.getInvMass();
            // Dividing by the inverse mass cancels Bullet's own division by mass: 3 m/s² on a mass
            // of 2 becomes a force of 6. The test avoids dividing by an inverse mass of 0.
            b.applyCentralForce(inv > 0 ? f / inv : f);
            break;
        }
        case ForceMode::Impulse: b.applyCentralImpulse(f); break;
        case ForceMode::VelocityChange: b.setLinearVelocity(b.getLinearVelocity() + f * b.getLinearFactor()); break;
    }
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
    if (!rec_ || isKinematic) return;
    btRigidBody& b = *rec_->body;
    btVector3 t = ToBt(torque);
    b.activate(true);
    switch (mode) {
        case ForceMode::Force: b.applyTorque(t); break;
        case ForceMode::Impulse: b.applyTorqueImpulse(t); break;
        // Whatever the inertia: straight onto the angular velocity.
        case ForceMode::Acceleration:
            // Takes effect now, not over the step, so the time step is multiplied in here: 10
            // rad/s² with a step of 0.02 s adds 0.2 rad/s.
            b.setAngularVelocity(b.getAngularVelocity() + t * Time::fixedDeltaTime * b.getAngularFactor());
            break;
        case ForceMode::VelocityChange: b.setAngularVelocity(b.getAngularVelocity() + t * b.getAngularFactor()); break;
    }
}

void Rigidbody::AddExplosionForce(float strength, const Vec3& centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (!rec_ || isKinematic) return;
    btRigidBody& b = *rec_->body;
    // Distance to the body's shape, not its centre: a big body next to the blast feels it fully.
    btVector3 lo, hi;
    b.getCollisionShape()->getAabb(b.getWorldTransform(), lo, hi);
    btVector3 c = ToBt(centre);
    // Clamping the centre into the bounding box gives the box's nearest point. A centre inside the
    // box is its own nearest point, so the distance is 0 and the push is full.
    btVector3 closest(std::clamp(c.x(), lo.x(), hi.x()), std::clamp(c.y(), lo.y(), hi.y()),
                      std::clamp(c.z(), lo.z(), hi.z()));
    float distance = (closest - c).length();
    if (radius > 0 && distance > radius) return;
    // At distance 1 with radius 4, 0.75 of the strength is left. A radius of 0 or less means no
    // limit and no falloff.
    float falloff = radius > 0 ? 1.0f - distance / radius : 1.0f;
    Vec3 from = centre - Vec3(0, upwardsModifier, 0);
    // For a blast at the origin with modifier 2 and a body at (2, 0, 0), the direction starts from
    // (0, -2, 0) and points 45 degrees upwards.
    Vec3 dir = (position() - from).Normalized();
    if (dir.SqrLength() == 0) dir = Vec3::Up();
    AddForce(dir * (strength * falloff), mode);
}

void Rigidbody::MovePosition(const Vec3& p) {
    if (!rec_) {
        transform()->setPosition(p);
        return;
    }
    // A later call before the step replaces this target, so the last one wins.
    rec_->hasMovePosition = true;
    rec_->movePosition = ToBt(p);
}

void Rigidbody::MoveRotation(const Quat& q) {
    if (!rec_) {
        transform()->setRotation(q);
        return;
    }
    rec_->hasMoveRotation = true;
    rec_->moveRotation = ToBt(q.Normalized());
}

bool Rigidbody::IsSleeping() const {
    if (!rec_ || isKinematic) return false;
    int state = rec_->body->getActivationState();
    // A body resting next to an awake one may stay in "wants to sleep" for good.
    return state == ISLAND_SLEEPING || state == WANTS_DEACTIVATION;
}

void Rigidbody::WakeUp() {
    if (rec_) rec_->body->activate(true);
}

void Rigidbody::Sleep() {
    if (!rec_ || isKinematic) return;
    rec_->body->setLinearVelocity(btVector3(0, 0, 0));
    rec_->body->setAngularVelocity(btVector3(0, 0, 0));
    // Forced, because Bullet's plain setter leaves a body alone whose deactivation is disabled.
    // The velocities are cleared first so that waking does not resume the old motion.
    rec_->body->forceActivationState(ISLAND_SLEEPING);
}

}  // namespace engine
