/*
 * Ages, moves and emits particles on the CPU. Update passes the frame time to Simulate, which
 * first moves and compacts the live particles and then hands slices of the emission cycle to
 * EmitOver. That turns bursts and rate into a count for Emit, which caps it and calls SpawnOne for
 * each new particle. Play and Stop only switch emission; live particles go on ageing until they
 * expire or are cleared. Random values come from one generator per system, so the order of draws
 * is part of a seeded effect's look.
 */
#include "engine/render/ParticleSystem.hpp"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/scene/GameObject.hpp"
#include "engine/time/Random.hpp"
#include "engine/time/Time.hpp"

namespace engine {

// Built on first use and kept, so the returned reference stays valid. A new enum value needs its
// own entry here to have a name.
const EnumInfo& EnumTraits<ParticleShape>::Info() {
    static const EnumInfo info{"ParticleShape",
                               {{"Sphere", int(ParticleShape::Sphere)},
                                {"Hemisphere", int(ParticleShape::Hemisphere)},
                                {"Cone", int(ParticleShape::Cone)},
                                {"Box", int(ParticleShape::Box)}}};
    return info;
}

const EnumInfo& EnumTraits<SimulationSpace>::Info() {
    static const EnumInfo info{"SimulationSpace",
                               {{"Local", int(SimulationSpace::Local)}, {"World", int(SimulationSpace::World)}}};
    return info;
}

const EnumInfo& EnumTraits<ParticleBlend>::Info() {
    static const EnumInfo info{"ParticleBlend",
                               {{"Alpha", int(ParticleBlend::Alpha)}, {"Additive", int(ParticleBlend::Additive)}}};
    return info;
}

void ParticleBurst::Reflect(Fields& f) {
    f("time", time);
    f("count", count, {0, ParticleSystem::kMaxParticles});
    f("cycles", cycles, {0, 1000});
    f("interval", interval);
}

// ------------------------------------------------------------------------------ control

template <typename Fn>
void ParticleSystem::ForSelfAndChildren(bool withChildren, Fn&& fn) {
    // Without an object there are no children to look up, so the call acts on this system alone.
    if (!withChildren || !gameObject()) {
        fn(*this);
        return;
    }
    for (ParticleSystem* ps : gameObject()->GetComponentsInChildren<ParticleSystem>()) fn(*ps);
}

void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& ps) {
        // An emitting system keeps its cycle position, so repeated calls do not restart its
        // bursts. The generator is not reset either: a replay continues the random sequence.
        if (ps.emitting_) return;
        ps.emitting_ = true;
        ps.time_ = 0;
        ps.rateCarry_ = 0;
    });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    ForSelfAndChildren(withChildren, [clear](ParticleSystem& ps) {
        ps.emitting_ = false;
        if (clear) ps.particles_.clear();
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& ps) { ps.particles_.clear(); });
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play(false);
}

// Clears as well, so a system enabled again does not resume with particles from before.
void ParticleSystem::OnDisable() { Stop(false, true); }

void ParticleSystem::Update() { Simulate(Time::deltaTime); }

void ParticleSystem::OnCopied(const Component& source) {
    // The texture is not among the fields in Reflect, so it is carried over here. The cast relies
    // on the source being a ParticleSystem.
    texture = static_cast<const ParticleSystem&>(source).texture;
}

// ------------------------------------------------------------------------------ simulation

void ParticleSystem::Simulate(float dt) {
    if (dt < 0) dt = 0;
    Vec3 gravity = Vec3{0, -9.81f, 0} * gravityModifier;
    // Local particles are moved in the object's frame, so world down is turned into that frame;
    // otherwise a tilted object would tilt its gravity.
    if (simulationSpace == SimulationSpace::Local && gameObject()) gravity = transform()->InverseTransformDirection(gravity);
    // With drag 0.5 and dt 0.1, velocity is scaled by 0.95. The clamp makes a large drag or a long
    // step stop a particle instead of reversing it.
    float keep = std::clamp(1.0f - drag * dt, 0.0f, 1.0f);
    size_t alive = 0;
    // Survivors are packed to the front in place. The write index never passes the one being read,
    // so no unread particle is overwritten.
    for (Particle& p : particles_) {
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
        particles_[alive++] = p;  // keeps emission order
    }
    particles_.resize(alive);

    if (!emitting_) return;
    // The floor lets the loop below finish even with a duration of zero, as each pass must take
    // something off end.
    float cycle = std::max(duration, 1e-3f);
    float end = time_ + dt;
    // One step may cross several cycle ends. With a cycle of 1, time 0.9 and dt 0.3, it emits over
    // 0.9 to 1, wraps, and then emits over 0 to 0.2 below.
    while (emitting_ && end >= cycle) {
        EmitOver(time_, cycle);
        end -= cycle;
        time_ = 0;
        if (!looping) {
            emitting_ = false;
            return;
        }
    }
    EmitOver(time_, end);
    time_ = end;
}

