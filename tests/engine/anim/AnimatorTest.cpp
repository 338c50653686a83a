/*
 * Checks the animator against poses worked out by hand from sine waves. A shared fixture builds a
 * small figure with three states, and each test sets parameters, advances time by whole scene
 * frames or by direct Update calls, and then reads the state, its clock and the local transforms.
 * Expected poses are the rest pose plus the clip's offset. Tests that change clips, states or
 * transitions call Bind again before they go on.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Animator.hpp"
#include "engine/anim/AnimatorSystem.hpp"
#include "engine/log/Log.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/time/Time.hpp"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr float kTau = 2 * kPi;

// Builds one channel. The amount goes to `angle`, in degrees, for a Swing and to `amplitude` for
// the other kinds; frequency is in cycles per second and phase in degrees.
AnimChannel Channel(const char* path, AnimChannelKind kind, Vec3 axis, float amount, float frequency,
                    float phase = 0) {
    AnimChannel c;
    c.path = path;
    c.kind = kind;
    c.axis = axis;
    (kind == AnimChannelKind::Swing ? c.angle : c.amplitude) = amount;
    c.frequency = frequency;
    c.phase = phase;
    return c;
}

// Sets just the two ends; callers add the trigger, bool, exit time or duration that the transition
// needs.
AnimTransition Transition(const char* from, const char* to) {
    AnimTransition t;
    t.from = from;
    t.to = to;
    return t;
}

// Angle in degrees of a rotation about `axis` (signed).
float AngleAbout(const Quat& q, const Vec3& axis) {
    Vec3 v{q.x, q.y, q.z};
    // For a unit quaternion the vector part along the axis is sin(angle / 2) and w is cos(angle /
    // 2), so atan2 gives half the angle with its sign. `axis` must have length one.
    return 2 * std::atan2(Vec3::Dot(v, axis), q.w) * kRad2Deg;
}

// A little running figure with a hammer: Idle, Run (bool "Run") and a one-shot Action (trigger
// "Action") that returns to Idle when it has played.
class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Time is static and would otherwise carry over from the test before.
        Time::Reset();
        root = scene.CreateGameObject("Runner");
        body = scene.CreateGameObject("Body", root->transform())->transform();
        legL = scene.CreateGameObject("LegL", body)->transform();
        legR = scene.CreateGameObject("LegR", body)->transform();
        hammer = scene.CreateGameObject("Hammer", root->transform())->transform();
        // These rest values sit under the expected poses: 0.5 in the body's height and 10 degrees
        // in the hammer's angle, with the clip's motion on top.
        body->setLocalPosition({0, 0.5f, 0});
        hammer->setLocalRotation(Quat::Euler(0, 0, 10));

        animator = root->AddComponent<Animator>();
        AnimClip run{"Run", 0.5f, {}};
        // Over the clip's 0.5 s the bob makes two whole cycles and the legs one, so the pose meets
        // itself when the clip loops. The 180 degree phase puts the right leg opposite the left.
        run.channels = {Channel("Body", AnimChannelKind::Bob, {0, 1, 0}, 0.1f, 4),
                        Channel("Body/LegL", AnimChannelKind::Swing, {1, 0, 0}, 30, 2),
                        Channel("Body/LegR", AnimChannelKind::Swing, {1, 0, 0}, 30, 2, 180)};
        // Half a cycle fits into the clip: the hammer rises to 90 degrees at 0.25 s and is back at
        // its rest angle at 0.5 s.
        AnimClip action{"Action", 0.5f, {Channel("Hammer", AnimChannelKind::Swing, {0, 0, 1}, 90, 1)}};
        animator->clips = {run, action};
        animator->states = {{"Idle", "", true, 1}, {"Run", "Run", true, 1}, {"Action", "Action", false, 1}};
        AnimTransition toAction = Transition("Any", "Action");
        toAction.trigger = "Action";
        AnimTransition back = Transition("Action", "Idle");
        back.exitTime = 1;
        AnimTransition toRun = Transition("Any", "Run");
        toRun.boolName = "Run";
        AnimTransition toIdle = Transition("Run", "Idle");
        toIdle.boolName = "Run";
        toIdle.boolValue = false;
        // Tests rely on these positions: the cross-fade test changes transitions[3], which is Run
        // to Idle, and others index clips[0] and its channels.
        animator->transitions = {toAction, back, toRun, toIdle};
        animator->defaultState = "Idle";
        animator->Bind();
    }
    // The frame that enters a state leaves its clock at zero, so n frames after a parameter is set
    // the state has run for n - 1 frames.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Tick(kFrame);
    }

    Scene scene;
    GameObject* root = nullptr;
    Transform *body = nullptr, *legL = nullptr, *legR = nullptr, *hammer = nullptr;
    Animator* animator = nullptr;
};

}  // namespace

TEST_F(AnimatorTest, RunStateBobsTheBodyAndSwingsTheLegsInOpposition) {
    Frames(1);
    EXPECT_TRUE(animator->IsInState("Idle"));
    animator->SetBool("Run", true);
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        ASSERT_TRUE(animator->IsInState("Run"));
        float t = float(animator->stateTime());
        // stateTime runs on past the clip's length, and the wave needs no wrapping because the
        // clip holds whole cycles. Forty frames reach 0.65 s, so the loop point at 0.5 s is
        // crossed.
        float wave = std::sin(kTau * 2 * t);
        EXPECT_NEAR(body->localPosition().y, 0.5f + 0.1f * std::sin(kTau * 4 * t), 1e-4f);
        EXPECT_NEAR(AngleAbout(legL->localRotation(), {1, 0, 0}), 30 * wave, 1e-2f);
        EXPECT_NEAR(AngleAbout(legR->localRotation(), {1, 0, 0}), -30 * wave, 1e-2f);
    }
    // The first of the 40 frames entered the state at time zero, which leaves 39.
    EXPECT_NEAR(animator->stateTime(), 39 * kFrame, 1e-6);  // a bool held true does not restart the state

    animator->SetBool("Run", false);
    Frames(1);
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_EQ(body->localPosition(), Vec3(0, 0.5f, 0));  // rest pose when no clip moves it
    EXPECT_EQ(legL->localRotation(), Quat::Identity());
}

TEST_F(AnimatorTest, TriggerIsUsedOnceAndTheOneShotReturnsAtItsExitTime) {
    Frames(1);
    animator->SetTrigger("Action");
    Frames(1);
    EXPECT_TRUE(animator->IsInState("Action"));
    Frames(15);  // a quarter second in: the hammer is at the top of its swing
    // sin of a quarter turn is 1, so the expected angle is 10 + 90 = 100 degrees.
    EXPECT_NEAR(AngleAbout(hammer->localRotation(), {0, 0, 1}), 10 + 90 * std::sin(kTau * 0.25f), 0.5f);
    Frames(15);  // played to its end: back to Idle and the hammer at rest
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_NEAR(AngleAbout(hammer->localRotation(), {0, 0, 1}), 10, 1e-3f);
    // A trigger still pending would start Action again during this second.
    Frames(60);
    EXPECT_TRUE(animator->IsInState("Idle"));  // the trigger was consumed

    // A trigger set and reset before the animator runs does nothing.
    animator->SetTrigger("Action");
    animator->ResetTrigger("Action");
    Frames(1);
    EXPECT_TRUE(animator->IsInState("Idle"));
}

// Run's transition also starts from "Any", yet a held bool does not restart its state, while a
// fresh trigger does restart Action. The clock had advanced by about nine frames, so exactly zero
// can only come from entering again.
TEST_F(AnimatorTest, ATriggerFromAnyStateRestartsTheStateItIsIn) {
    animator->SetTrigger("Action");
    Frames(10);
    ASSERT_TRUE(animator->IsInState("Action"));
    animator->SetTrigger("Action");
    Frames(1);
    EXPECT_TRUE(animator->IsInState("Action"));
    EXPECT_EQ(animator->stateTime(), 0);
}

TEST_F(AnimatorTest, SpeedScalesTimeAndZeroFreezes) {
    animator->SetBool("Run", true);
    Frames(1);
    animator->speed = 2;
    Frames(30);
    // Thirty frames are 0.5 s, and at double speed the state's clock gains 1.0 s. The entering
    // frame added nothing.
    EXPECT_NEAR(animator->stateTime(), 1.0, 1e-5);
    animator->speed = 0;
    Vec3 held = body->localPosition();
    Frames(30);
    EXPECT_NEAR(animator->stateTime(), 1.0, 1e-5);
    EXPECT_EQ(body->localPosition(), held);
}

TEST_F(AnimatorTest, DisabledAnimatorLeavesThePoseAlone) {
    animator->SetBool("Run", true);
    Frames(10);
    animator->setEnabled(false);
    Vec3 held = body->localPosition();
    Quat leg = legL->localRotation();
    Frames(30);
    EXPECT_EQ(body->localPosition(), held);
    EXPECT_EQ(legL->localRotation(), leg);
    animator->setEnabled(true);
    Frames(1);
    // One enabled frame moves the body again, so the pose was held by the disabling and not by a
    // wave that stood still.
    EXPECT_NE(body->localPosition(), held);
}

TEST_F(AnimatorTest, RebindRestoresTheRestPoseDefaultStateAndParameters) {
    animator->SetBool("Run", true);
    Frames(20);
    // Guards the checks below: if the run had not moved the body, finding it at rest after Rebind
    // would prove nothing.
    ASSERT_NE(body->localPosition(), Vec3(0, 0.5f, 0));
    animator->Rebind();
    EXPECT_EQ(body->localPosition(), Vec3(0, 0.5f, 0));
    EXPECT_EQ(legR->localRotation(), Quat::Identity());
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_FALSE(animator->GetBool("Run"));
    // With Run cleared the update has no transition to take; a bool that survived Rebind would
    // lead back to Run.
    animator->Update(0);
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_EQ(body->localPosition(), Vec3(0, 0.5f, 0));
}

TEST_F(AnimatorTest, ATransitionWithADurationCrossFadesBackToRest) {
    animator->transitions[3].duration = 0.2f;  // Run -> Idle
    animator->Bind();
    animator->SetBool("Run", true);
    Frames(8);
    animator->SetBool("Run", false);
    Frames(1);
    EXPECT_TRUE(animator->IsInTransition());
    // Direct updates from here: the run keeps playing underneath, fading from full to nothing.
    for (float done : {0.05f, 0.1f, 0.15f}) {
        animator->Update(0.05f);
        // Run has seven frames on its clock, one more passes as the fade begins, and then the fade
        // time is added. At the first check that is 8/60 + 0.05 = 0.183 s, with weight 1 - 0.05 /
        // 0.2 = 0.75.
        double runTime = 7 * kFrame + kFrame + done;  // the fading state's clock keeps going
        float weight = 1 - done / 0.2f;
        EXPECT_NEAR(body->localPosition().y, 0.5f + weight * 0.1f * float(std::sin(kTau * 4 * runTime)), 1e-4f)
            << "after " << done;
    }
    // This step brings the fade to its full 0.2 s, so the run's share is gone and the body is
    // exactly at rest.
    animator->Update(0.05f);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_EQ(body->localPosition(), Vec3(0, 0.5f, 0));
}

TEST_F(AnimatorTest, SquashAndSpinChannels) {
    // At two cycles a second the 0.25 s clip holds half a cycle, with its peak at 0.125 s. The
    // axis scales the amplitude per direction: y becomes 1 - 0.2 = 0.8 and x becomes 1 + 0.5 * 0.2
    // = 1.1.
    AnimClip press{"Press", 0.25f, {Channel("Body", AnimChannelKind::Squash, {0.5f, -1, 0.5f}, 0.2f, 2)}};
    // The amount is 0 because a Spin's turning comes from its frequency, here half a turn a
    // second.
    AnimClip spin{"Spin", 1, {Channel("Hammer", AnimChannelKind::Spin, {0, 1, 0}, 0, 0.5f)}};
    animator->clips = {press, spin};
    animator->states = {{"Press", "Press", false, 1}, {"Spin", "Spin", true, 1}};
    animator->transitions = {};
    AnimTransition next = Transition("Press", "Spin");
    next.exitTime = 1;
    animator->transitions = {next};
    animator->defaultState = "Press";
    animator->Bind();

    animator->Update(0);
    animator->Update(0.125f);  // the middle of the press: squashed most
    EXPECT_NEAR(body->localScale().y, 0.8f, 1e-5f);
    EXPECT_NEAR(body->localScale().x, 1.1f, 1e-5f);
    animator->Update(0.125f);
    EXPECT_TRUE(animator->IsInState("Spin"));
    EXPECT_TRUE(body->localScale() == Vec3(1, 1, 1));
    animator->Update(0.5f);  // a quarter turn at half a turn a second
    // The spin is multiplied on the right of the rest rotation, so it turns about the hammer's own
    // tilted axis.
    Quat expected = Quat::Euler(0, 0, 10) * Quat::AngleAxis(90, {0, 1, 0});
    EXPECT_LT(Quat::Angle(hammer->localRotation(), expected), 0.01f);
}

TEST_F(AnimatorTest, ACopyAnimatesItsOwnChildren) {
    root->SetActive(false);  // the original stays still
    GameObject* copy = scene.Instantiate(*root);
    copy->SetActive(true);
    auto* copied = copy->GetComponent<Animator>();
    ASSERT_NE(copied, nullptr);
    ASSERT_EQ(copied->clips.size(), 2u);
    EXPECT_EQ(copied->clips[0].channels[2].phase, 180);
    copied->SetBool("Run", true);
    Frames(10);
    EXPECT_TRUE(copied->IsInState("Run"));
    EXPECT_NE(copy->transform()->Find("Body")->localPosition(), Vec3(0, 0.5f, 0));
    // The original body would have moved if the copy's channels still pointed at the original's
    // children.
    EXPECT_EQ(body->localPosition(), Vec3(0, 0.5f, 0));
}

TEST_F(AnimatorTest, UnknownNamesAreReportedOnceAndIgnored) {
    Log::SetStderrEnabled(false);
    // The warning counter is shared by the whole process, so the test compares with its value at
    // the start.
    int before = Log::Count(LogLevel::Warning);
    for (int i = 0; i < 5; ++i) animator->SetBool("Jump", true);
    EXPECT_EQ(Log::Count(LogLevel::Warning), before + 1);
    EXPECT_FALSE(animator->GetBool("Jump"));
    // Channel 0 of the run is the body's bob; the figure has no "Tail", so binding adds one
    // warning and drops that channel alone.
    animator->clips[0].channels[0].path = "Body/Tail";
    animator->Bind();
    EXPECT_EQ(Log::Count(LogLevel::Warning), before + 2);
    Log::SetStderrEnabled(true);
    animator->SetBool("Run", true);
    Frames(5);
    EXPECT_TRUE(animator->IsInState("Run"));  // the other channels still play
    EXPECT_NE(legL->localRotation(), Quat::Identity());
}

TEST(AnimatorRegistry, AnimatorIsRegisteredByName) {
    RegisterAnimComponents();
    auto c = ComponentRegistry::Create("Animator");
    // dynamic_cast of a null pointer is null, so this also fails when the name is not registered.
    EXPECT_NE(dynamic_cast<Animator*>(c.get()), nullptr);
}
