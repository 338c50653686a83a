// The helpers on a fixture road with the real runner and camera: the state change that removes them,
// the runner helper's count, the thief's steal, the hunter's and the pirate's volleys, and the call
// that brings them.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/Collider.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/resources/Template.hpp"
#include "engine/time/Time.hpp"
#include "engine/ui/Button.hpp"
#include "game/apps/AppTray.hpp"
#include "game/apps/BtApp.hpp"
#include "game/core/Game.hpp"
#include "game/core/Map.hpp"
#include "game/course/Obstacles.hpp"
#include "game/helpers/CallMarker.hpp"
#include "game/helpers/HHunter.hpp"
#include "game/helpers/HPirate.hpp"
#include "game/helpers/HRunner.hpp"
#include "game/helpers/HThief.hpp"
#include "game/helpers/IncomingCall.hpp"
#include "game/runner/Cam.hpp"
#include "game/runner/Player.hpp"
#include "tests/game/course/CourseWorld.hpp"

namespace fs = std::filesystem;
using Orvane::Game;

namespace {

// Fixture for helper tests on one map. The tests judge helpers by what they leave in the trace
// (`helper`, `obstacle`, `app`, `sound` and `haptic` records) and by which objects still exist.
// The counts are totals over the records so far, so a test that expects "still one" after a second
// event is checking that nothing was added.
class HelpersTest : public course_test::CourseWorld {
protected:
    void SetUp() override {
        CourseWorld::SetUp();
        // The roots are replaced after the base set-up and before `Boot`, so that the map name and
        // the later `Load` calls are looked up in the helper fixtures, the course fixtures and the
        // game's resources.
        engine::Resources::SetRoots({fs::path(RH_SOURCE_DIR) / "tests/game/helpers/fixtures",
                                     fs::path(RH_SOURCE_DIR) / "tests/game/course/fixtures", RH_RESOURCES_DIR});
        Boot("Maps/HelperRoad", false);  // Home: the runner stands at the origin
    }
    // Puts the helper under the map and returns its component of type T. The pointer is raw and
    // helpers remove themselves, so a test that outlives its helper holds an `engine::Ref` to the
    // game object and asks that instead. The check inside is EXPECT because gtest's ASSERT macros
    // need a function returning void.
    template <typename T>
    T* Spawn(const std::string& helper) {
        auto tpl = engine::Resources::Load<engine::Template>("Helpers/" + helper);
        EXPECT_TRUE(tpl) << helper;
        auto* go = scene.Instantiate(*tpl->root(), map()->transform());
        return go->GetComponent<T>();
    }
    // Goes through the player's own tray, so the app lands where the thief looks for it. Apps
    // added later count as newer, which is the order the thief tests depend on.
    engine::GameObject* AddApp(const std::string& name) {
        auto tpl = engine::Resources::Load<engine::Template>("Apps/" + name);
        return Orvane::AppTray::Of(player->context()).Add(*tpl, "gate");
    }
    // An obstacle already marked for destruction counts as gone, even while the map can still find
    // it. The timings in `TimesGone` therefore start from the destroy call and not from the later
    // clean-up.
    bool Exists(const std::string& obstacle) const {
        auto* go = MapChild("Obstacles/" + obstacle);
        return go && !go->destroying();
    }
    // Adds the comparison itself, 0 or 1 per record. A record without an `op` reads as an empty
    // string and so matches none of the names asked for.
    int Ops(const std::string& op) const {
        int n = 0;
        for (auto& j : Traced("helper")) n += j.value("op", "") == op;
        return n;
    }
    // The names come in trace order, so comparing the result with a list checks the order of
    // destruction as well as the set.
    std::vector<std::string> DestroyedBy(const std::string& by) const {
        std::vector<std::string> names;
        for (auto& j : Traced("obstacle"))
            if (j.value("by", "") == by) names.push_back(j.value("name", ""));
        return names;
    }
    // Seconds after now at which each named obstacle goes, or -1 if it stays for `limit`.
    std::map<std::string, double> TimesGone(const std::vector<std::string>& names, double limit) {
        // -1 doubles as "not gone yet": a time is written just while the entry is negative, so the
        // first frame without the obstacle is the one that stays.
        std::map<std::string, double> gone;
        const double start = engine::Time::time;
        for (auto& n : names) gone[n] = -1;
        // Runs for the whole limit even when all the names are gone early. Callers use that: after
        // it they also check that the helper itself has left. Times are sampled once per frame, so
        // they can be a frame late, which the 0.05 tolerances absorb.
        while (engine::Time::time - start < limit) {
            Frames(1);
            for (auto& n : names)
                if (gone[n] < 0 && !Exists(n)) gone[n] = engine::Time::time - start;
        }
        return gone;
    }
};

// Catches the thief halfway: the app must still exist when the state changes, or the test would
// not show that its removal carries on without him. One "gone" record is expected for each of the
// four helpers.
TEST_F(HelpersTest, AStateChangeRemovesEveryHelperAtOnceAndTheAppTakenStillGoes) {
    engine::GameObject* older = AddApp("BtTestA");
    engine::GameObject* newest = AddApp("BtTestB");
    engine::Ref<engine::GameObject> helpers[] = {Spawn<Orvane::HRunner>("HRunner")->gameObject(),
                                                 Spawn<Orvane::HHunter>("HHunter")->gameObject(),
                                                 Spawn<Orvane::HPirate>("HPirate")->gameObject(),
                                                 Spawn<Orvane::HThief>("HThief")->gameObject()};
    auto* thief = helpers[3]->GetComponent<Orvane::HThief>();
    thief->Action();
    Seconds(2.0 + 0.3 + 0.1);  // tilted, running, and the app already spinning
    ASSERT_TRUE(newest && !newest->destroying());
    game->setState(Game::States::Playing);
    Frames(1);
    for (auto& h : helpers) EXPECT_FALSE(h) << "removed at the state change";
    EXPECT_EQ(Ops("gone"), 4);
    // A Ref tests false once its object is destroyed, so the outcome can be read after the wait
    // without following a raw pointer to an app that has gone.
    engine::Ref<engine::GameObject> taken(newest), kept(older);
    Seconds(1.0);
    EXPECT_FALSE(taken) << "its own sequence finishes it";
    EXPECT_TRUE(kept);
}

// `destroyed` is the exact list, in order, that the trace must show for the helper; `kept` names
// obstacles that must still stand afterwards, and need not be complete.
struct RunnerCase {
    float lane;
    int maxDestroy;
    std::vector<std::string> destroyed, kept;
};
class RunnerHelperTest : public HelpersTest, public ::testing::WithParamInterface<RunnerCase> {};

// The bare box uses up a contact but leaves no obstacle record. In lane 0 with a limit of 1 the
// helper ends at the box (z 30) and destroys nothing listed; with a limit of 2 the box is the
// first contact and RunC (z 45) the second. In lane -2 a limit of 1 ends at RunA (z 40), so RunB
// (z 60) stands.
TEST_P(RunnerHelperTest, CountsObstacleContactsUpToMaxDestroyThenVanishes) {
    const RunnerCase& c = GetParam();
    auto* helper = Spawn<Orvane::HRunner>("HRunner");
    helper->maxDestroy = c.maxDestroy;
    // Spawning leaves the helper behind the runner, so the lane has to be set before `Action`
    // starts the run.
    helper->transform()->setPosition({c.lane, 0, 0});
    engine::Ref<engine::GameObject> go(helper->gameObject());
    helper->Action();
    ASSERT_TRUE(RunUntil([&] { return !go; }, 3));
    EXPECT_EQ(DestroyedBy("HRunner"), c.destroyed);
    for (auto& k : c.kept) EXPECT_TRUE(Exists(k)) << k;
    EXPECT_TRUE(scene.Find("RunnerPoof")) << "vanishes in its puff";
}

// Lane -2: RunA at 40, RunB at 60. Lane 0: a bare "Obstacle"-layer box at 30, then RunC at 45.
INSTANTIATE_TEST_SUITE_P(Lanes, RunnerHelperTest,
                         ::testing::Values(RunnerCase{-2, 1, {"RunA"}, {"RunB", "RunC"}},
                                           RunnerCase{0, 1, {}, {"RunC", "RunA"}},
                                           RunnerCase{0, 2, {"RunC"}, {"RunA", "RunB"}}));

// The dismissal must leave its own trace and no "action", and the count of obstacles taken
// beforehand shows that the map's list was not touched.
TEST_F(HelpersTest, DismissingARunnerHelperThatHasNotRunChangesNothingOnTheCourse) {
    auto* helper = Spawn<Orvane::HRunner>("HRunner");
    EXPECT_NEAR(helper->transform()->position().z, -2, 0.01) << "behind the runner";
    const size_t obstacles = map()->obstacles.size();
    engine::Ref<engine::GameObject> go(helper->gameObject());
    helper->NegativeAction();
    Seconds(2);
    EXPECT_FALSE(go);
    EXPECT_EQ(map()->obstacles.size(), obstacles);
    EXPECT_TRUE(Traced("obstacle").empty());
    EXPECT_EQ(Ops("dismissed"), 1);
    EXPECT_EQ(Ops("action"), 0);
}

// The parameter is the number of apps, but any nonzero value adds exactly two, so just 0 and 2
// agree with the `apps - 1` expected at the end.
class ThiefTest : public HelpersTest, public ::testing::WithParamInterface<int> {};

TEST_P(ThiefTest, TakesOnlyTheNewestAppOrNothingFromAnEmptyPhone) {
    const int apps = GetParam();
    engine::Ref<engine::GameObject> older(apps ? AddApp("BtTestA") : nullptr);
    engine::Ref<engine::GameObject> newest(apps ? AddApp("BtTestB") : nullptr);
    Seconds(1);
    auto* thief = Spawn<Orvane::HThief>("HThief");
    engine::Ref<engine::GameObject> go(thief->gameObject());
    thief->Action();
    ASSERT_TRUE(RunUntil([&] { return !go; }, 4)) << "he runs off and is gone";
    // The taken app finishes on a sequence of its own, which can outlast the thief, so the tray is
    // counted a second after he is gone.
    Seconds(1);
    EXPECT_EQ(player->appPos->childCount(), apps ? apps - 1 : 0);
    auto removed = Traced("app");
    if (apps) {
        EXPECT_TRUE(older);
        EXPECT_FALSE(newest);
        ASSERT_EQ(removed.back().value("op", ""), "removed");
        EXPECT_EQ(removed.back().value("name", ""), "BtTestB");
        EXPECT_EQ(removed.back().value("by", ""), "thief");
    } else {
        EXPECT_TRUE(removed.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Apps, ThiefTest, ::testing::Values(2, 0));


// RunC (z 45) comes between RunA (z 40) and RunB (z 60), so the order follows distance ahead and
// not lane or name. The bare box at z 30 is absent: it stops a runner helper but is no target.
TEST_F(HelpersTest, TargetsAreTheObstaclesMoreThanFourUnitsAheadNearestFirst) {
    auto* hunter = Spawn<Orvane::HHunter>("HHunter");
    std::vector<std::string> names;
    for (auto& t : hunter->TargetList()) names.push_back(t->name);
    const std::vector<std::string> expected = {"T1", "T2", "T3", "T4", "T5", "RunA", "RunC", "RunB"};
    EXPECT_EQ(names, expected) << "Behind (z -6) and AtFour (z 4) are never targets";
}

// Shot number n, from 0, leaves at turn + 0.25 n and its target goes one bullet flight later. With
// three shots T4 and T5 are never reached and keep the -1 of `TimesGone`. The 4 seconds also have
// to cover the turn back, since the "gone" record is checked after them.
TEST_F(HelpersTest, TheHunterShootsTheThreeNearestAQuarterSecondApartAfterHisTurn) {
    auto* hunter = Spawn<Orvane::HHunter>("HHunter");
    hunter->shots = 3;
    hunter->Action();
    auto gone = TimesGone({"T1", "T2", "T3", "T4", "T5"}, 4);
    const double flight = Orvane::HHunter::kBulletTime, turn = Orvane::HHunter::kTurnTime;
    EXPECT_NEAR(gone["T1"], turn + flight, 0.05);
    EXPECT_NEAR(gone["T2"], turn + 0.25 + flight, 0.05);
    EXPECT_NEAR(gone["T3"], turn + 0.5 + flight, 0.05);
    EXPECT_EQ(gone["T4"], -1);
    EXPECT_EQ(gone["T5"], -1);
    EXPECT_EQ(Sounds("Shoot"), 3);
    EXPECT_EQ(Ops("gone"), 1) << "turned back and left";
}

// T2 is destroyed under the name "test", which keeps it out of the hunter's list. Its shot is
// dropped and not passed on to T4, so three shots become two sounds and two hits.
TEST_F(HelpersTest, ATargetDestroyedBeforeItsTurnIsPassedOver) {
    auto* hunter = Spawn<Orvane::HHunter>("HHunter");
    hunter->shots = 3;
    hunter->Action();
    Seconds(0.5);  // still turning
    MapChild("Obstacles/T2")->GetComponent<Orvane::Obstacles>()->DestroyObstacle("test");
    Seconds(3.5);
    EXPECT_EQ(DestroyedBy("HHunter"), (std::vector<std::string>{"T1", "T3"})) << "no replacement for T2";
    EXPECT_EQ(Sounds("Shoot"), 2);
    EXPECT_TRUE(Exists("T4"));
}

TEST_F(HelpersTest, APirateWithTwoCannonsAndOneTargetFiresOneBall) {
    // Leaves T1 as the sole target for two cannons. The frame that follows lets the destruction
    // take effect before the pirate looks for targets.
    for (const char* other : {"Behind", "AtFour", "T2", "T3", "T4", "T5", "RunA", "RunB", "RunC"})
        scene.Destroy(MapChild(std::string("Obstacles/") + other));
    Frames(1);
    auto* pirate = Spawn<Orvane::HPirate>("HPirate");
    ASSERT_EQ(pirate->cannonsHead.size(), 2u);
    engine::Ref<engine::GameObject> go(pirate->gameObject());
    pirate->Action();
    auto gone = TimesGone({"T1"}, 4);
    EXPECT_NEAR(gone["T1"], Orvane::HPirate::kSailTime + Orvane::HPirate::kFlightTime, 0.05);
    EXPECT_EQ(DestroyedBy("HPirate"), std::vector<std::string>{"T1"});
    int fired = 0;
    // Counts just the "Nuke" sounds played at volume 0.5; the same sound at another volume is not
    // taken for a shot. The small tolerance allows for a volume stored as a float.
    for (auto& s : Traced("sound", "Nuke")) fired += std::fabs(s.value("volume", 0.0) - 0.5) < 1e-3;
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(go) << "sailed out and gone";
}

// Where the lens sees a point: x and y across the screen (0..1), z ahead of it.
engine::Vec3 Seen(Orvane::Cam* cam, const engine::Vec3& p) { return cam->ovCamera->WorldToViewportPoint(p); }

// The depth test matters: a point behind the camera can still project to x and y between 0 and 1.
bool InView(const engine::Vec3& v) { return v.z > 0 && v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1; }

TEST_F(HelpersTest, TheThiefRunsAcrossTheScreenInView) {
    auto* thief = Spawn<Orvane::HThief>("HThief");
    engine::Ref<engine::GameObject> go(thief->gameObject());
    thief->Action();
    Seconds(2 * Orvane::HThief::kTiltTime + 0.05);  // leaned in: now he runs
    int frames = 0, seen = 0;
    float firstX = 0, lastX = 0;
    // `go` is asked before the thief is touched in each round, since he destroys himself; the 200
    // frames stop the loop if he never does.
    while (go && frames < 200) {
        engine::Vec3 feet = thief->transform()->position(), head = feet + engine::Vec3{0, 1, 0};
        engine::Vec3 v = Seen(cam, feet);
        if (!frames) firstX = v.x;
        lastX = v.x;
        if (v.x > 0.05f && v.x < 0.95f) {  // across the screen: his feet and his head in view
            ++seen;
            EXPECT_TRUE(InView(v) && InView(Seen(cam, head))) << "frame " << frames << " at " << v.y;
        }
        ++frames;
        Frames(1);
    }
    EXPECT_GT(firstX, 1) << "from past the right edge";
    EXPECT_LT(lastX, 0) << "to past the left one";
    // The view checks run just for frames in the middle 90% of the screen, so without this count a
    // thief who never crossed it would pass them all.
    EXPECT_GT(seen, 20);
}

TEST_F(HelpersTest, ThePiratesShipSailsInFromAndAwayToOutOfView) {
    auto* pirate = Spawn<Orvane::HPirate>("HPirate");
    engine::Ref<engine::GameObject> go(pirate->gameObject());
    // The nearest part of the ship to the screen's middle, across the screen.
    auto nearest = [&] {
        // Starts far beyond any screen position so that the first corner replaces it. The ship
        // lies to the right, so its smallest x is the part nearest the middle.
        float vx = 1e9f;
        for (auto* r : pirate->gameObject()->GetComponentsInChildren<engine::MeshRenderer>()) {
            engine::Bounds b = r->worldBounds();
            for (int i = 0; i < 8; ++i) {
                // The three bits of i choose min or max per axis, giving the eight corners of the
                // box: i = 5 (binary 101) is max x, min y, max z.
                engine::Vec3 c{i & 1 ? b.max().x : b.min().x, i & 2 ? b.max().y : b.min().y, i & 4 ? b.max().z : b.min().z};
                vx = std::min(vx, Seen(cam, c).x);
            }
        }
        return vx;
    };
    pirate->Action();
    EXPECT_GT(nearest(), 1) << "at the start";
    float lastSeen = 0, least = 1e9f;
    // Measured before the frame advances, so `lastSeen` ends as the ship's place in the last frame
    // it existed. It can fall just short of the final position, hence 0.98 and not 1 below.
    while (go) {
        lastSeen = nearest();
        least = std::min(least, lastSeen);
        Frames(1);
    }
    EXPECT_LT(least, 1) << "it did come into view";
    EXPECT_GT(lastSeen, 0.98f) << "at the end";
}

// A call: the phone shows it beside the apps, which stay usable; answered or left ringing, the
// helper acts or goes.
enum class Answer { Accept, Decline, None };
// `op` is the one trace entry the answer must produce. With no answer it depends on the helper:
// the hunter, who would help, is dismissed, while the thief, who would harm, acts.
struct CallCase {
    const char* helper;
    Answer answer;
    const char* op;
};
class CallTest : public HelpersTest, public ::testing::WithParamInterface<CallCase> {};

TEST_P(CallTest, IsAnsweredByItsButtonsOrAnswersItselfTheWayThatHurts) {
    const CallCase& c = GetParam();
    engine::GameObject* app = AddApp("BtTestA");
    auto tpl = engine::Resources::Load<engine::Template>("Course/CallMarker");
    // At z 200 the marker is far from the runner at the origin, so the call comes from `Ring`
    // below and not from contact. The helper is assigned before `Ring`, which brings whichever one
    // the marker names.
    auto* marker = scene.Instantiate(*tpl->root(), map()->transform(), engine::Vec3{0, 0, 200})
                       ->GetComponent<Orvane::CallMarker>();
    marker->helper = engine::AssetRef<engine::Template>(std::string("Helpers/") + c.helper);
    Orvane::IncomingCall* call = marker->Ring();
    ASSERT_TRUE(call && Orvane::IncomingCall::Showing(Orvane::GameContext::Of(scene)) == call);
    EXPECT_EQ(call->gameObject()->name, "IncomingCall");
    EXPECT_EQ(call->isPositive, std::string(c.helper) != "HThief");
    EXPECT_EQ(Ops("call"), 1);
    EXPECT_EQ(Sounds("Ring"), 1);
    Frames(1);
    auto* button = app->GetComponent<Orvane::BtApp>()->bAction.get();
    button->Press();
    EXPECT_FALSE(button->interactable()) << "the app fired under the ringing call (its cooldown runs)";
    EXPECT_EQ(Orvane::IncomingCall::Showing(Orvane::GameContext::Of(scene)), call) << "and the call still rings";
    if (c.answer == Answer::Accept) call->bAccept->Press();
    if (c.answer == Answer::Decline) call->bDecline->Press();
    // An unanswered call is checked on both sides of its limit: 0.1 s before it nothing has
    // happened, and 0.2 s later, just past it, the outcome is there. A pressed button needs just
    // the short wait.
    Seconds(c.answer == Answer::None ? Orvane::IncomingCall::kTimeout - 0.1 : 0.1);
    if (c.answer == Answer::None) {
        EXPECT_EQ(Ops(c.op), 0) << "still ringing";
        Seconds(0.2);
    }
    EXPECT_EQ(Ops(c.op), 1);
    // The opposite outcome must be absent too, so a call that was both accepted and dismissed
    // would fail.
    EXPECT_EQ(Ops(std::string(c.op) == "action" ? "dismissed" : "action"), 0);
    EXPECT_FALSE(Orvane::IncomingCall::Showing(Orvane::GameContext::Of(scene)));
    Frames(1);
    EXPECT_FALSE(scene.Find("IncomingCall"));
    button->Press();
    EXPECT_FALSE(button->interactable()) << "with the call gone the app takes taps again";
}

INSTANTIATE_TEST_SUITE_P(Answers, CallTest,
                         ::testing::Values(CallCase{"HHunter", Answer::Accept, "action"},
                                           CallCase{"HThief", Answer::Decline, "dismissed"},
                                           CallCase{"HHunter", Answer::None, "dismissed"},
                                           CallCase{"HThief", Answer::None, "action"}));

// Playing is set before the call rings, so that `Lose` is the first state change the call meets.
// The caller then leaves with "gone" alone: a state change counts neither as accepting nor as
// declining.
TEST_F(HelpersTest, TheCallScreenGoesAtAStateChange) {
    game->setState(Game::States::Playing);
    auto tpl = engine::Resources::Load<engine::Template>("Course/CallMarker");
    auto* marker = scene.Instantiate(*tpl->root(), map()->transform())->GetComponent<Orvane::CallMarker>();
    ASSERT_TRUE(marker->Ring());
    game->Lose();
    Frames(1);
    EXPECT_FALSE(Orvane::IncomingCall::Showing(Orvane::GameContext::Of(scene)));
    EXPECT_FALSE(scene.Find("IncomingCall"));
    EXPECT_EQ(Ops("gone"), 1);
    EXPECT_EQ(Ops("action") + Ops("dismissed"), 0);
}

TEST_F(HelpersTest, TheRunnerPassingAMarkerDuringTheRunRingsThePhoneOnce) {
    auto tpl = engine::Resources::Load<engine::Template>("Course/CallMarker");
    // This marker already surrounds the runner while the game is at Home, so the half second that
    // follows shows that contact alone does not ring.
    scene.Instantiate(*tpl->root(), map()->transform(), engine::Vec3{0, 0, 0});  // round the runner at home
    scene.Instantiate(*tpl->root(), map()->transform(), engine::Vec3{0, 0, 12});
    Seconds(0.5);
    EXPECT_EQ(Ops("call"), 0) << "no call outside the run";
    game->setState(Game::States::Playing);
    ASSERT_TRUE(RunUntil([this] { return Orvane::IncomingCall::Showing(Orvane::GameContext::Of(scene)) != nullptr; }, 1));
    EXPECT_EQ(Ops("call"), 1);
    EXPECT_EQ(Sounds("Ring"), 1);
    int light = 0;
    for (auto& h : Traced("haptic")) light += h.value("kind", "") == "light";
    EXPECT_EQ(light, 1);
    EXPECT_TRUE(scene.Find("Ring")) << "the ring effect round the phone";
    // Set back to z 5, the runner covers the 7 units to the marker at z 12 well within the half
    // second, so a marker able to ring twice would add a second "call".
    PlaceRunner({0, 0, 5});  // through the marker again
    Seconds(0.5);
    EXPECT_EQ(Ops("call"), 1) << "each marker rings once";
}

// The caller is the thief because his unanswered call ends in "action". Dropping the call must
// take the "dismissed" way instead, and the long wait at the end looks for an action that comes
// late.
TEST_F(HelpersTest, APhoneThatGoesDeadDropsTheCallAndItsCaller) {
    auto tpl = engine::Resources::Load<engine::Template>("Course/CallMarker");
    auto* marker = scene.Instantiate(*tpl->root(), map()->transform())->GetComponent<Orvane::CallMarker>();
    marker->helper = engine::AssetRef<engine::Template>("Helpers/HThief");
    ASSERT_TRUE(marker->Ring());
    player->canUseApps = false;  // the runner hit an obstacle
    Frames(2);
    EXPECT_FALSE(Orvane::IncomingCall::Showing(Orvane::GameContext::Of(scene)));
    EXPECT_EQ(Ops("dismissed"), 1);
    EXPECT_EQ(Ops("gone"), 1);
    Seconds(4);
    EXPECT_EQ(Ops("action"), 0) << "the thief does not let himself in";
}

}  // namespace