void ParticleSystem::EmitOver(float from, float to) {
    if (to <= from) return;
    int count = 0;
    for (const ParticleBurst& b : bursts)
        for (int i = 0; i < std::max(b.cycles, 1); ++i) {
            float t = b.time + float(i) * b.interval;
            // The range is half open, so a burst on the border of two steps fires in just one of
            // them. Slices stop at the cycle's end, so a repeat timed at or after it does not
            // fire.
            if (t >= from && t < to) count += b.count;
        }
    // At rate 10, a step of 0.25 s gives 2.5: two particles now and 0.5 carried. The next such
    // step reaches 3 and emits three.
    rateCarry_ += std::max(rateOverTime, 0.0f) * (to - from);
    // Never more than a system may hold at once, whatever the rate (one set from code too); a
    // saturated carry is dropped rather than owed for ever.
    const float due = std::floor(rateCarry_);
    // The limit is applied while the value is still a float, because converting a huge one to int
    // would be undefined.
    const int byRate = due >= 1 ? int(std::min(due, float(kMaxParticles))) : 0;
    rateCarry_ = byRate == kMaxParticles ? 0 : rateCarry_ - float(byRate);
    Emit(count + byRate);
}

void ParticleSystem::Emit(int count) {
    // Negative when the limit was lowered below the live count; the loop then spawns nothing.
    // Particles beyond the room are dropped, not queued.
    int room = std::max(maxParticles, 0) - int(particles_.size());
    count = std::min(count, room);
    for (int i = 0; i < count; ++i) SpawnOne();
}

float ParticleSystem::Uniform(float a, float b) {
    // Seeded on the first draw. Xorshift never turns a non-zero state into zero, so a later change
    // of randomSeed has no effect on a running generator.
    if (rng_ == 0) {
        uint64_t seed = randomSeed ? uint64_t(uint32_t(randomSeed)) : Random::seed() ^ (serial() * 0x9E3779B97F4A7C15ull);
        rng_ = seed | 1;  // xorshift needs a non-zero state
    }
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 7;
    rng_ ^= rng_ << 17;
    // The top 24 bits fit a float's precision exactly, so u cannot round up to 1.
    float u = float(rng_ >> 40) / float(1ull << 24);  // [0, 1)
    return a + (b - a) * u;
}

// An even height and an even angle around the axis spread the directions evenly over the sphere.
Vec3 ParticleSystem::UnitVector() {
    float z = Uniform(-1, 1);
    float phi = Uniform(0, 2 * kPi);
    float r = std::sqrt(std::max(0.0f, 1 - z * z));
    return {r * std::cos(phi), z, r * std::sin(phi)};
}

void ParticleSystem::SpawnOne() {
    Vec3 pos, dir;
    switch (shape) {
        case ParticleShape::Sphere:
        case ParticleShape::Hemisphere: {
            dir = UnitVector();
            if (shape == ParticleShape::Hemisphere) dir.y = std::fabs(dir.y);
            // Volume grows with the cube of the radius, so the cube root fills the ball evenly: a
            // draw of 0.5 lands at about 0.79 of the radius.
            pos = dir * (radius * std::cbrt(Uniform(0, 1)));
            break;
        }
        case ParticleShape::Cone: {
            float phi = Uniform(0, 2 * kPi);
            float spread = std::sqrt(Uniform(0, 1));  // even over the base disc
            float c = std::cos(phi), s = std::sin(phi);
            pos = {c * spread * radius, 0, s * spread * radius};
            // Particles from the centre go straight up and the tilt grows towards the rim. With
            // angle 25 and spread 0.5 it is 12.5 degrees.
            float tilt = std::clamp(angle, 0.0f, 89.0f) * kDeg2Rad * spread;
            dir = {c * std::sin(tilt), std::cos(tilt), s * std::sin(tilt)};
            break;
        }
        case ParticleShape::Box:
            // Braced values are evaluated left to right, which fixes the draw order as x, y, z.
            pos = {Uniform(-0.5f, 0.5f) * boxSize.x, Uniform(-0.5f, 0.5f) * boxSize.y, Uniform(-0.5f, 0.5f) * boxSize.z};
            dir = Vec3::Up();
            break;
    }
    Particle p;
    float speed = Uniform(startSpeed.x, startSpeed.y);
    p.lifetime = std::max(Uniform(startLifetime.x, startLifetime.y), 1e-3f);
    p.size = Uniform(startSize.x, startSize.y);
    // World particles take the transform once, here; local ones get it at each WorldPosition call.
    if (simulationSpace == SimulationSpace::World && gameObject()) {
        p.position = transform()->TransformPoint(pos);
        p.velocity = transform()->TransformDirection(dir) * speed;
    } else {
        p.position = pos;
        p.velocity = dir * speed;
    }
    particles_.push_back(p);
}

Vec3 ParticleSystem::WorldPosition(const Particle& p) const {
    if (simulationSpace == SimulationSpace::World || !gameObject()) return p.position;
    return transform()->TransformPoint(p.position);
}

void ParticleSystem::Reflect(Fields& f) {
    f("duration", duration);
    f("looping", looping);
    f("playOnAwake", playOnAwake);
    f("maxParticles", maxParticles, {0, kMaxParticles});
    f("startLifetime", startLifetime);
    f("startSpeed", startSpeed);
    f("startSize", startSize);
    f("startColor", startColor);
    f("endColor", endColor);
    f("endSize", endSize);
    f("gravityModifier", gravityModifier);
    f("drag", drag);
    f("simulationSpace", simulationSpace);
    f("rateOverTime", rateOverTime, {0, kMaxParticles * 10});
    f("bursts", bursts);
    f("shape", shape);
    f("radius", radius);
    f("angle", angle);
    f("boxSize", boxSize);
    f("blend", blend);
    f("softness", softness);
    f("randomSeed", randomSeed, {INT_MIN, INT_MAX});
}

}  // namespace engine
