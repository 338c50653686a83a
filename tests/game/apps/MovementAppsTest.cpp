// The movement apps, each on its main effect: forces, speeds, timings, sounds and what they
// reshape on the course.
#include "AppsWorld.hpp"
#include "engine/time/Random.hpp"
#include "game/apps/BtGPS.hpp"
#include "game/apps/BtJump.hpp"
#include "game/apps/BtLandscape.hpp"
#include "game/apps/BtPlane.hpp"
#include "game/apps/BtShape.hpp"
#include "game/apps/BtSpeed.hpp"
#include "game/apps/BtWifi.hpp"

namespace apps_test {
namespace {

using MovementAppsTest = AppsWorld;

// Each test spawns one app, lets a frame pass so that it is listening, presses its button and
// compares the runner, camera or map with numbers at set times. A frame lasts 0.02 s and carries
// one physics step, so waits are placed just before and just after the moment an effect is due.
// Gravity is switched off where a velocity is measured, leaving the app's own push as the only
// cause. Sounds are read from a recorder created before the tap.
TEST_F(MovementAppsTest, JumpGivesSixMetresASecondUpInOneStep) {
    TraceRecorder trace;
    auto* app = SpawnApp<Orvane::BtJump>();
    body->useGravity = false;  // the force alone
    // Every axis starts off zero so that leftovers would show: adding the jump to this velocity
    // would give (2, 3, 1) instead of (0, 6, 0).
    body->setVelocity({2, -3, 1});
    Frames(1);
    app->bAction->Press();
    // The push takes effect in a physics step, so the count proves that exactly one ran before the
    // velocity is read.
    int64_t steps = Time::fixedStepCount;
    Frames(1);
    ASSERT_EQ(Time::fixedStepCount, steps + 1);
    EXPECT_NEAR(body->velocity().y, 6.0f, 0.01f);
    EXPECT_NEAR(body->velocity().x, 0.0f, 1e-4f);  // the old velocity was dropped
    EXPECT_NEAR(body->velocity().z, 0.0f, 1e-4f);
    EXPECT_EQ(trace.Sounds(), std::vector<std::string>{"Jump"});
}

class SpeedTest : public AppsWorld {
protected:
    void SetUp() override {
        AppsWorld::SetUp();
        body->useGravity = false;  // no course lies under it: falling, it would leave the world and lose
        Play();
        app = SpawnApp<Orvane::BtSpeed>();
        Frames(1);
        base = character->speedBase;
    }
    Orvane::BtSpeed* app = nullptr;
    float base = 0;
};

// The two waits end at 1.46 s and 1.54 s, on either side of the 1.5 s limit, which leaves two
// frames of slack each way.
TEST_F(SpeedTest, BoostsThreefoldForOneAndAHalfSeconds) {
    TraceRecorder trace;
    app->bAction->Press();
    EXPECT_FLOAT_EQ(character->runSpeed, base * 3);
    EXPECT_TRUE(fxSpeed->activeSelf());
    EXPECT_EQ(trace.Sounds(), std::vector<std::string>{"Wind"});
    Seconds(1.46);
    EXPECT_FLOAT_EQ(character->runSpeed, base * 3);
    Seconds(0.08);
    EXPECT_FLOAT_EQ(character->runSpeed, base);
    EXPECT_FALSE(fxSpeed->activeSelf());
}

TEST_F(SpeedTest, ATapDuringTheBoostExtendsIt) {
    app->bAction->Press();
    Seconds(1.0);
    app->bAction->Press();
    Seconds(1.46);  // 2.46 s after the first tap
    EXPECT_FLOAT_EQ(character->runSpeed, base * 3);
    EXPECT_TRUE(fxSpeed->activeSelf());
    Seconds(0.08);
    EXPECT_FLOAT_EQ(character->runSpeed, base);
    EXPECT_FALSE(fxSpeed->activeSelf());
}

// The boost must not slow a runner already above three times the base, so four times stays four.
// The reset does not restore that earlier speed: it goes to the base.
TEST_F(SpeedTest, AFasterRunnerKeepsItsSpeedUntilTheReset) {
    character->runSpeed = base * 4;
    app->bAction->Press();
    EXPECT_FLOAT_EQ(character->runSpeed, base * 4);
    Seconds(1.6);
    EXPECT_FLOAT_EQ(character->runSpeed, base);
}

// The reset is still due at 1.5 s although the run is lost by then. It must leave the speed at 0,
// or the beaten runner would set off again.
TEST_F(SpeedTest, AResetAfterTheRunHasEndedChangesNothing) {
    app->bAction->Press();
    game->Lose();  // the loss stops the runner
    Seconds(1.6);
    EXPECT_FLOAT_EQ(character->runSpeed, 0);
    EXPECT_FALSE(fxSpeed->activeSelf());  // the speed lines still go off
}

// Follows one tap along its timeline: the runner halts and gets 9 up in the first step, the speed
// lines are on by about 0.3 s, the body is tipped by about 0.7 s, the forward push of 15 comes
// just after, and all is back to normal before 1.6 s. The checks depend on this order, as each
// wait adds to the ones before.
TEST_F(MovementAppsTest, PlaneTipsRisesShootsForwardAndRightsItself) {
    TraceRecorder trace;
    Play();
    auto* app = SpawnApp<Orvane::BtPlane>();
    body->useGravity = false;  // heights and speeds from the app's forces alone
    Frames(1);
    float base = character->speedBase;
    app->bAction->Press();
    EXPECT_EQ(character->runSpeed, 0);
    Frames(1);
    EXPECT_NEAR(body->velocity().y, 9.0f, 0.01f);
    Seconds(0.3);
    EXPECT_TRUE(fxSpeed->activeSelf());
    Seconds(0.41);  // 0.72 s: tipped over
    EXPECT_NEAR(character->transform()->eulerAngles().x, 90, 2);
    Seconds(0.06);  // 0.78 s: the thrust
    EXPECT_NEAR(body->velocity().z, 15.0f, 0.05f);
    Seconds(0.8);  // 1.58 s: upright again, normal speed, no speed lines
    // Compares the whole rotation, so a remaining turn or roll fails as well as a remaining tilt.
    EXPECT_NEAR(engine::Quat::Angle(character->transform()->rotation(), engine::Quat::Identity()), 0, 1);
    EXPECT_FLOAT_EQ(character->runSpeed, base);
    EXPECT_FALSE(fxSpeed->activeSelf());
    EXPECT_EQ(trace.Sounds(), (std::vector<std::string>{"Woosh2", "Plane"}));
}

TEST_F(MovementAppsTest, GpsRaisesTheSideRoadsWithTheirTriggersOffDuringTheRise) {
    TraceRecorder trace;
    auto* map = CreateMap(2);
    Frames(1);  // the map's first frame lowers and hides its side roads
    ASSERT_EQ(map->sideroads.size(), 2u);
    engine::GameObject* road = map->sideroads[1].get();
    EXPECT_FALSE(road->activeSelf());
    EXPECT_FLOAT_EQ(road->transform()->position().y, -2);
    // Two colliders of the same side road: the one on "Road" has to go off during the rise, while
    // the one on "Slot" serves as the control that must stay on.
    auto* trigger = road->transform()->Find("Road")->gameObject()->GetComponent<engine::BoxCollider>();
    auto* slot = road->transform()->Find("Slot")->gameObject()->GetComponent<engine::BoxCollider>();

    auto* app = SpawnApp<Orvane::BtGPS>();
    Frames(1);
    app->bAction->Press();
    EXPECT_TRUE(road->activeSelf());
    EXPECT_FALSE(trigger->enabled());
    EXPECT_TRUE(slot->enabled());  // only side roads' triggers are switched
    // The rise takes about a second from -2 to -0.5. At 0.9 s it is still under way with the
    // trigger off; at 1.1 s both have finished.
    Seconds(0.9);
    EXPECT_FALSE(trigger->enabled());
    EXPECT_LT(road->transform()->position().y, -0.5f);
    Seconds(0.2);
    EXPECT_TRUE(trigger->enabled());
    EXPECT_FLOAT_EQ(road->transform()->position().y, -0.5f);
    EXPECT_FLOAT_EQ(road->transform()->position().x, 4);  // only the height changes
    EXPECT_FLOAT_EQ(road->transform()->position().z, 30);
    EXPECT_EQ(trace.Sounds(), std::vector<std::string>{"GPS"});

    Seconds(0.5);
    app->bAction->Press();  // again: in place already, but off for one more second
    EXPECT_FALSE(trigger->enabled());
    Seconds(1.1);
    EXPECT_TRUE(trigger->enabled());
}

// With no side roads there is nothing to raise or switch. The wait of 1.2 s runs past the
// one-second rise, so the end of the effect is also met with an empty list.
TEST_F(MovementAppsTest, GpsOnAMapWithoutSideRoadsOnlyPlaysItsSound) {
    TraceRecorder trace;
    CreateMap(0);
    auto* app = SpawnApp<Orvane::BtGPS>();
    Frames(1);
    app->bAction->Press();
    Seconds(1.2);
    EXPECT_EQ(trace.Sounds(), std::vector<std::string>{"GPS"});
}

TEST_F(MovementAppsTest, WifiRidesThreeWavesRisingInPitch) {
    TraceRecorder trace;
    auto* map = CreateMap();
    auto* app = SpawnApp<Orvane::BtWifi>();
    app->fxWave = engine::AssetRef<engine::Template>("Effects/WifiWave");
    body->useGravity = false;
    Frames(1);
    // Each wave jump drops the velocity it meets and pushes up and forward.
    body->setVelocity({0, -1, 0});
    app->bAction->Press();
    EXPECT_TRUE(body->useGravity);  // the waves ride under gravity
    // The tap has just turned gravity on, so this must come after it. At 9.81, a single step would
    // take about 0.2 off the upward speed, far more than the 0.01 allowed.
    body->useGravity = false;       // here: the pushes alone
    int frame = 0;  // frames since the tap, one physics step each
    // Takes a frame number counted from the tap, not a duration, and runs the difference. Calls
    // must therefore go forward in time.
    auto until = [&](int f) {
        Frames(f - frame);
        frame = f;
    };
    until(1);
    EXPECT_NEAR(body->velocity().y, 5.0f, 0.01f);
    EXPECT_NEAR(body->velocity().z, 2.0f, 0.01f);
    // At 0.02 s a frame, 0.75 s is 37.5 frames, hence 38, and 1.5 s is 75. For the first, the
    // velocity is set at frame 34, must be untouched at 36 and must show the jump by 41.
    for (int jumpFrame : {38, 75}) {  // 0.75 s and 1.5 s
        until(jumpFrame - 4);
        // Wipes out the previous push, which would otherwise still read (0, 5, 2) and let a
        // missing jump pass. The downward 1 also shows that the old velocity is dropped: if kept,
        // the result would be 4.
        body->setVelocity({0, -1, 0});
        until(jumpFrame - 2);
        EXPECT_NEAR(body->velocity().y, -1.0f, 0.01f) << "too early for the jump at frame " << jumpFrame;
        until(jumpFrame + 3);
        EXPECT_NEAR(body->velocity().y, 5.0f, 0.01f) << "jump at frame " << jumpFrame;
        EXPECT_NEAR(body->velocity().z, 2.0f, 0.01f) << "jump at frame " << jumpFrame;
    }
    auto sounds = trace.Events("sound");
    ASSERT_EQ(sounds.size(), 3u);
    EXPECT_FLOAT_EQ(sounds[0]["pitch"].get<float>(), 1.0f);
    EXPECT_FLOAT_EQ(sounds[1]["pitch"].get<float>(), 1.2f);
    EXPECT_FLOAT_EQ(sounds[2]["pitch"].get<float>(), 1.4f);
    int waves = 0;
    for (engine::Transform* t : map->transform()->children()) waves += t->gameObject()->name == "WifiWave";
    EXPECT_EQ(waves, 3);  // every wave belongs to the map
}

// A tap adds 0.65 to the ground's width scale, 1 to 1.65 to 2.3, and moves each side of the camera
// box out by half of that, 0.325. The second tap shows that the steps add up: the right side ends
// 0.65 from where it began.
TEST_F(MovementAppsTest, LandscapeWidensTheGroundAndTheCameraBoxOnEveryTap) {
    TraceRecorder trace;
    auto* map = CreateMap();
    auto* app = SpawnApp<Orvane::BtLandscape>();
    Frames(1);
    Vec3 lo = follow->minP, hi = follow->maxP;
    app->bAction->Press();
    Seconds(1.1);
    EXPECT_NEAR(follow->minP.x, lo.x - 0.325f, 0.03f);
    EXPECT_NEAR(follow->maxP.x, hi.x + 0.325f, 0.03f);
    EXPECT_EQ(follow->minP.y, lo.y);
    EXPECT_NEAR(map->ground->localScale().x, 1.65f, 1e-4f);
    EXPECT_FLOAT_EQ(map->ground->localScale().y, 1);
    auto sounds = trace.Events("sound");
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0]["name"], "Landscape");
    EXPECT_FLOAT_EQ(sounds[0]["volume"].get<float>(), 0.5f);
    EXPECT_FLOAT_EQ(sounds[0]["pitch"].get<float>(), 0.7f);

