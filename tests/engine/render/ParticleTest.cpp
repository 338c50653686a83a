/*
 * Checks a particle emitter's bursts, rate, lifetimes, cap, play state, motion, shapes and seeding
 * by stepping it by hand. The fixture holds a scene with one emitter whose steady rate is 0, so a
 * test adds just the emission it wants. Tests set fields first, then advance through Steps in
 * fixed frames, or call Emit, and read back counts, states or single particles, so the expected
 * numbers follow from the step count. The last test leaves the fixture and lets scene ticks drive
 * two emitters, which covers waking, playing children and deactivation.
 */
#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/time/Time.hpp"

using namespace engine;

namespace {

// Step counts turn into seconds through this: 30 steps are 0.5 s and 60 are 1 s.
constexpr float kFrame = 1.0f / 60.0f;

class ParticleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock is static and outlives a fixture, so it is put back before the scene is used.
        Time::Reset();
        go = scene.CreateGameObject("Fx");
        ps = go->AddComponent<ParticleSystem>();
        // A quiet emitter that tests configure.
        ps->rateOverTime = 0;
        // Lifetime is a range, and equal ends leave no random spread. At 10 s nothing dies in the
        // tests that keep this value, so their counts show emission alone.
        ps->startLifetime = {10, 10};
        ps->looping = true;
        ps->randomSeed = 7;
    }
    // Calls Simulate directly instead of ticking the scene, so the emitter advances by exactly
    // n/60 s and nothing else runs.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) ps->Simulate(kFrame);
    }
    Scene scene;
    GameObject* go = nullptr;
    ParticleSystem* ps = nullptr;
};

TEST_F(ParticleTest, BurstsFireOncePerCycleAtTheirTime) {
    ps->duration = 0.5f;
    // A burst lists its time, count, number of firings and interval. The second gives 5 at 0.1 s
    // and again at 0.2 and 0.3, so a full cycle emits 25 + 3 * 5 = 40.
    ps->bursts = {{0, 25, 1, 0}, {0.1f, 5, 3, 0.1f}};
    Steps(1);
    EXPECT_EQ(ps->particleCount(), 25) << "the burst at 0 fires on the first step";
    Steps(6);  // to 0.117 s
    EXPECT_EQ(ps->particleCount(), 30);
    Steps(12);  // to 0.317 s: the repeats at 0.2 and 0.3
    EXPECT_EQ(ps->particleCount(), 40);
    Steps(6);  // to 0.417 s: nothing more this cycle
    EXPECT_EQ(ps->particleCount(), 40);
    // Step 31 passes the 0.5 s duration. The 40 earlier particles are still alive, so the new 25
    // make 65.
    Steps(6);  // to 0.517 s: a new cycle fires the burst at 0 again
    EXPECT_EQ(ps->particleCount(), 65);
}

TEST_F(ParticleTest, RateOverTimeEmitsThatManyPerSecond) {
    ps->rateOverTime = 30;
    ps->duration = 1;
    // 120 steps are 2 s, hence two cycles of 1 s at 30 per second. The tolerance of 1 allows for
    // rounding in the summed frame times.
    Steps(120);
    EXPECT_NEAR(ps->particleCount(), 60, 1);
}

TEST_F(ParticleTest, ParticlesLiveTheirLifetimeThenGo) {
    ps->startLifetime = {0.5f, 0.5f};
    ps->bursts = {{0, 10, 1, 0}};
    // The test runs 32 steps, about 0.53 s, so a 5 s cycle cannot wrap and refill the system with
    // a second burst.
    ps->duration = 5;
    // Particles are born in this step, so ages count from here: 28 more steps give 0.467 s and 31
    // give 0.517 s, either side of the 0.5 s lifetime.
    Steps(1);
    Steps(28);  // 0.47 s old
    EXPECT_EQ(ps->particleCount(), 10);
    Steps(3);  // 0.52 s old
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isEmitting()) << "the system plays on, empty, until its cycle ends";
}

TEST_F(ParticleTest, MaxParticlesCapsEmission) {
    ps->maxParticles = 12;
    ps->bursts = {{0, 50, 1, 0}};
    Steps(1);
    EXPECT_EQ(ps->particleCount(), 12);
    // Emit obeys the same cap as bursts: with 12 already alive there is no room, and the call adds
    // none.
    ps->Emit(5);
    EXPECT_EQ(ps->particleCount(), 12);
}

