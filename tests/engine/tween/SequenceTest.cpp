#include "TweenFixture.hpp"

using namespace engine;
using engine::testing::Near;
using engine::testing::TweenTest;

namespace {

// A linear 0 -> 1 tween of a plain float.
Tween Ramp(float& value, float duration) {
    // Both lambdas hold a reference, so the float must outlive the tween. The start comes from the
    // variable, which callers set to 0.
    return Tween::To<float>([&value] { return value; }, [&value](float v) { value = v; }, 1.0f, duration)
        .SetEase(Ease::Linear);
}

}  // namespace

TEST_F(TweenTest, SequenceTimelineWithAppendJoinInsertIntervalsAndCallbacks) {
    float a = 0, b = 0, c = 0, d = 0;
    std::vector<std::pair<const char*, double>> calls;
    Sequence s = Sequence::Create()
                     .Append(Ramp(a, 1))             // 0 .. 1
                     .Join(Ramp(b, 0.5f))            // 0 .. 0.5, with a
                     .AppendInterval(0.5f)           // nothing until 1.5
                     .Append(Ramp(c, 1))             // 1.5 .. 2.5
                     .Insert(0.25f, Ramp(d, 0.5f))   // 0.25 .. 0.75
                     .InsertCallback(2, [&] { calls.push_back({"insert", Time::time}); })
                     .AppendCallback([&] { calls.push_back({"append", Time::time}); })
                     .PrependInterval(0.5f)          // everything half a second later
                     .OnComplete([&] { calls.push_back({"complete", Time::time}); });
    // One second of a, a gap of 0.5 and one second of c make 2.5, and the prepended 0.5 makes 3.
    // The joined and inserted tweens lie inside that span and add nothing.
    EXPECT_FLOAT_EQ(s.Duration(), 3.0f);

    struct Sample {
        double time;
        float a, b, c, d;
    };
    // Subtract the prepended 0.5 to check a row: at 1.0 the inner time is 0.5, so a is halfway, b
    // is done, and d, which began at 0.25, is halfway through its 0.5 s.
    const Sample samples[] = {
        {0.25, 0, 0, 0, 0},       {0.75, 0.25f, 0.5f, 0, 0},  {1.0, 0.5f, 1, 0, 0.5f},
        {1.5, 1, 1, 0, 1},        {2.5, 1, 1, 0.5f, 1},       {3.0, 1, 1, 1, 1},
    };
    for (const Sample& sm : samples) {
        RunTo(sm.time);
        SCOPED_TRACE(sm.time);
        EXPECT_NEAR(a, sm.a, 1e-4f);
        EXPECT_NEAR(b, sm.b, 1e-4f);
        EXPECT_NEAR(c, sm.c, 1e-4f);
        EXPECT_NEAR(d, sm.d, 1e-4f);
    }
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_STREQ(calls[0].first, "insert");
    // Inserted at 2, then shifted by the interval prepended afterwards.
    EXPECT_NEAR(calls[0].second, 2.5, 1e-3);
    EXPECT_STREQ(calls[1].first, "append");
    EXPECT_NEAR(calls[1].second, 3.0, 1e-3);
    EXPECT_STREQ(calls[2].first, "complete");
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, SequenceLoopsAndRestartRewindChildrenSharingATarget) {
    struct Case {
        LoopType type;
        float first;                                    // length of the first move
        std::vector<std::pair<double, float>> samples;  // time, expected x
    };
    // Restart: at 1.5 the second move is halfway from 1 to 3, so x is 2, and at 2.5 the first move
    // runs again from 0, not from 3. Yoyo: one pass lasts 1.99 s, so at 1.5 x is 1 + 2 * 0.51 =
    // 2.02, and at 3.0 there are 3.98 - 3.0 = 0.98 s left of the first move.
    const Case cases[] = {
        {LoopType::Restart, 1, {{0.5, 0.5f}, {1.5, 2}, {2.5, 0.5f}, {3.5, 2}, {4.0, 3}}},
        // On the way back the second move hands over to the first in the frame it passes its start
        // (at 2.99 s, so in the frame at 3 s).
        {LoopType::Yoyo, 0.99f, {{1.5, 2.02f}, {3.0, 0.98f / 0.99f}, {3.5, 0.48f / 0.99f}, {4.0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        // RunTo counts frames from zero, so each case needs a fresh clock as well as the object
        // back at the origin.
        Time::Reset();
        t->setLocalPosition({});
        int rounds = 0;
        Sequence::Create(t)
            .Append(Tween::LocalMove(t, {1, 0, 0}, c.first).SetEase(Ease::Linear))
            .Append(Tween::LocalMove(t, {3, 0, 0}, 1).SetEase(Ease::Linear))
            .AppendCallback([&] { ++rounds; })
            .SetLoops(2, c.type);
        for (auto [time, x] : c.samples) {
            RunTo(time);
            EXPECT_NEAR(t->localPosition().x, x, 1e-4f) << "at " << time;
        }
        // The callback sits where a yoyo turns round, and it is expected once for the two passes.
        EXPECT_EQ(rounds, c.type == LoopType::Restart ? 2 : 1);
    }

    Time::Reset();
    t->setLocalPosition({});
    Sequence s = Sequence::Create(t)
                     .Append(Tween::LocalMove(t, {1, 0, 0}, 1))
                     .Append(Tween::LocalMove(t, {3, 0, 0}, 1));
    RunTo(1.5);
    s.Restart();
    // Restart puts the object back at once, before another frame runs. The full 2 s then play
    // again, from 1.5 to 3.5.
    EXPECT_EQ(t->localPosition(), Vec3(0, 0, 0));
    RunTo(3.5);
    EXPECT_EQ(t->localPosition(), Vec3(3, 0, 0));
}

TEST_F(TweenTest, NestedSequenceInAYoyoSequencePlaysBackwards) {
    float a = 0, b = 0;
    Sequence inner = Sequence::Create().Append(Ramp(a, 1));
    Sequence outer = Sequence::Create().Append(inner).Append(Ramp(b, 1)).SetLoops(2, LoopType::Yoyo);
    struct Sample {
        double time;
        float a, b;
    };
    // One pass takes 2 s. From 2 to 3 b runs back while a holds at 1, and from 3 to 4 the inner
    // sequence runs back.
    const Sample samples[] = {{0.5, 0.5f, 0}, {1.5, 1, 0.5f}, {2.5, 1, 0.5f}, {3.5, 0.5f, 0}, {4.0, 0, 0}};
    for (const Sample& sm : samples) {
        RunTo(sm.time);
        EXPECT_NEAR(a, sm.a, 1e-4f) << "at " << sm.time;
        EXPECT_NEAR(b, sm.b, 1e-4f) << "at " << sm.time;
    }
    EXPECT_FALSE(outer.IsActive());
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(TweenTest, SequenceOfPunchThenCallbackLikeAnUnlock) {
    // A punch, then a reset and a flag, all at their times; the sequence's own ease is linear.
    bool done = false;
    Sequence::Create(t)
        .Append(Tween::PunchScale(t, {0.15f, 0.15f, 0.15f}, 0.5f, 0, 1))
        .AppendCallback([&] { t->setLocalScale({1, 1, 1}); })
        .OnComplete([&] { done = true; });
    RunTo(0.25);
    EXPECT_GT(t->localScale().x, 1.05f);
    RunTo(0.5);
    EXPECT_TRUE(done);
    // Exact equality holds because the callback assigns the scale after the punch has ended.
    EXPECT_EQ(t->localScale(), Vec3(1, 1, 1));
}

TEST_F(TweenTest, ASequenceGoesOnWhenOneChildsTargetDies) {
    auto* doomed = scene.CreateGameObject("doomed")->transform();
    bool done = false;
    Sequence::Create()
        .Append(Tween::LocalMove(t, {1, 0, 0}, 1))
        .Join(Tween::LocalMove(doomed, {1, 0, 0}, 1))
        .OnComplete([&] { done = true; });
    RunTo(0.25);
    // Destroys the target of the joined tween a quarter of the way in; the other child must still
    // reach its end.
    scene.Destroy(doomed->gameObject());
    RunTo(1.0);
    EXPECT_TRUE(done);
    EXPECT_EQ(t->localPosition(), Vec3(1, 0, 0));
}

TEST_F(TweenTest, ASequenceDiesWithItsTargetWithoutCallingBack) {
    int calls = 0;
    Sequence s = Sequence::Create(cube)
                     .AppendInterval(0.5f)
                     .AppendCallback([&] { ++calls; })
                     .OnComplete([&] { ++calls; })
                     .OnKill([&] { ++calls; });
    RunTo(0.25);
    scene.Destroy(cube);
    RunTo(1.0);
    // Even OnKill stays silent when the target is destroyed.
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, KillingASequenceFromItsOwnCallbackStopsTheRest) {
    float a = 0, b = 0;
    // Declared before it is built so that the callback can capture the handle; the callback runs
    // at 0.5, long after the assignment.
    Sequence s;
    s = Sequence::Create().Append(Ramp(a, 0.5f)).AppendCallback([&] { s.Kill(); }).Append(Ramp(b, 0.5f));
    RunTo(1.0);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, KillWithCompleteRunsTheRestOfASequence) {
    float a = 0, b = 0;
    int callbacks = 0;
    Sequence s = Sequence::Create().Append(Ramp(a, 1)).AppendCallback([&] { ++callbacks; }).Append(Ramp(b, 1));
    RunTo(0.5);
    // Completes in one call: a jumps from 0.5 to 1, the callback runs once and b goes straight to
    // 1, with no further frame.
    s.Kill(true);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(callbacks, 1);
}

TEST_F(TweenTest, ARefusedChildKeepsRunningOnItsOwn) {
    float a = 0, b = 0, c = 0;
    Tween running = Ramp(b, 1);
    // One frame is enough for the tween to count as running.
    Frames(1);
    Sequence s = Sequence::Create().Append(Ramp(a, 1)).Append(running);
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);  // a running tween cannot join
    Frames(1);
    Tween late = Ramp(c, 3);
    s.Append(late);  // nor can anything join a sequence that has begun
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    RunTo(1.5);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(b, 1);
    // The refused tween lasts 3 s on its own, so it is still under way at 1.5.
    EXPECT_TRUE(late.IsPlaying());
}

// A sequence steps past the children that wait for their start or are done without looking at
// them; a child moved by its own handle in the meantime is still put back on the sequence's clock.
TEST_F(TweenTest, AChildMovedByItsHandleFollowsTheSequenceAgain) {
    float a = 0, b = 0;
    Tween first = Ramp(a, 1), second = Ramp(b, 1);
    Sequence s = Sequence::Create().Append(first).Append(second);
    RunTo(0.5);
    second.Complete();  // waiting for its start: the sequence holds it back at its start value
    Frames(1);
    EXPECT_NEAR(b, 0, 1e-4f);
    RunTo(1.5);
    EXPECT_NEAR(a, 1, 1e-4f);
    EXPECT_NEAR(b, 0.5f, 1e-3f);
    first.Complete();  // done: it stays at its end
    Frames(1);
    EXPECT_NEAR(a, 1, 1e-4f);
    RunTo(2.0);
    EXPECT_NEAR(b, 1, 1e-4f);
    EXPECT_FALSE(s.IsActive());
}
