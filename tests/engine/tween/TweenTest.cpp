/*
 * Drives tweens frame by frame to chosen times and compares the animated transform, value or
 * callback count with worked-out numbers. A factory call such as Tween::Move starts the tween,
 * chained setters adjust it, and the returned handle pauses, restarts, completes or kills it
 * later. RunTo takes an absolute time, so successive calls in a test continue from one another,
 * while Frames adds frames of 1/60 s unless given another length. The tests share the fixture's
 * scene, its cube and the cube's transform t. Linear easing is chosen in many of them so that
 * progress equals the elapsed fraction.
 */
#include "TweenFixture.hpp"

using namespace engine;
using engine::testing::Near;
using engine::testing::TweenTest;

TEST_F(TweenTest, MoveEasesWithOutQuadByDefaultAndLandsExactlyOnTheEnd) {
    int completed = 0;
    Tween tw = Tween::Move(t, {10, 0, 0}, 1).OnComplete([&] { ++completed; });
    RunTo(0.5);
    EXPECT_NEAR(t->position().x, 7.5f, 1e-3f);  // OutQuad(0.5) = 0.75
    EXPECT_TRUE(tw.IsPlaying());
    RunTo(1.0);
    // The comparison is exact, unlike the one at half time: the last frame must write the end
    // value itself, not an eased value that is merely close to it.
    EXPECT_EQ(t->position(), Vec3(10, 0, 0));
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(tw.IsActive());
    // Time runs on past the end to show that the completion callback does not fire a second time.
    RunTo(1.5);
    EXPECT_EQ(completed, 1);
    tw.Kill();  // stale handle: does nothing
}

TEST_F(TweenTest, DelayWaitsAndTheStartIsTakenWhenItEnds) {
    // The delay uses up the first 0.5 s, so at 1.0 the tween is half done and at 1.5 it ends.
    // Starting from x = 2, half way to 10 is 2 + 8 * 0.5 = 6; a start captured at creation would
    // give 5.
    Tween::Move(t, {10, 0, 0}, 1).SetDelay(0.5f).SetEase(Ease::Linear);
    RunTo(0.25);
    EXPECT_EQ(t->position(), Vec3(0, 0, 0));
    t->setPosition({2, 0, 0});  // moved during the delay: the tween starts from here
    RunTo(1.0);
    EXPECT_TRUE(Near(t->position(), {6, 0, 0}));
    RunTo(1.5);
    EXPECT_EQ(t->position(), Vec3(10, 0, 0));
}

TEST_F(TweenTest, RelativeEndIsAnOffsetFromTheStart) {
    t->setLocalPosition({2, 1, 0});
    // The end becomes (2, 1, 0) + (1, 0, 0) = (3, 1, 0). Read as an absolute end it would be (1,
    // 0, 0), so the untouched y also tells the two readings apart.
    Tween::LocalMove(t, {1, 0, 0}, 0.5f).SetRelative();
    RunTo(0.5);
    EXPECT_EQ(t->localPosition(), Vec3(3, 1, 0));
}