TEST_F(ParticleTest, AOneShotStopsEmittingAfterItsDurationAndStopsWhenEmpty) {
    ps->looping = false;
    ps->duration = 0.5f;
    ps->rateOverTime = 20;
    ps->startLifetime = {0.25f, 0.25f};
    Steps(1);
    EXPECT_TRUE(ps->isPlaying());
    Steps(31);  // past 0.5 s
    EXPECT_FALSE(ps->isEmitting());
    int left = ps->particleCount();
    EXPECT_GT(left, 0);
    EXPECT_TRUE(ps->isPlaying()) << "its last particles still show";
    // At 20 per second and 0.25 s of life about 5 are alive at once; 6 leaves room for one more at
    // a step edge.
    EXPECT_LE(left, 6);
    // 16 steps are 0.267 s, longer than any particle's 0.25 s, so even the last one emitted has
    // died.
    Steps(16);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());
    int emitted = 0;
    // With the rate at 0, particles can come only from the burst at time 0, so a count of 3 shows
    // that the system's clock went back.
    ps->rateOverTime = 0;
    ps->bursts = {{0, 3, 1, 0}};
    ps->Play(false);
    Steps(1);
    emitted = ps->particleCount();
    EXPECT_EQ(emitted, 3) << "Play starts it again from time 0";
}

TEST_F(ParticleTest, StopKeepsLiveParticlesUnlessCleared) {
    ps->bursts = {{0, 8, 1, 0}};
    Steps(1);
    ps->Stop();
    Steps(10);
    EXPECT_EQ(ps->particleCount(), 8);
    EXPECT_FALSE(ps->isEmitting());
    // The particles are about 0.17 s into a 10 s life, so the drop to 0 comes from this call and
    // not from age.
    ps->Stop(true, true);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleTest, PlayingAgainWhilePlayingDoesNotRestart) {
    ps->duration = 1;
    // Half way through the 1 s cycle, so a restart would show as a time near 0.
    Steps(30);
    float t = ps->time();
    ps->Play();
    EXPECT_FLOAT_EQ(ps->time(), t);
}

TEST_F(ParticleTest, GravityAndDragShapeTheMotion) {
    ps->gravityModifier = 1;
    ps->startSpeed = {0, 0};
    ps->bursts = {{0, 1, 1, 0}};
    Steps(1);
    // The first step creates the particle at rest; these 60 give it 1 s of fall, so v = -9.81 and
    // y is about -9.81 / 2. The wide 0.2 tolerance takes in the error of stepwise integration:
    // moving with the updated velocity gives about -4.99 instead of -4.905.
    Steps(60);
    EXPECT_NEAR(ps->particles()[0].velocity.y, -9.81f, 1e-3f);
    EXPECT_NEAR(ps->particles()[0].position.y, -9.81f * 0.5f, 0.2f);
}

TEST_F(ParticleTest, SizeAndColourChangeOverLife) {
    ps->startLifetime = {1, 1};
    ps->startSize = {2, 2};
    ps->endSize = 0;
    ps->startColor = Color(1, 0, 0, 1);
    ps->endColor = Color(0, 0, 1, 0);
    ps->bursts = {{0, 1, 1, 0}};
    Steps(1);
    // 30 steps of a 1 s life are half way, so size 2 to 0 reads 1, and red fading to clear blue
    // reads 0.5 in red, blue and alpha.
    Steps(30);
    const Particle& p = ps->particles()[0];
    EXPECT_NEAR(p.Progress(), 0.5f, 1e-3f);
    EXPECT_NEAR(ps->SizeOf(p), 1, 1e-2f);
    Color c = ps->ColorOf(p);
    EXPECT_NEAR(c.r, 0.5f, 1e-2f);
    EXPECT_NEAR(c.b, 0.5f, 1e-2f);
    EXPECT_NEAR(c.a, 0.5f, 1e-2f);
}

TEST_F(ParticleTest, WorldSpaceParticlesStayBehindAMovingEmitter) {
    ParticleSystem* local = ps;
    auto* world = scene.CreateGameObject("Trail")->AddComponent<ParticleSystem>();
    for (ParticleSystem* s : {local, world}) {
        s->rateOverTime = 0;
        s->startSpeed = {0, 0};
        s->startLifetime = {10, 10};
        // With no radius and no speed a particle sits exactly at its emitter, so the z values
        // below show the emitter's movement alone.
        s->radius = 0;
        s->bursts = {{0, 1, 1, 0}};
        s->Simulate(kFrame);
        s->transform()->setPosition({0, 0, 5});
        s->Simulate(kFrame);
    }
    world->simulationSpace = SimulationSpace::World;  // only read at emission and drawing
    // The particle from the loop was emitted before the space changed. It is dropped, and a new
    // one is emitted at the origin before the emitter moves to z = 5.
    world->Clear();
    world->transform()->setPosition({0, 0, 0});
    world->Emit(1);
    world->transform()->setPosition({0, 0, 5});
    EXPECT_NEAR(local->WorldPosition(local->particles()[0]).z, 5, 1e-4f) << "local particles move with it";
    EXPECT_NEAR(world->WorldPosition(world->particles()[0]).z, 0, 1e-4f) << "world particles stay";
}

