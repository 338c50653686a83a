// Bodies: resting and sleeping, force modes, explosions, driven motion, compound shapes, frozen
// rotation, repeatability.
#include <cmath>

#include "PhysicsFixture.hpp"

namespace physics_test {
namespace {

// Must match the time that Steps passes to each tick.
constexpr float kDt = 0.02f;

struct RestCase {
    const char* name;
    Vec3 start;
    Vec3 velocity;
};

class RestTest : public PhysicsTest, public ::testing::WithParamInterface<RestCase> {};

// The time to fall asleep is measured from the start of the last unbroken still stretch, not from
// the drop. The loop allows 400 steps, or 8 seconds, and ends as soon as the body sleeps.
TEST_P(RestTest, BodyComesToRestOnTheGroundAndSleepsSoonAfterStopping) {
    Ground();
    Rigidbody* box = DynamicBox("Box", GetParam().start);
    box->setVelocity(GetParam().velocity);

    int stoppedAt = -1, asleepAt = -1;
    for (int step = 0; step < 400 && asleepAt < 0; ++step) {
        Steps(1);
        bool still = box->velocity().Length() < 0.02f && box->angularVelocity().Length() < 0.02f;
        // Any motion cancels the earlier stop. If the box is still at step 60, moves at 61 and is
        // still again from 62, stoppedAt ends as 62, so a brief pause does not count as coming to
        // rest.
        if (!still) stoppedAt = -1;
        else if (stoppedAt < 0) stoppedAt = step;
        if (box->IsSleeping()) asleepAt = step;
    }
    ASSERT_GE(asleepAt, 0) << "never fell asleep";
    ASSERT_GE(stoppedAt, 0);
    // Half a second is 25 steps.
    EXPECT_LE((asleepAt - stoppedAt) * kDt, 0.5f);
    EXPECT_NEAR(box->position().y, 0.5f, 0.02f);
    // The transform shows where the body is.
    EXPECT_NEAR(box->transform()->position().y, box->position().y, 1e-5f);
    EXPECT_NEAR(box->transform()->position().x, box->position().x, 1e-5f);

    box->WakeUp();
    EXPECT_FALSE(box->IsSleeping());
}

// The second box starts with its underside on the ground, so friction alone has to stop it.
INSTANTIATE_TEST_SUITE_P(Cases, RestTest,
                         ::testing::Values(RestCase{"Dropped", {0, 3, 0}, {}},
                                           RestCase{"SlidingToAStop", {0, 0.5f, 0}, {3, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ForceCase {
    ForceMode mode;
    float expectedDeltaV;  // for a force of 10 on a body of mass 2
};

class ForceModeTest : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModeTest, GivesTheVelocityChangeOfItsModeForMassTwo) {
    // High up and without gravity, so nothing but the push can change the velocity.
    Rigidbody* body = DynamicSphere("Body", {0, 10, 0}, 0.5f, 2);
    body->useGravity = false;
    Steps(1);
    body->AddForce({10, 0, 0}, GetParam().mode);
    Steps(1);
    EXPECT_NEAR(body->velocity().x, GetParam().expectedDeltaV, 1e-4f);
    EXPECT_NEAR(body->velocity().y, 0, 1e-6f);
    // A force lasts one step only.
    Steps(1);
    // The same value as a step earlier: the push was not applied again, and nothing has slowed the
    // body.
    EXPECT_NEAR(body->velocity().x, GetParam().expectedDeltaV, 1e-4f);
}

// In numbers 0.1, 0.2, 5 and 10: the first two modes are spread over the step's 0.02 s, and only
// Force and Impulse are divided by the mass.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ForceCase{ForceMode::Force, 10.0f / 2 * kDt},
                                           ForceCase{ForceMode::Acceleration, 10.0f * kDt},
                                           ForceCase{ForceMode::Impulse, 10.0f / 2},
                                           ForceCase{ForceMode::VelocityChange, 10.0f}));

// All three spheres have mass 1, so an impulse equals the velocity it gives. The outer one has its
// nearest surface 5.5 from the centre, beyond the radius of 5, and must not move at all.
TEST_F(PhysicsTest, ExplosionPushesAwayWithFallOffAndNothingBeyondItsRadius) {
    const Vec3 centre{0, 10, 0};
    Rigidbody* near = DynamicSphere("Near", centre + Vec3{1.5f, 0, 0});
    Rigidbody* far = DynamicSphere("Far", centre + Vec3{0, 0, -3.5f});
    Rigidbody* outside = DynamicSphere("Outside", centre + Vec3{0, 0, 6});
    for (Rigidbody* rb : {near, far, outside}) rb->useGravity = false;
    Steps(1);
    // The velocities are read with no step in between, so an impulse has to show at once.
    for (Rigidbody* rb : {near, far, outside}) rb->AddExplosionForce(100, centre, 5, 0, ForceMode::Impulse);

    // The fall-off is measured to the body's surface (radius 0.5): 1 - 1/5 and 1 - 3/5.
    EXPECT_NEAR(near->velocity().x, 100 * 0.8f, 1e-3f);
    EXPECT_NEAR(far->velocity().z, -100 * 0.4f, 1e-3f);
    EXPECT_NEAR(near->velocity().y, 0, 1e-4f);
    EXPECT_EQ(outside->velocity(), Vec3{});
}

// The game's runner: mass 1, a capsule of radius 0.2 and height 1, driven forward by
// MovePosition at 31.25 units a second over a static ground box; jumps are a force of 300 for
// one step (or the same push as an impulse of 6).
struct JumpCase {
    const char* name;
    ForceMode mode;
    Vec3 push;
};

class RunnerTest : public PhysicsTest, public ::testing::WithParamInterface<JumpCase> {};

// The run is driven by position and the jump by force, and neither may cancel the other:
// MovePosition must leave the vertical velocity alone, and the jump must not slow the run.
TEST_P(RunnerTest, MovePositionAdvancesAtRunSpeedWhileAJumpStillLifts) {
    const float speed = 31.25f;
    GameObject* ground = Ground(0, {10, 1, 400});
    // Shifts the strip to z -10 to 390. The runner covers 0.625 a step, about 69 units over the
    // test's 111 steps, so it never reaches the end.
    ground->transform()->setPosition({0, -0.5f, 190});
    GameObject* runner = Make("Runner", {0, 0, 0});
    auto* rb = runner->AddComponent<Rigidbody>();
    rb->freezeRotation = true;
    auto* capsule = runner->AddComponent<CapsuleCollider>();
    capsule->setRadius(0.2f);
    capsule->setHeight(1);
    // Half the height, which puts the capsule's bottom at the object's origin: standing on the
    // ground means y 0.
    capsule->setCenter({0, 0.5f, 0});
    auto* driver = runner->AddComponent<FixedDriver>();
    int step = 0;
    bool jump = false;
    // Captures the test's locals by reference, so it may run only while this function is active;
    // the ticks below are what call it.
    driver->step = [&] {
        rb->MovePosition(rb->position() + Vec3{0, 0, speed * Time::fixedDeltaTime});
        if (jump) rb->AddForce(GetParam().push, GetParam().mode);
        // Cleared after one use, so the force acts for a single step.
        jump = false;
        ++step;
    };

    Steps(30);  // settles on the ground while running
    EXPECT_NEAR(rb->position().y, 0, 0.02f);
    float z0 = rb->position().z;
    // Distance is later compared with the steps the driver counted, not with the number of ticks
    // asked for.
    int step0 = step;

    jump = true;
    Steps(1);
    // The jump gives 300 * 0.02 / 1 = 6, and one step of gravity takes off about 0.2.
    EXPECT_NEAR(rb->velocity().y, 6 - 9.81f * kDt, 0.05f);
    float peak = 0;
    for (int i = 0; i < 40; ++i) {
        Steps(1);
        peak = std::max(peak, rb->position().y);
    }
    // Rising at 6 against 9.81 gives 36 / 19.62, about 1.83, after some 0.6 s; the 40 steps cover
    // 0.8 s. The whole flight takes about 1.2 s, so the next 40 steps include the landing.
    EXPECT_NEAR(peak, 1.8f, 0.1f);
    Steps(40);
    EXPECT_NEAR(rb->position().y, 0, 0.02f);  // landed again
    // The tolerance grows with the number of steps, a thousandth of a unit for each.
    EXPECT_NEAR(rb->position().z - z0, (step - step0) * speed * kDt, 1e-3f * (step - step0));
    EXPECT_NEAR(runner->transform()->position().z, rb->position().z, 1e-4f);
    // Driven motion must not be left behind as velocity, or the runner would coast on by itself.
    EXPECT_NEAR(rb->velocity().z, 0, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Jumps, RunnerTest,
                         ::testing::Values(JumpCase{"AppForce", ForceMode::Force, {0, 300, 0}},
                                           JumpCase{"Impulse", ForceMode::Impulse, {0, 6, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, CapsuleOnAScaledOffsetChildLandsWithItsBottomOnTheGround) {
    Ground();
    GameObject* body = Make("Body", {0, 4, 0});
    auto* rb = body->AddComponent<Rigidbody>();
    rb->freezeRotation = true;
    // The child sits 1 above the body, and its scaled capsule reaches 1 down from there. The
    // bottom therefore meets the body's origin, and landing means y 0.
    GameObject* shape = Make("Shape", {0.0f, 1.0f, 0.0f}, body->transform());
    shape->transform()->setLocalScale({1, 2, 1});
    auto* capsule = shape->AddComponent<CapsuleCollider>();
    capsule->setRadius(0.2f);
    capsule->setHeight(1);  // 2 once scaled: from the body's origin up to 2 above it

    Steps(150);
    EXPECT_NEAR(rb->position().y, 0, 0.02f);
    EXPECT_NEAR(shape->transform()->position().y, rb->position().y + 1, 1e-4f);
    EXPECT_NEAR(rb->position().x, 0, 1e-3f);
    EXPECT_EQ(capsule->attachedRigidbody(), rb);
}

struct FreezeCase {
    bool freeze;
};

class FreezeRotationTest : public PhysicsTest, public ::testing::WithParamInterface<FreezeCase> {};

// The ball flies level, without gravity, and strikes 0.8 above the post's centre, which both
// pushes and turns it. The same hit is run with and without the freeze, so the free case shows
// that it is strong enough to tip the post.
TEST_P(FreezeRotationTest, AnOffCentreHitTipsOnlyAFreeBody) {
    Ground();
    Rigidbody* post = DynamicBox("Post", {0, 1, 0}, {0.5f, 2, 0.5f});
    post->freezeRotation = GetParam().freeze;
    Rigidbody* ball = DynamicSphere("Ball", {-3, 1.8f, 0}, 0.2f, 3);
    ball->useGravity = false;
    ball->setVelocity({15, 0, 0});
    Steps(100);
    float tilt = Quat::Angle(post->rotation(), Quat::Identity());
    if (GetParam().freeze) {
        EXPECT_LT(tilt, 0.01f);
        EXPECT_LT(Quat::Angle(post->transform()->rotation(), Quat::Identity()), 0.01f);
        // Without this check, a ball that missed would pass the frozen case as well.
        EXPECT_GT(post->position().x, 0.1f);  // pushed, not tipped
    } else {
        EXPECT_GT(tilt, 10.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FreezeRotationTest, ::testing::Values(FreezeCase{true}, FreezeCase{false}));

TEST_F(PhysicsTest, TeleportingTheTransformMovesTheBodyAndKeepsItsVelocity) {
    Rigidbody* body = DynamicSphere("Body", {0, 10, 0});
    body->useGravity = false;
    body->setVelocity({1, 0, 0});
    Steps(1);
    body->transform()->setPosition({5, 20, 5});
    Steps(1);
    // The step after the teleport still carries the body on at its old speed: 5 + 1 * 0.02.
    EXPECT_NEAR(body->position().x, 5 + kDt, 1e-4f);
    EXPECT_NEAR(body->position().y, 20, 1e-4f);
    EXPECT_NEAR(body->velocity().x, 1, 1e-5f);
}

// The pusher moves 0.04 a step, from x -3 to about 1. Its front meets the crate when its centre
// reaches -1, halfway through, and the rest of the way is spent pushing.
TEST_F(PhysicsTest, KinematicBodyFollowsMovePositionIgnoresGravityAndPushesOthers) {
    Ground();
    Rigidbody* pusher = DynamicBox("Pusher", {-3, 0.5f, 0});
    pusher->isKinematic = true;
    Rigidbody* crate = DynamicBox("Crate", {0, 0.5f, 0});
    auto* driver = pusher->gameObject()->AddComponent<FixedDriver>();
    int driven = 0;
    driver->step = [&] {
        pusher->MovePosition(pusher->position() + Vec3{2 * Time::fixedDeltaTime, 0, 0});
        ++driven;
    };
    Steps(100);
    EXPECT_NEAR(pusher->position().x, -3 + driven * 2 * kDt, 1e-3f);
    EXPECT_NEAR(pusher->position().y, 0.5f, 1e-5f);
    EXPECT_NEAR(pusher->transform()->position().x, pusher->position().x, 1e-5f);
    // Touching cubes of side 1 have their centres 1 apart, so 0.9 allows for a slight overlap.
    EXPECT_GT(crate->position().x, pusher->position().x + 0.9f);  // shoved ahead, not passed through
}

TEST_F(PhysicsTest, ChangingASharedMaterialsFrictionActsOnContactsAlreadyTouching) {
    // A 20 degree slope: a friction of 0.6 holds a box, none lets it slide.
    GameObject* slope = Make("Slope", {0, 0, 0});
    slope->transform()->setEulerAngles({0, 0, 20});
    // The slab's upper face is 0.5 from its centre along up, and the box adds another 0.5, so a
    // start at up * 1 just touches. Turning the box by the same angle lays it flat on the slope.
    AddBox(slope, {20, 1, 4});
    auto grip = std::make_shared<PhysicMaterial>();
    Vec3 up = slope->transform()->up();
    Rigidbody* box = DynamicBox("Box", up * 1.0f);
    box->gameObject()->transform()->setEulerAngles({0, 0, 20});
    box->gameObject()->GetComponent<BoxCollider>()->setMaterial(grip);
    // Sixty steps to settle, then twenty more to show that it really holds: tan 20 is about 0.36,
    // below the friction of 0.6.
    Steps(60);
    Vec3 rest = box->position();
    Steps(20);
    ASSERT_LT(Vec3::Distance(box->position(), rest), 0.01f) << "the slope should hold it";

    // The material is changed in place and not assigned again, so the running contact has to
    // notice by itself. Only the box uses grip; Minimum makes its zero win over the slope's own
    // friction.
    grip->dynamicFriction = 0;
    grip->frictionCombine = PhysicMaterialCombine::Minimum;
    Steps(30);
    // Without friction the box gains about 3.36 units a second squared along the slope, or some
    // 0.6 units in these 0.6 s.
    EXPECT_GT(Vec3::Distance(box->position(), rest), 0.5f);
}

// A small scripted world: a pile of boxes and balls, a driven runner and a kick half-way.
std::vector<Vec3> RunScriptedWorld() {
    // Each run starts from a reset clock and a scene of its own, so nothing carries over from the
    // run before.
    Time::Reset();
    Scene scene;
    scene.AddSystem(std::make_unique<PhysicsWorld>());
    GameObject* ground = scene.CreateGameObject("Ground");
    ground->transform()->setPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->setSize({30, 1, 30});
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 12; ++i) {
        GameObject* go = scene.CreateGameObject("B" + std::to_string(i));
        // Three columns, with each body 0.8 higher than the last, from y 1 up to 9.8. The small
        // offsets in z and the differing angles make the bodies tumble against each other, so many
        // contacts have to be repeated exactly.
        go->transform()->setPosition({(i % 3) * 0.7f - 0.7f, 1.0f + i * 0.8f, (i % 2) * 0.3f});
        go->transform()->setEulerAngles({i * 7.0f, i * 13.0f, 0});
        auto* rb = go->AddComponent<Rigidbody>();
        if (i % 2)
            go->AddComponent<BoxCollider>()->setSize({0.6f, 0.6f, 0.6f});
        else
            go->AddComponent<SphereCollider>()->setRadius(0.35f);
        bodies.push_back(rb);
    }
    GameObject* runner = scene.CreateGameObject("Runner");
    runner->transform()->setPosition({4, 0, -10});
    auto* rb = runner->AddComponent<Rigidbody>();
    rb->freezeRotation = true;
    runner->AddComponent<CapsuleCollider>()->setRadius(0.2f);
    auto* driver = runner->AddComponent<FixedDriver>();
    // Captures the pointer by value, since the variable is a local. The path heads for the pile:
    // after 33 steps it would be at x 0.7, z -0.1, next to one of the columns.
    driver->step = [rb] { rb->MovePosition(rb->position() + Vec3{-0.1f, 0, 0.3f}); };
    bodies.push_back(rb);
    for (int frame = 0; frame < 200; ++frame) {
        // Index 3 is odd, so the kick hits a box, two seconds in.
        if (frame == 100) bodies[3]->AddForce({200, 50, 0}, ForceMode::Impulse);
        scene.Tick(0.02);
    }
    std::vector<Vec3> out;
    for (Rigidbody* b : bodies) {
        // Two entries for each body: the position from physics and the angles from the transform,
        // so both sides are compared.
        out.push_back(b->position());
        out.push_back(b->transform()->eulerAngles());
    }
    return out;
}

TEST(PhysicsRepeatability, TwoRunsOfTheSameScriptedWorldGiveIdenticalPositions) {
    std::vector<Vec3> first = RunScriptedWorld();
    std::vector<Vec3> second = RunScriptedWorld();
    ASSERT_EQ(first.size(), second.size());
    // No tolerance on purpose, since the slightest difference grows with every contact. Entry i
    // belongs to body i / 2; even entries are positions and odd ones angles.
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << "entry " << i;
}

}  // namespace
}  // namespace physics_test
