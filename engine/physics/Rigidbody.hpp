// Rigidbody: puts an object under physics. Its colliders are those on its object and on its
// descendants. Each physics step writes the body's pose back to the transform; when game code
// moves the transform instead, the body is teleported there at the next step.
#pragma once

#include "engine/math/Quat.hpp"
#include "engine/scene/Component.hpp"

namespace engine {

namespace physics_detail {
class BulletScene;
struct BodyRec;
}

enum class ForceMode {
    Force = 0,           // newtons, applied over the coming step: dv = F / m * dt
    Impulse = 1,         // newton-seconds, at once: dv = F / m
    VelocityChange = 2,  // dv = F, whatever the mass
    Acceleration = 5,    // m/s², over the coming step: dv = F * dt, whatever the mass
};

class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    // The fields are read at each physics step; changing mass or isKinematic rebuilds the body.
    float mass = 1;
    float drag = 0;            // linear damping per second, as v /= 1 + drag * dt each step
    float angularDrag = 0.05f;
    bool useGravity = true;
    // Moved only by game code (transform or MovePosition); pushes dynamic bodies, is never pushed.
    bool isKinematic = false;
    bool freezeRotation = false;

    Vec3 velocity() const;
    void setVelocity(const Vec3& v);
    // Radians per second about each world axis.
    Vec3 angularVelocity() const;
    void setAngularVelocity(const Vec3& w);
    // The body's pose in the simulation (the transform catches up after each step).
    // The body's position, or its transform's when game code moved the transform since the last
    // step (the body follows at the next step).
    Vec3 position() const;
    void setPosition(const Vec3& p);  // teleports, keeping the velocity
    Quat rotation() const;
    void setRotation(const Quat& q);

    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddForce(float x, float y, float z, ForceMode mode = ForceMode::Force) { AddForce({x, y, z}, mode); }
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    // Pushes the body away from `centre`, the push falling off linearly to nothing at `radius`.
    // `upwardsModifier` lowers the centre for the direction only, lifting what it throws.
    void AddExplosionForce(float strength, const Vec3& centre, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    // Places the body at `p` for the coming step; its velocity still integrates gravity, forces
    // and impulses from there. Call it every step to drive a dynamic body along a path.
    void MovePosition(const Vec3& p);
    void MoveRotation(const Quat& q);

    // True once the body has stayed still for a moment (about 0.4 s), or was put to sleep.
    bool IsSleeping() const;
    bool TransformMovedSinceStep() const;
    void WakeUp();
    void Sleep();

    // In a physics world right now (enabled, active, and the scene has a world).
    bool simulated() const { return rec_ != nullptr; }

    void Reflect(Fields& f) override;

private:
    friend class PhysicsWorld;
    friend class physics_detail::BulletScene;
    physics_detail::BodyRec* rec_ = nullptr;
    Vec3 pendingVelocity_{};
    Vec3 pendingAngularVelocity_{};
};

}  // namespace engine
