// ParticleSystem: short, punchy CPU particle effects (sparks, bursts, trails). It simulates in
// its Update, headless too, and the renderer draws it as camera-facing quads. Each system draws
// from its own generator, seeded from the engine seed and its creation order, so effects are
// repeatable without disturbing the game's random sequence.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Texture.hpp"
#include "engine/scene/Component.hpp"

namespace engine {

// Emission volumes. Cone and Box shoot along the object's up (+y) axis.
enum class ParticleShape { Sphere, Hemisphere, Cone, Box };
// Local: particles move with the object. World: they stay where they were emitted (trails).
enum class SimulationSpace { Local, World };
enum class ParticleBlend { Alpha, Additive };

template <>
struct EnumTraits<ParticleShape> {
    static const EnumInfo& Info();
};
template <>
struct EnumTraits<SimulationSpace> {
    static const EnumInfo& Info();
};
template <>
struct EnumTraits<ParticleBlend> {
    static const EnumInfo& Info();
};

// `count` particles at `time` into each cycle, repeated `cycles` times `interval` seconds apart.
struct ParticleBurst {
    float time = 0;
    int count = 10;
    int cycles = 1;
    float interval = 0.1f;
    void Reflect(Fields& f);
};

struct Particle {
    Vec3 position;  // in the simulation space
    Vec3 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 1;  // start size
    float Progress() const { return lifetime > 0 ? age / lifetime : 1.0f; }
};

class ParticleSystem : public Component {
public:
    // --- main -------------------------------------------------------------------------------------
    float duration = 1;  // one emission cycle, seconds
    bool looping = true;
    bool playOnAwake = true;
    int maxParticles = 200;
    static constexpr int kMaxParticles = 10000;  // the most a template may ask for (alive or burst)
    Vec2 startLifetime{1, 1};  // random between x and y
    Vec2 startSpeed{2, 2};
    Vec2 startSize{0.3f, 0.3f};
    Color startColor = Color::White();
    Color endColor = Color::White().WithAlpha(0);  // colour over life, lerped from start
    float endSize = 1;                             // size over life: factor reached at the end
    float gravityModifier = 0;                     // times 9.81 down
    float drag = 0;                                // velocity lost per second, 0..1
    SimulationSpace simulationSpace = SimulationSpace::Local;
    // --- emission ---------------------------------------------------------------------------------
    float rateOverTime = 10;
    std::vector<ParticleBurst> bursts;
    // --- shape ------------------------------------------------------------------------------------
    ParticleShape shape = ParticleShape::Cone;
    float radius = 0.25f;  // sphere, hemisphere, cone base
    float angle = 25;      // cone half angle, degrees
    Vec3 boxSize{1, 1, 1};
    // --- look -------------------------------------------------------------------------------------
    ParticleBlend blend = ParticleBlend::Alpha;
    float softness = 0.5f;              // edge fall-off of the round default sprite, 0..1
    std::shared_ptr<Texture> texture;   // replaces the round sprite when set
    int randomSeed = 0;                 // 0: from the engine seed and creation order

    // --- control ----------------------------------------------------------------------------------
    // Starts a stopped system from time 0 (a playing one goes on). Child systems too by default.
    void Play(bool withChildren = true);
    // Stops emitting; live particles finish their lives unless `clear`.
    void Stop(bool withChildren = true, bool clear = false);
    void Clear(bool withChildren = true);
    // Emits `count` particles at once, playing or not.
    void Emit(int count);
    // Advances by `dt` seconds: ages, moves and removes particles, then emits.
    void Simulate(float dt);

    // Within its emission time (always while looping and playing).
    bool isEmitting() const { return emitting_; }
    // Emitting or still showing particles.
    bool isPlaying() const { return emitting_ || !particles_.empty(); }
    bool isStopped() const { return !isPlaying(); }
    int particleCount() const { return int(particles_.size()); }
    // Seconds into the current cycle.
    float time() const { return time_; }
    const std::vector<Particle>& particles() const { return particles_; }

    Vec3 WorldPosition(const Particle& p) const;
    Color ColorOf(const Particle& p) const { return Color::Lerp(startColor, endColor, p.Progress()); }
    float SizeOf(const Particle& p) const { return p.size * (1 + (endSize - 1) * p.Progress()); }

    void Reflect(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnCopied(const Component& source) override;

    // Renderer bookkeeping: slot in the renderer's list of live systems.
    size_t renderSlot = SIZE_MAX;

private:
    // Emits and fires bursts over [from, to) seconds of the current cycle.
    void EmitOver(float from, float to);
    float Uniform(float a, float b);
    Vec3 UnitVector();
    void SpawnOne();
    template <typename Fn>
    void ForSelfAndChildren(bool withChildren, Fn&& fn);

    std::vector<Particle> particles_;
    bool emitting_ = false;
    float time_ = 0;
    float rateCarry_ = 0;  // fraction of a particle owed by the rate
    uint64_t rng_ = 0;
};

}  // namespace engine
