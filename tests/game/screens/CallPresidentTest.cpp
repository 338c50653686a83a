// The president's call: the screen's timeline and what it follows, the target rule of the nuke,
// the blast, and the call cut short when the run ends.
#include <cmath>

#include "ScreensWorld.hpp"
#include "engine/physics/Collider.hpp"

namespace screens_test {
namespace {

using CallPresidentTest = ScreensWorld;

// Follows the president's call from the app's button to the blast, on short courses laid out by
// each test. The tests of the whole call build the course, start playing, spawn the app and give
// it a frame before pressing its button; the blast tests drop a nuke directly. A TraceRecorder is
// made just before the action under test, so the events read back belong to that action. Positions
// in time are sums of the Seconds calls since the press.
bool Shown(engine::GameObject* go) { return go && go->activeSelf(); }
// Reads x alone, which is enough for pictures scaled evenly. The -1 for a missing picture fails
// the checks for scale 0 and scale 1.
float ScaleOf(engine::GameObject* go) { return go ? go->transform()->localScale().x : -1; }

TEST_F(CallPresidentTest, TheCallPlaysItsTimelineAboveThePhoneAndSendsTheNuke) {
    CreateCourse({{"Block", {0, 0, 30}}});
    PlayStill();
    auto* app = SpawnCallApp();
    Frames(1);
    TraceRecorder trace;
    app->bAction->Press();
    ASSERT_TRUE(Screen());
    EXPECT_EQ(Screen()->transform()->parent(), character->transform());
    engine::GameObject* ask = Picture("AskBubble");
    engine::GameObject* president = Picture("President");
    engine::GameObject* answer = Picture("AnswerBubble");
    engine::GameObject* text = Picture("AnswerBubble/AnswerText");
    // These raw pointers are last used at 1.48 s, before the screen is gone at 2.02 s.
    ASSERT_TRUE(ask && president && answer && text);
    EXPECT_FALSE(Shown(ask) || Shown(president) || Shown(answer) || Shown(text));  // hidden at creation

    Frames(1);  // its first frame
    EXPECT_TRUE(Shown(ask));
    EXPECT_LT(ScaleOf(ask), 1.0f);  // popping up from nothing
    // Together with the next step this brackets the president's entrance between 0.38 and 0.42 s.
    Seconds(0.38);
    EXPECT_FALSE(Shown(president));
    Seconds(0.04);  // 0.42 s
    EXPECT_TRUE(Shown(president));
    EXPECT_FLOAT_EQ(ScaleOf(ask), 1);
    // None at 0.42 s but one at 0.58 s: the nuke is sent during the call, not by the press itself.
    EXPECT_TRUE(Nukes().empty());
    Seconds(0.16);  // 0.58 s
    EXPECT_TRUE(Shown(answer));
    EXPECT_FALSE(Shown(text));
    ASSERT_EQ(Nukes().size(), 1u);
    Seconds(0.1);  // 0.68 s
    EXPECT_TRUE(Shown(text));
    Seconds(0.8);  // 1.48 s: the asking half has shrunk away, the answer stays
    EXPECT_NEAR(ScaleOf(president), 0, 1e-4);
    EXPECT_NEAR(ScaleOf(ask), 0, 1e-4);
    EXPECT_NEAR(ScaleOf(answer), 1, 1e-4);
    EXPECT_NEAR(ScaleOf(text), 1, 1e-4);
    // All the while above the phone's top, upright.
    EXPECT_LT((Screen()->transform()->position() - character->PhoneTop->transform()->position()).Length(), 1e-3f);
    // The up vector's y above 0.999 allows a tilt of roughly two and a half degrees.
    EXPECT_GT((Screen()->transform()->rotation() * Vec3::Up()).y, 0.999f);
    Seconds(0.54);  // 2.02 s
    EXPECT_FALSE(Screen());
    EXPECT_EQ(Destroyed(trace), std::vector<std::string>{"Block nuke"});
    auto screens = trace.Events("screen");
    ASSERT_EQ(screens.size(), 2u);
    EXPECT_EQ(screens[0]["op"], "shown");
    EXPECT_EQ(screens[1]["op"], "gone");
}

TEST_F(CallPresidentTest, NothingAheadPlaysTheWholeCallAndSendsNoNuke) {
    // Behind, level with the runner, switched off, not an obstacle at all, and one already removed.
    CreateCourse({{"Behind", {0, 0, -8}}, {"Level", {1, 0, 0}}, {"Off", {0, 0, 20}, false, false}, {"Gone", {0, 0, 25}}});
    PlayStill();
    auto* plain = scene.CreateGameObject("Scenery", game->map()->obstaclesParent.get());
    plain->transform()->setPosition({0, 0, 15});
    // Appended after the four of the course, so indices 1 and 3 still mean Level and Gone. It lies
    // ahead at z 15, but without an Obstacles component it is no target.
    game->map()->obstacles.emplace_back(plain);
    // Done before the recorder exists, so this removal does not appear among the destroyed
    // obstacles checked at the end.
    game->map()->obstacles[3]->GetComponent<Orvane::Obstacles>()->DestroyObstacle("test");
    auto* app = SpawnCallApp();
    Frames(1);
    TraceRecorder trace;
    app->bAction->Press();
    Frames(1);
    // Read after the frames that have already run, so Level is put at the runner's actual depth;
    // an obstacle at equal depth does not count as ahead.
    const float runnerZ = character->transform()->position().z;
    game->map()->obstacles[1]->transform()->setPosition({1, 0, runnerZ});  // exactly level
    Seconds(0.7);
    EXPECT_TRUE(Shown(Picture("AnswerBubble/AnswerText")));  // the call goes on
    Seconds(1.0);
    EXPECT_TRUE(Nukes().empty());
    // The call leaves its one event even when it finds no target and sends nothing.
    ASSERT_EQ(trace.Events("nuke").size(), 1u);
    EXPECT_EQ(trace.Events("nuke")[0]["op"], "called");
    EXPECT_TRUE(Destroyed(trace).empty());
}

struct TargetCase {
    // Becomes the name of the test, so it must be unique and made of letters and digits only.
    const char* what;
    std::vector<ScreensWorld::ObstaclePlace> obstacles;
    // Name of the expected obstacle, looked up under the map's obstacle parent.
    const char* target;
};

class NukeTargetTest : public ScreensWorld, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(NukeTargetTest, FallsOnTheNearestObstacleAheadOnTheGroundUnderIt) {
    CreateCourse(GetParam().obstacles);
    PlayStill();
    auto* app = SpawnCallApp();
    Frames(1);
    TraceRecorder trace;
    app->bAction->Press();
    Seconds(0.6);
    ASSERT_EQ(Nukes().size(), 1u);
    engine::Transform* target = game->map()->obstaclesParent->Find(GetParam().target);
    ASSERT_TRUE(target);
    // This is the nuke's own object, which stands at the point of impact while its warhead falls
    // towards it in local space.
    const Vec3 at = Nukes()[0]->transform()->position(), expected = target->position();
    EXPECT_NEAR(at.x, expected.x, 1e-3f);
    EXPECT_NEAR(at.z, expected.z, 1e-3f);
    EXPECT_NEAR(at.y, 0, 1e-3f);  // the ground's top
    EXPECT_EQ(trace.Events("nuke").at(0)["target"], GetParam().target);
}

// The two tie cases use the same places in swapped order. For a runner at x 0 and z 0, Left and
// Right are both the root of 1 + 400, about 20.02, away, so only the order in the list decides and
// the answer flips with it.
INSTANTIATE_TEST_SUITE_P(
    Cases, NukeTargetTest,
    ::testing::Values(
        TargetCase{"TieGoesToTheEarlierInTheList", {{"Left", {-1, 0, 20}}, {"Right", {1, 0, 20}}}, "Left"},
        TargetCase{"TieGoesToTheEarlierWhateverTheSide", {{"Right", {1, 0, 20}}, {"Left", {-1, 0, 20}}}, "Right"},
        TargetCase{"NearestInSpaceNotInDepth", {{"Centre", {0, 0, 10}}, {"Side", {2.5f, 0, 9}}}, "Side"},
        TargetCase{"ComponentOnAChildCounts", {{"Plain", {0, 0, 15}}, {"Nested", {0, 0, 10}, true}}, "Nested"},
        TargetCase{"FloatingTargetHitOnTheGroundUnderIt", {{"High", {0, 3, 12}}}, "High"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(CallPresidentTest, ATargetOverNoGroundIsHitWhereItStands) {
    // With no ground below, the height stays at 2, whereas the High case above comes down from 3
    // to 0.
    CreateCourse({{"Floating", {0.5f, 2, 12}}}, /*ground=*/false);
    PlayStill();
    auto* app = SpawnCallApp();
    Frames(1);
    app->bAction->Press();
    Seconds(0.6);
    ASSERT_EQ(Nukes().size(), 1u);
    EXPECT_LT((Nukes()[0]->transform()->position() - Vec3{0.5f, 2, 12}).Length(), 1e-3f);
}

TEST_F(CallPresidentTest, TheBlastDestroysEveryObstacleItTouchesWithAnExplosionPerCollider) {
    // From the blast at z 20, Nested stands about 1.8 away and Outside 8.
    CreateCourse({{"Twin", {0, 0, 20}}, {"Nested", {1.5f, 0, 21}}, {"Outside", {0, 0, 28}}});
    PlayStill();
    auto* obstacles = game->map()->obstaclesParent.get();
    // A second collider on a child of Twin, and Nested's only collider two levels down.
    auto* wing = scene.CreateGameObject("Wing", obstacles->Find("Twin"));
    wing->transform()->setLocalPosition({-1.2f, 0.6f, 0});
    wing->AddComponent<engine::BoxCollider>()->setSize({0.6f, 0.6f, 0.6f});
    engine::Transform* nested = obstacles->Find("Nested");
    // With its own collider off, Nested can be reached only through the arm, so the blast has to
    // climb from the collider through Pivot to the obstacle.
    nested->gameObject()->GetComponent<engine::BoxCollider>()->setEnabled(false);
    auto* arm = scene.CreateGameObject("Arm", scene.CreateGameObject("Pivot", nested)->transform());
    arm->transform()->setLocalPosition({0, 0.5f, 0});
    arm->AddComponent<engine::BoxCollider>()->setSize({0.5f, 0.5f, 0.5f});
    Frames(1);
    TraceRecorder trace;
    // Dropped directly, without app or call, so the place of the blast does not depend on a
    // target.
    Orvane::Nuke* nuke = DropNuke({0, 0, 20});
    engine::GameObject* warhead = nuke->_nuke.get();
    const Vec3 start = warhead->transform()->localPosition();
    EXPECT_GT(start.y, 5.0f);  // falls from high above
    Frames(2);
    EXPECT_FALSE(nuke->exploded());
    EXPECT_FALSE(nuke->_vfxExplosionNuke->activeSelf());
    Seconds(0.3);
    ASSERT_TRUE(nuke->exploded());
    EXPECT_LT(warhead->transform()->localPosition().Length(), 1e-4f);
    EXPECT_FALSE(nuke->_nukeMesh->activeSelf());
    EXPECT_TRUE(nuke->_vfxExplosionNuke->activeSelf());
    // Twin is touched through two colliders yet destroyed once; only the explosions are counted
    // per collider.
    EXPECT_EQ(Destroyed(trace), (std::vector<std::string>{"Twin nuke", "Nested nuke"}));
    EXPECT_EQ(CountUnderMap("NukeExplosion"), 3);  // two for Twin's colliders, one for Nested's
    ASSERT_EQ(game->map()->obstacles.size(), 1u);
    EXPECT_EQ(game->map()->obstacles[0]->name, "Outside");
    EXPECT_EQ(trace.Sounds(), std::vector<std::string>{"Nuke"});
    Seconds(5.1);
    EXPECT_EQ(CountUnderMap("NukeExplosion"), 0);  // each goes after five seconds
}

TEST_F(CallPresidentTest, ANukeGoneBeforeItLandsNeverBursts) {
    CreateCourse({{"Block", {0, 0, 20}}});
    PlayStill();
    Frames(1);
    TraceRecorder trace;
    Orvane::Nuke* nuke = DropNuke({0, 0, 20});
    Frames(5);
    scene.Destroy(nuke->gameObject());
    // Longer than the whole fall, which the blast test sees end within two frames and 0.3 s, so a
    // burst still pending would show.
    Seconds(0.5);
    EXPECT_TRUE(Destroyed(trace).empty());
    EXPECT_TRUE(trace.Events("nuke").empty());
    EXPECT_EQ(game->map()->obstacles.size(), 1u);
}

TEST_F(CallPresidentTest, TheNukeGoesSevenSecondsAfterItCame) {
    CreateCourse({{"Block", {0, 0, 30}}});
    PlayStill();
    auto* app = SpawnCallApp();
    Frames(1);
    app->bAction->Press();
    Seconds(0.6);
    ASSERT_EQ(Nukes().size(), 1u);
    // This is 7.5 s after the press, so a nuke that came between 0.5 and 0.6 s after it is not yet
    // seven seconds old; the next 0.2 s takes it past that.
    Seconds(6.9);
    EXPECT_EQ(Nukes().size(), 1u);
    Seconds(0.2);
    EXPECT_TRUE(Nukes().empty());
}

TEST_F(CallPresidentTest, LeavingPlayingRemovesTheCallAtOnceAndItsStepsNeverRun) {
    CreateCourse({{"Block", {0, 0, 30}}});
    PlayStill();
    auto* app = SpawnCallApp();
    Frames(1);
    TraceRecorder trace;
    app->bAction->Press();
    // Early enough that neither the president nor the nuke has come.
    Seconds(0.3);
    // The Ref allows the screen to be checked twice: first switched off, then, a frame later,
    // destroyed.
    engine::Ref<engine::GameObject> screen(Screen()->gameObject());
    game->setState(Orvane::Game::States::Lose);
    EXPECT_FALSE(screen->activeSelf());  // off the screen in the very frame
    Frames(1);
    EXPECT_FALSE(screen);
    // Runs to 1.3 s after the press, well past the moment the nuke would have been sent.
    Seconds(1.0);
    EXPECT_TRUE(Nukes().empty());
    EXPECT_TRUE(trace.Events("nuke").empty());
}

}  // namespace
}  // namespace screens_test