TEST_F(ParticleTest, ShapesEmitInsideTheirVolumeAndDirection) {
    ps->startSpeed = {1, 1};
    ps->shape = ParticleShape::Cone;
    ps->angle = 20;
    ps->radius = 0.5f;
    // Room for the 300 particles emitted at a time below.
    ps->maxParticles = 1000;
    ps->Emit(300);
    for (const Particle& p : ps->particles()) {
        // The cone opens around +Y from a flat disc at y = 0. The small extras on the limits
        // absorb float rounding.
        EXPECT_LE(Vec3::Angle(p.velocity, Vec3::Up()), 20.01f);
        EXPECT_NEAR(p.position.y, 0, 1e-6f);
        EXPECT_LE(std::hypot(p.position.x, p.position.z), 0.5f + 1e-5f);
    }
    // Clear removes the particles but not the settings, so the hemisphere is tested with the same
    // 0.5 radius.
    ps->Clear();
    ps->shape = ParticleShape::Hemisphere;
    ps->Emit(300);
    for (const Particle& p : ps->particles()) {
        EXPECT_GE(p.velocity.y, 0);
        EXPECT_LE(p.position.Length(), 0.5f + 1e-5f);
    }
}

TEST_F(ParticleTest, TheSameSeedGivesTheSameEffect) {
    auto* twin = scene.CreateGameObject("Twin")->AddComponent<ParticleSystem>();
    auto* other = scene.CreateGameObject("Other")->AddComponent<ParticleSystem>();
    // 7 is also the seed the fixture gave ps. The shape and speed must match too, which the loop
    // below sees to, as seeds alone do not fix the result.
    twin->randomSeed = 7;
    other->randomSeed = 8;
    for (ParticleSystem* s : {ps, twin, other}) {
        s->shape = ParticleShape::Sphere;
        s->startSpeed = {1, 4};
        s->Emit(20);
    }
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(ps->particles()[i].velocity, twin->particles()[i].velocity);
        EXPECT_EQ(ps->particles()[i].position, twin->particles()[i].position);
    }
    EXPECT_NE(ps->particles()[0].velocity, other->particles()[0].velocity);
}

TEST(ParticleScene, PlaysOnAwakeUnderTheSceneClockAndClearsWhenDeactivated) {
    Time::Reset();
    Scene scene;
    GameObject* root = scene.CreateGameObject("Effect");
    auto* ps = root->AddComponent<ParticleSystem>();
    ps->rateOverTime = 60;
    ps->startLifetime = {5, 5};
    // The child hangs under the root's transform, which is how Play and SetActive on the root
    // reach it.
    GameObject* child = scene.CreateGameObject("Sparks", root->transform());
    child->SetActive(false);  // configured before it wakes, as a template's fields are
    auto* sparks = child->AddComponent<ParticleSystem>();
    sparks->playOnAwake = false;
    sparks->rateOverTime = 0;
    sparks->bursts = {{0, 4, 1, 0}};
    child->SetActive(true);
    for (int i = 0; i < 31; ++i) scene.Tick(1.0 / 60.0);
    // The first frame only creates; updates run from the second, 30 frames of 1/60 s.
    EXPECT_NEAR(ps->particleCount(), 30, 1);
    EXPECT_EQ(sparks->particleCount(), 0) << "not playing on awake";

    // ps is already playing, so this matters for the child: its burst at time 0 fires in the next
    // tick.
    ps->Play();  // plays the children too
    scene.Tick(1.0 / 60.0);
    EXPECT_EQ(sparks->particleCount(), 4);

    // Deactivating the root empties both systems. On return ps starts by itself, while sparks,
    // with playOnAwake off, stays idle although it was playing before.
    root->SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_EQ(sparks->particleCount(), 0);
    root->SetActive(true);
    EXPECT_TRUE(ps->isEmitting()) << "plays again on activation";
    EXPECT_FALSE(sparks->isEmitting());
}

}  // namespace