    app->bAction->Press();
    Seconds(1.1);
    EXPECT_NEAR(map->ground->localScale().x, 2.3f, 1e-4f);
    EXPECT_NEAR(follow->maxP.x, hi.x + 0.65f, 0.06f);
    cam->ResetCam();  // the designer's box comes back; the ground keeps its width
    EXPECT_EQ(follow->maxP, hi);
}

TEST_F(MovementAppsTest, ShapeDrawsEachAxisOnItsOwnInItsRange) {
    TraceRecorder trace;
    auto* app = SpawnApp<Orvane::BtShape>();
    Frames(1);
    engine::Transform* shape = character->transform()->GetChild(0);
    engine::Random::Seed(99);
    // Works out the expected scale by making the app's three draws in advance. The declarators are
    // evaluated from left to right, so the order x, y, z is fixed; swapping them would break the
    // comparison.
    const float x = engine::Random::Range(0.25f, 1.5f), y = engine::Random::Range(0.25f, 1.5f),
                z = engine::Random::Range(0.25f, 1.5f);
    // Puts the generator back to the same start for the app. Nothing may draw a number between
    // here and the tap, or the app would get different values.
    engine::Random::Seed(99);
    app->bAction->Press();
    Seconds(1.05);
    EXPECT_NEAR(shape->localScale().x, x, 1e-4f);
    EXPECT_NEAR(shape->localScale().y, y, 1e-4f);
    EXPECT_NEAR(shape->localScale().z, z, 1e-4f);
    EXPECT_EQ(trace.Sounds(), std::vector<std::string>{"Shape"});

    // Eight more taps give 24 further draws, checked against the range alone. The wait after each
    // tap lets the change of shape finish, so that final scales are measured and not ones on the
    // way.
    for (int tap = 0; tap < 8; ++tap) {
        Seconds(0.6);
        app->bAction->Press();
        Seconds(1.05);
        Vec3 s = shape->localScale();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(s[i], 0.25f);
            EXPECT_LE(s[i], 1.5f);
        }
    }
    CreateMap();  // the reset gives the body back its own shape
    EXPECT_EQ(shape->localScale(), Vec3::One());
}

}  // namespace
}  // namespace apps_test