TEST_F(TweenTest, LoopsRestartYoyoAndIncremental) {
    // One row per loop setting. Samples must be in rising time order, because RunTo moves forward
    // from the previous one.
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        std::vector<std::pair<double, float>> samples;  // time, expected x
    };
    // With rounds of 1 s, the whole part of the time is the round and the rest is the progress in
    // it. At 1.25 a restart gives 0.25, a yoyo runs backwards and gives 1 - 0.25 = 0.75, and an
    // incremental loop adds the finished round for 1.25. An odd yoyo count ends at 1 and an even
    // one at 0. Samples past the last round show that the final value is held.
    const Case cases[] = {
        {"restart", 3, LoopType::Restart, {{0.5, 0.5f}, {1.25, 0.25f}, {2.75, 0.75f}, {3.0, 1.0f}, {4.0, 1.0f}}},
        {"yoyo odd", 3, LoopType::Yoyo, {{0.5, 0.5f}, {1.25, 0.75f}, {2.25, 0.25f}, {3.0, 1.0f}}},
        {"yoyo even", 2, LoopType::Yoyo, {{1.5, 0.5f}, {2.0, 0.0f}, {3.0, 0.0f}}},
        {"incremental", 3, LoopType::Incremental, {{1.25, 1.25f}, {2.5, 2.5f}, {3.0, 3.0f}}},
        {"endless yoyo", -1, LoopType::Yoyo, {{10.5, 0.5f}, {11.25, 0.75f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sample times count from zero in each case, so both the clock and the position left by
        // the previous case have to be reset before the new tween is made.
        Time::Reset();
        t->setLocalPosition({});
        Tween tw = Tween::LocalMove(t, {1, 0, 0}, 1).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
        for (auto [time, x] : c.samples) {
            RunTo(time);
            EXPECT_NEAR(t->localPosition().x, x, 1e-4f) << "at " << time;
        }
        // A negative loop count never finishes, so that tween alone is still active after its
        // samples.
        EXPECT_EQ(tw.IsActive(), c.loops < 0);
        // Stops an endless tween from driving t in a following case. For the finite cases the
        // handle is already stale and the call has no effect.
        tw.Kill();
    }
}

TEST_F(TweenTest, TimeScaleZeroHoldsScaledTweensButNotUnscaledOnes) {
    auto* other = scene.CreateGameObject("other")->transform();
    Tween::LocalMove(t, {1, 0, 0}, 1).SetEase(Ease::Linear);
    // Both tweens have the same length and end, so the clock they follow is the one difference
    // between them.
    Tween::LocalMove(other, {1, 0, 0}, 1).SetEase(Ease::Linear).SetUpdate(UpdateType::Unscaled);
    Time::timeScale = 0;
    // 30 frames are 0.5 s of real time: the unscaled tween gets half way while the scaled one
    // gains nothing. After 30 more at normal scale the unscaled one is finished and the scaled one
    // is at half, so the paused time is not caught up later.
    Frames(30);
    EXPECT_EQ(t->localPosition().x, 0);
    EXPECT_NEAR(other->localPosition().x, 0.5f, 1e-4f);
    Time::timeScale = 1;
    Frames(30);
    EXPECT_NEAR(t->localPosition().x, 0.5f, 1e-4f);
    EXPECT_EQ(other->localPosition().x, 1);
}

TEST_F(TweenTest, FixedStepTweensAdvanceOncePerPhysicsStep) {
    // The frame lengths below add up to steps of 0.02 s, so a tween of 0.1 s takes five steps and
    // moves 0.2 in each.
    Tween tw = Tween::LocalMove(t, {1, 0, 0}, 0.1f).SetEase(Ease::Linear).SetUpdate(UpdateType::Fixed);
    Frames(1, 0.01);  // half a step: no physics step yet
    EXPECT_EQ(t->localPosition().x, 0);
    // The second 0.01 s completes the first step, which then advances the tween by a whole step
    // and not by the frame's own length.
    Frames(1, 0.01);
    EXPECT_NEAR(t->localPosition().x, 0.2f, 1e-4f);
    Frames(1, 0.04);  // two steps in one frame
    EXPECT_NEAR(t->localPosition().x, 0.6f, 1e-4f);
    Time::timeScale = 0;
    Frames(10, 0.02);  // no steps while paused
    EXPECT_NEAR(t->localPosition().x, 0.6f, 1e-4f);
    Time::timeScale = 1;
    // Steps four and five finish the tween. Had the ten paused frames left time in the
    // accumulator, it would have ended sooner.
    Frames(2, 0.02);
    EXPECT_EQ(t->localPosition().x, 1);
    EXPECT_FALSE(tw.IsActive());
}

TEST_F(TweenTest, PauseHoldsPlayResumesRestartGoesBackToTheStart) {
    // The delay ends at 0.25, so the value at 0.5 is 0.25. The pause from 0.5 to 1.0 adds no
    // progress, and after Play another 0.25 s brings it to 0.5.
    Tween tw = Tween::LocalMove(t, {1, 0, 0}, 1).SetEase(Ease::Linear).SetDelay(0.25f);
    RunTo(0.5);
    EXPECT_NEAR(t->localPosition().x, 0.25f, 1e-4f);
    tw.Pause();
    EXPECT_FALSE(tw.IsPlaying());
    RunTo(1.0);
    EXPECT_NEAR(t->localPosition().x, 0.25f, 1e-4f);
    tw.Play();
    RunTo(1.25);
    EXPECT_NEAR(t->localPosition().x, 0.5f, 1e-4f);
    tw.Restart();  // start value again, and the delay runs again
    // Checked before another frame runs: Restart writes the start value at once and does not leave
    // the old one on show during the delay.
    EXPECT_EQ(t->localPosition().x, 0);
    // The repeated delay lasts from 1.25 to 1.5, so the value is still 0 here and reaches 0.5 at
    // 2.0.
    RunTo(1.5);
    EXPECT_NEAR(t->localPosition().x, 0, 1e-4f);
    RunTo(2.0);
    EXPECT_NEAR(t->localPosition().x, 0.5f, 1e-4f);
}

TEST_F(TweenTest, WithoutAutoKillACompletedTweenStaysAndCanRestart) {
    int completed = 0;
    // With auto-kill off, completion stops the tween but keeps its handle valid, which is what
    // makes the later Restart possible. The completion callback is kept too and fires once per
    // run.
    Tween tw = Tween::LocalMove(t, {1, 0, 0}, 0.5f).SetAutoKill(false).OnComplete([&] { ++completed; });
    RunTo(1.0);
    EXPECT_TRUE(tw.IsActive());
    EXPECT_FALSE(tw.IsPlaying());
    // The restarted run takes 0.5 s from 1.0, so it ends exactly at the next checkpoint.
    tw.Restart();
    RunTo(1.5);
    EXPECT_EQ(t->localPosition().x, 1);
    EXPECT_EQ(completed, 2);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndAndCallsBack) {
    auto* other = scene.CreateGameObject("other")->transform();
    int completed = 0, killed = 0, otherCompleted = 0, otherKilled = 0;
    // Two equal scalings are killed at the same moment in different ways: a with completion, b
    // without. Kill(true) writes the end value and fires both callbacks, while a plain Kill leaves
    // the value where it is and fires just OnKill.
    Tween a = Tween::Scale(t, 3, 1).OnComplete([&] { ++completed; }).OnKill([&] { ++killed; });
    Tween b = Tween::Scale(other, 3, 1).SetEase(Ease::Linear).OnComplete([&] { ++otherCompleted; }).OnKill([&] {
        ++otherKilled;
    });
    RunTo(0.25);
    a.Kill(true);
    b.Kill();
    EXPECT_EQ(t->localScale(), Vec3(3, 3, 3));
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(killed, 1);
    EXPECT_FALSE(a.IsActive());
    // Linear scaling from 1 to 3 is at 1 + 2 * 0.25 = 1.5 when it is killed.
    EXPECT_TRUE(Near(other->localScale(), {1.5f, 1.5f, 1.5f}));
    EXPECT_EQ(otherCompleted, 0);
    EXPECT_EQ(otherKilled, 1);
    RunTo(2.0);
    EXPECT_TRUE(Near(other->localScale(), {1.5f, 1.5f, 1.5f}));
    // The three calls are a's completion, a's kill and b's kill. The sum would reveal a callback
    // that came late or twice.
    EXPECT_EQ(completed + killed + otherCompleted + otherKilled, 3);
}

TEST_F(TweenTest, CompleteEndsAnEndlessLoopAtTheEndOfItsRound) {
    int completed = 0;
    // An endless loop has no final round to jump to, so Complete finishes the current one. The
    // second round of a yoyo runs back towards the start, which is why the result is scale 1 and
    // not 2.
    Tween tw = Tween::Scale(t, 2, 0.5f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completed; });
    RunTo(0.75);  // second round, on the way back
    tw.Complete();
    EXPECT_EQ(t->localScale(), Vec3(1, 1, 1));
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(tw.IsActive());
}

TEST_F(TweenTest, KillingFromInsideCallbacksTakesEffectAtOnce) {
    auto* other = scene.CreateGameObject("other")->transform();
    int updates = 0, completed = 0;
    // The handle is declared before the tween is built so that the callback can capture it by
    // reference. By the time the callback first runs, the assignment below has filled it in.
    Tween self;
    self = Tween::LocalMove(t, {1, 0, 0}, 1)
               .OnUpdate([&] {
                   if (++updates == 3) self.Kill();
               })
               .OnComplete([&] { ++completed; });
    // A finishes first and kills B, which comes later in the same pass.
    Tween b;
    // This tween has no setter and serves as a timer of 0.5 s. It is made before b, so it is
    // updated first in the pass, and in frame 30 its callback kills b before b's own update.
    Tween::Float(0, 1, 0.5f, nullptr).OnComplete([&] { b.Kill(); });
    b = Tween::LocalMove(other, {1, 0, 0}, 1).SetEase(Ease::Linear);
    // b advances in the 29 frames before that, so it stops at 29/60, not at 30/60. The 30 extra
    // frames show that neither killed tween moves or calls back again.
    RunTo(0.5);
    Frames(30);
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(completed, 0);
    EXPECT_NEAR(other->localPosition().x, 29.0f / 60.0f, 1e-4f);  // B's frame at 0.5 s never ran
    EXPECT_FALSE(b.IsActive());
}

TEST_F(TweenTest, ATweenDiesSilentlyWithItsTarget) {
    int updates = 0, completed = 0, killed = 0;
    Tween tw = Tween::Move(t, {10, 0, 0}, 1)
                   .OnUpdate([&] { ++updates; })
                   .OnComplete([&] { ++completed; })
                   .OnKill([&] { ++killed; });
    // A paused tween gets no updates in which it could notice that its target is gone, so it is
    // checked separately.
    Tween paused = Tween::Scale(t, 2, 1);
    paused.Pause();
    RunTo(0.25);
    // The destroyed object lives until the end of the next frame, so one more update is still
    // expected: seen + 1 in the end.
    int seen = updates;
    scene.Destroy(cube);
    Frames(1);  // the object goes at the end of this frame, its tweens with it
    EXPECT_FALSE(tw.IsActive());
    EXPECT_FALSE(paused.IsActive());
    Frames(60);
    EXPECT_EQ(updates, seen + 1);
    EXPECT_EQ(completed, 0);
    // Losing the target differs from Kill: neither OnComplete nor OnKill is called, so code that
    // must clean up cannot rely on OnKill in this case.
    EXPECT_EQ(killed, 0);
    // The count also covers the paused tween; a dead tween left in the manager would show here.
    EXPECT_EQ(manager->ActiveCount(), 0u);
}

TEST_F(TweenTest, AStaleHandleNeverReachesATweenInItsReusedSlot) {
    Tween old = Tween::LocalMove(t, {1, 0, 0}, 0.1f);
    RunTo(0.5);  // completed and recycled
    Tween fresh = Tween::LocalMove(t, {5, 0, 0}, 1);
    // The slot has to be the same for this test to mean anything. Since both handles name it, a
    // handle needs something besides the slot number to tell its own tween from a successor.
    EXPECT_EQ(fresh.id().slot, old.id().slot);
    old.Kill();
    old.Pause();
    EXPECT_TRUE(fresh.IsPlaying());
}

TEST_F(TweenTest, LinkedTweenDiesWithItsOwner) {
    auto* owner = scene.CreateGameObject("owner");
    float value = 0;
    // The getter and setter refer to no scene object, so nothing but the link ties this tween's
    // life to the owner.
    Tween tw = Tween::To<float>([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1).SetLink(owner);
    RunTo(0.25);
    scene.Destroy(owner);
    RunTo(1.0);
    // The owner goes at about a quarter of the way, so the value must have stopped short of the
    // end although time ran to 1.0.
    EXPECT_LT(value, 1);
    EXPECT_FALSE(tw.IsActive());
}

TEST_F(TweenTest, KillTweensOfAGameObjectReachesItsComponentsToo) {
    auto* other = scene.CreateGameObject("other")->transform();
    Color tint = Color::White();
    // The first tween has the transform as its target and the second the game object itself, so
    // the two kill calls below can be told apart by their counts.
    Tween::Move(t, {1, 0, 0}, 1);
    Tween::To<Color>(cube, [&] { return tint; }, [&](const Color& c) { tint = c; }, Color::Black(), 1);
    Tween survivor = Tween::Move(other, {1, 0, 0}, 1);
    EXPECT_TRUE(Tween::IsTweening(cube));
    // Killing by transform counts the move alone; the colour tween belongs to the object and
    // survives until the next call.
    EXPECT_EQ(Tween::KillTweensOf(t), 1);
    EXPECT_EQ(Tween::KillTweensOf(cube, true), 1);
    EXPECT_EQ(tint, Color::Black());  // completed on the way out
    EXPECT_FALSE(Tween::IsTweening(cube));
    EXPECT_TRUE(survivor.IsActive());
}

TEST_F(TweenTest, FloatAndValueDrivers) {
    std::vector<float> seen;
    // Half way from 2 to 4 is 3. The 0.5 s take 30 frames, and exactly 30 values arrive: one per
    // frame, with no extra call on creation or at the end.
    Tween::Float(2, 4, 0.5f, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear);
    Vec2 anchored{10, 20};
    // The getter supplies the start (10, 20), so x is 5 at half time. The setter changes the same
    // variable, so the start has to be read once and kept, or the motion would speed up towards
    // the end.
    Tween::To<Vec2>(cube, [&] { return anchored; }, [&](Vec2 v) { anchored = v; }, Vec2{0, 0}, 0.5f)
        .SetEase(Ease::Linear);
    RunTo(0.25);
    EXPECT_NEAR(seen.back(), 3, 1e-4f);
    EXPECT_NEAR(anchored.x, 5, 1e-4f);
    RunTo(0.5);
    EXPECT_EQ(seen.back(), 4);
    EXPECT_EQ(anchored, Vec2(0, 0));
    EXPECT_EQ(seen.size(), 30u);
}

// ---------------------------------------------------------------------------------- rotations

TEST_F(TweenTest, RotateTakesTheShortestWay) {
    t->setEulerAngles({0, 350, 0});
    // From 350 to 10 is 20 degrees forwards or 340 backwards. The short way passes 0 at half time,
    // while interpolating the raw angles would pass 180.
    Tween::Rotate(t, Vec3{0, 10, 0}, 1).SetEase(Ease::Linear);
    RunTo(0.5);
    EXPECT_LT(Quat::Angle(t->rotation(), Quat::Identity()), 0.05f);  // through 0, not through 180
    RunTo(1.0);
    EXPECT_LT(Quat::Angle(t->rotation(), Quat::Euler(0, 10, 0)), 0.01f);
}

TEST_F(TweenTest, RotateBeyond360MakesFullTurns) {
    // 1080 degrees in 3 s is one turn per second, so the roll is the time's fraction times 360: at
    // 2.75 it is 990 - 720 = 270. Start and end have the same orientation, so the samples in
    // between are what prove that it turns.
    Tween::LocalRotate(t, Vec3{0, 0, 1080}, 3, RotateMode::Beyond360).SetEase(Ease::Linear);
    const std::pair<double, float> samples[] = {{0.25, 90}, {0.5, 180}, {1.0, 0}, {1.5, 180}, {2.75, 270}, {3.0, 0}};
    for (auto [time, roll] : samples) {
        RunTo(time);
        EXPECT_LT(Quat::Angle(t->localRotation(), Quat::Euler(0, 0, roll)), 0.05f) << "at " << time;
    }
}

TEST_F(TweenTest, LocalRotateUnderATurnedParent) {
    auto* parent = scene.CreateGameObject("parent")->transform();
    // The turned parent makes local and world rotation differ. The second check below composes
    // parent first, then local, which a tween writing the world rotation would fail.
    parent->setRotation(Quat::Euler(0, 90, 0));
    t->SetParent(parent, false);
    Tween::LocalRotate(t, Vec3{90, 0, 0}, 0.5f);
    RunTo(0.5);
    EXPECT_LT(Quat::Angle(t->localRotation(), Quat::Euler(90, 0, 0)), 0.01f);
    EXPECT_LT(Quat::Angle(t->rotation(), Quat::Euler(0, 90, 0) * Quat::Euler(90, 0, 0)), 0.01f);
}

// ---------------------------------------------------------------------------------- shapes

TEST_F(TweenTest, PunchSwingsOutAndReturnsToTheStart) {
    // Without vibrato the peak comes at half time and adds the full punch to the start: 1 + 0.2 =
    // 1.2.
    Tween::PunchScale(t, {0.2f, 0.2f, 0.2f}, 1, 0, 1).SetEase(Ease::Linear);
    RunTo(0.5);
    EXPECT_TRUE(Near(t->localScale(), {1.2f, 1.2f, 1.2f}));  // no vibrato: one swing out and back
    RunTo(1.0);
    EXPECT_EQ(t->localScale(), Vec3(1, 1, 1));

    // With vibrato it overshoots below the start, unless elasticity is 0.
    for (float elasticity : {1.0f, 0.0f}) {
        // Sets a known start for each pass. The punch must then return to exactly this point, so
        // no offset may remain.
        t->setLocalPosition({1, 1, 1});
        Tween::PunchPosition(t, {0, 1, 0}, 1, 10, elasticity).SetEase(Ease::Linear);
        // Starts at the resting height, so it stays 1 when the motion never dips below it.
        float lowest = 1;
        for (int i = 0; i < 60; ++i) {
            Frames(1);
            lowest = std::min(lowest, t->localPosition().y);
        }
        EXPECT_EQ(t->localPosition(), Vec3(1, 1, 1)) << "elasticity " << elasticity;
        if (elasticity > 0)
            EXPECT_LT(lowest, 0.5f);
        else
            EXPECT_GE(lowest, 1 - 1e-5f);
    }
}

TEST_F(TweenTest, ShakeStaysWithinItsStrengthFadesOutAndEndsAtTheStart) {
    const Vec3 start{1, 2, 3};
    t->setLocalPosition(start);
    Tween::ShakePosition(t, 1, 0.5f, 10, 90, true).SetEase(Ease::Linear);
    // Largest distances in the first 20 frames and in the last 20. The middle 20 frames are fed in
    // as 0, which leaves the late maximum unchanged, so a slow fade cannot be hidden by them.
    float early = 0, late = 0;
    for (int i = 1; i <= 60; ++i) {
        Frames(1);
        float d = Vec3::Distance(t->localPosition(), start);
        EXPECT_LE(d, 0.5f + 1e-4f);
        (i <= 20 ? early : late) = std::max(i <= 20 ? early : late, i <= 20 || i > 40 ? d : 0.0f);
    }
    EXPECT_GT(early, 0.2f);
    // The comparison is between maxima, because a single frame of a shake may happen to pass close
    // to the start at any strength.
    EXPECT_LT(late, early * 0.6f);
    EXPECT_EQ(t->localPosition(), start);

    Quat rest = Quat::Euler(0, 30, 0);
    t->setLocalRotation(rest);
    // The loop above used up 1.0 s, so this shake of 0.5 s is half way at 1.25 and over at 1.5.
    // Its strength is given per axis, here for z alone.
    Tween::ShakeRotation(t, 0.5f, {0, 0, 20});
    RunTo(1.25);
    EXPECT_GT(Quat::Angle(t->localRotation(), rest), 0.1f);
    RunTo(1.5);
    EXPECT_LT(Quat::Angle(t->localRotation(), rest), 0.01f);
}

TEST_F(TweenTest, ShakeIsTheSameForTheSameSeed) {
    // One complete run from a fresh seed. The position is read after 10 frames, while the shake is
    // under way; the 30 further frames take it past its 0.5 s, so it cannot disturb the next run.
    auto run = [&] {
        Random::Seed(42);
        t->setLocalPosition({});
        Tween::ShakePosition(t, 0.5f, 1);
        Frames(10);
        Vec3 p = t->localPosition();
        Frames(30);
        return p;
    };
    Vec3 first = run();
    EXPECT_EQ(run(), first);
}

TEST_F(TweenTest, JumpArcsAndLandsOnTheTarget) {
    // The height is added to a straight move: at half time x is 5 and the single hop is at its top
    // of 3.
    Tween::Jump(t, {10, 0, 0}, 3, 1, 1).SetEase(Ease::Linear);
    RunTo(0.5);
    EXPECT_TRUE(Near(t->position(), {5, 3, 0}));
    RunTo(1.0);
    EXPECT_EQ(t->position(), Vec3(10, 0, 0));

    // Two hops share the second, 0.5 s each, starting at 1.0. The first peaks at 1.25 and lands at
    // 1.5, where the next one takes off.
    Tween::Jump(t, {10, 0, 4}, 2, 2, 1).SetEase(Ease::Linear);
    RunTo(1.25);
    EXPECT_NEAR(t->position().y, 2, 1e-4f);  // top of the first hop
    RunTo(1.5);
    EXPECT_NEAR(t->position().y, 0, 1e-4f);  // between hops
    RunTo(2.0);
    EXPECT_EQ(t->position(), Vec3(10, 0, 4));
}

TEST_F(TweenTest, PathTravelsItsSegmentsAtConstantSpeed) {
    // The current position is the first point of the path, giving two legs of 10 units and 10
    // units per second. After 1.5 s it has covered 15 units, which is 5 into the second leg.
    Tween::Path(t, {{10, 0, 0}, {10, 0, 10}}, 2).SetEase(Ease::Linear);
    RunTo(0.5);
    EXPECT_TRUE(Near(t->position(), {5, 0, 0}));
    RunTo(1.5);
    EXPECT_TRUE(Near(t->position(), {10, 0, 5}));
    RunTo(2.0);
    EXPECT_EQ(t->position(), Vec3(10, 0, 10));
}

TEST_F(TweenTest, PathThroughASetterStartsWhereTheGetterSaysAndDiesWithItsTarget) {
    auto* body = scene.CreateGameObject("body");
    Vec3 moved{0, 1, 0};
    PathOptions options;
    // The body's own transform takes no part in the motion: the start is read through this getter
    // and the result goes out through the setter.
    options.from = [&] { return moved; };
    options.type = PathType::CatmullRom;
    Tween::Path(body, {{0, 1, 4}, {4, 1, 8}}, 1, [&](const Vec3& p) { moved = p; }, options).SetEase(Ease::Linear);
    Frames(1);
    // The first frame must make a small step from (0, 1, 0). A leap to the first waypoint would
    // put z at 4.
    EXPECT_GT(moved.z, 0);
    EXPECT_LT(moved.z, 0.3f);
    RunTo(1.0);
    EXPECT_EQ(moved, Vec3(4, 1, 8));

    Tween::Path(body, {{0, 0, 0}, {0, 0, 10}}, 1, [&](const Vec3& p) { moved = p; });
    RunTo(1.25);
    scene.Destroy(body);
    Frames(1);
    // Read after the frame in which the body goes, since the tween may still write once in that
    // frame. From here on the value must not change.
    Vec3 last = moved;
    RunTo(2.5);
    EXPECT_EQ(moved, last);
}

namespace {
// Puts its object back at x = 100 in every Update and remembers what LateUpdate saw.
class Pusher : public Component {
public:
    float seenInLate = 0;
    void Update() override { transform()->setLocalPosition({100, 0, 0}); }
    void LateUpdate() override { seenInLate = transform()->localPosition().x; }
};
}  // namespace

TEST_F(TweenTest, TweensRunAfterUpdateAndBeforeLateUpdate) {
    auto* pusher = cube->AddComponent<Pusher>();
    Frames(1);  // the pusher's first frame runs Start
    // The pusher writes x = 100 in Update, so the tween starts there and is at 100 + (1 - 100) *
    // 0.5 = 50.5 after 30 frames. If tweens ran before Update, x would read 100 instead.
    Tween::LocalMove(t, {1, 0, 0}, 1).SetEase(Ease::Linear);
    Frames(30);
    // It began from where the pusher had put the object and had the last word in each frame.
    EXPECT_NEAR(t->localPosition().x, 50.5f, 1e-3f);
    EXPECT_EQ(pusher->seenInLate, t->localPosition().x);
}
