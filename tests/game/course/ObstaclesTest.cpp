// Obstacles on a small map: the fatal touch, the invincible runner, difficulty, animation speed and
// the breakable wall.
#include <algorithm>

#include "CourseWorld.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/app/EngineState.hpp"
#include "engine/log/Log.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/store/KeyValueStore.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/time/Time.hpp"
#include "engine/ui/Image.hpp"
#include "game/core/Game.hpp"
#include "game/core/Map.hpp"
#include "game/course/Obstacles.hpp"
#include "game/course/WallBreakable.hpp"
#include "game/runner/Cam.hpp"
#include "game/runner/Character.hpp"
#include "game/runner/Player.hpp"

using namespace Orvane;
using course_test::CourseWorld;
using States = Game::States;

namespace {

// Compares addresses, so the object is never dereferenced. A null argument matches any entry whose
// reference is empty.
bool Listed(Map* map, engine::GameObject* go) {
    return std::any_of(map->obstacles.begin(), map->obstacles.end(), [go](auto& r) { return r.get() == go; });
}

class ObstaclesTest : public CourseWorld {};

// Losing the use of apps marks the moment of the fatal touch, while the game state stays Playing
// until the lose half a second later. Several tests here wait for the one and then measure to the
// other.
TEST_F(ObstaclesTest, FatalTouchThrowsTheRunnerBackAndLosesHalfASecondLater) {
    Boot("Maps/TwoObstacles");
    ASSERT_TRUE(RunUntil([&] { return !player->canUseApps; }, 2)) << "the runner never reached the obstacle";
    const double hitAt = engine::Time::time;
    EXPECT_EQ(runner->runSpeed, 0);
    EXPECT_FALSE(runner->animator()->enabled());
    EXPECT_FALSE(runner->rb()->freezeRotation);
    EXPECT_EQ(Sounds("Death"), 1);
    // The throw is read from the body's velocity one step after the touch, once physics has run
    // with it.
    Frames(1);
    EXPECT_LT(runner->rb()->velocity().z, 0) << "thrown back along the course";
    EXPECT_GT(runner->rb()->velocity().y, 0) << "and up";

    ASSERT_TRUE(RunUntil([&] { return game->state() != States::Playing; }, 1));
    EXPECT_EQ(game->state(), States::Lose);
    // The state is looked at between frames of 0.02 s, so the measured time can be one whole frame
    // off; the extra 0.001 covers rounding.
    EXPECT_NEAR(engine::Time::time - hitAt, 0.5, 0.021);
}

TEST_F(ObstaclesTest, AFatalTouchBurstsFlashesAndRumblesAndTheKnockLandsBeforeTheLose) {
    Boot("Maps/TwoObstacles");
    ASSERT_TRUE(RunUntil([&] { return !player->canUseApps; }, 2));
    auto hits = Traced("hit");
    ASSERT_EQ(hits.size(), 1u);
    engine::Vec3 at{hits[0]["at"][0], hits[0]["at"][1], hits[0]["at"][2]};
    EXPECT_LT((at - runner->transform()->position()).Length(), 1.0f) << "at the contact";
    ASSERT_TRUE(scene.Find("Hit")) << "the burst";
    engine::GameObject* flash = scene.Find("HitFlash");
    ASSERT_TRUE(flash);
    EXPECT_GT(flash->GetComponentInChildren<engine::Image>()->color.a, 0.3f);
    auto haptics = Traced("haptic");
    ASSERT_FALSE(haptics.empty());
    EXPECT_EQ(haptics.back().value("kind", ""), "heavy");
    float highest = 0, shaken = 0;
    // Follows the roughly 25 frames between touch and lose, keeping the peaks: the shake swings
    // and the body comes down again, so the values at the end alone would not show either.
    while (game->state() == States::Playing) {
        Frames(1);
        highest = std::max(highest, runner->transform()->position().y);
        shaken = std::max(shaken, cam->ovCamera->shakeOffset.Length());
    }
    EXPECT_GT(shaken, 0.1f) << "the picture shakes";
    EXPECT_FALSE(scene.Find("HitFlash")) << "a moment's flash";
    EXPECT_LT(highest, 0.35f) << "knocked back, not leaping";
    EXPECT_LT(runner->transform()->position().y, 0.1f) << "down again by the lose";
}

// With reduce motion the same touch loses at the same moment, with no shake, no screen flash and
// no white glare in the burst (its stars still fly).
TEST_F(ObstaclesTest, WithReducedMotionAFatalTouchNeitherShakesNorFlashesAndLosesOnTime) {
    // Set before Boot so that the setting is in place while the world is created. It goes into the
    // test's own store and does not reach other tests.
    engine::KeyValueStore::Default().SetInt("REDUCEMOTION1", 1);
    Boot("Maps/TwoObstacles");
    ASSERT_TRUE(RunUntil([&] { return !player->canUseApps; }, 2));
    const double hitAt = engine::Time::time;
    auto hits = Traced("hit");
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0]["flash"], 0);
    EXPECT_FALSE(scene.Find("HitFlash"));
    engine::GameObject* burst = scene.Find("Hit");
    ASSERT_TRUE(burst);
    // Gives the burst's particle systems time to start, so that the check on Flash tells one held
    // back from one that has merely not begun.
    Frames(2);
    // Gives null for a missing child or component, which is why both are asserted before isPlaying
    // is asked.
    auto particles = [&](const char* child) {
        engine::Transform* t = burst->transform()->Find(child);
        return t ? t->gameObject()->GetComponent<engine::ParticleSystem>() : nullptr;
    };
    ASSERT_TRUE(particles("Flash") && particles("Stars"));
    EXPECT_FALSE(particles("Flash")->isPlaying());
    EXPECT_TRUE(particles("Stars")->isPlaying());
    float moved = 0;
    while (game->state() == States::Playing) {
        Frames(1);
        moved = std::max(moved, cam->ovCamera->shakeOffset.Length());
    }
    // Exactly zero is meant: with reduced motion the shake is absent, not just weaker.
    EXPECT_EQ(moved, 0) << "the picture stays still";
    EXPECT_EQ(game->state(), States::Lose);
    EXPECT_NEAR(engine::Time::time - hitAt, 0.5, 0.021);
}

TEST_F(ObstaclesTest, ASecondTouchOfTheFallingBodyIsSilentAndLosesNothingMore) {
    Boot("Maps/TwoObstacles");
    ASSERT_TRUE(RunUntil([&] { return !player->canUseApps; }, 2));
    // Five frames are 0.1 s, so the second touch falls well inside the half second before the
    // lose.
    Frames(5);
    // The dead body lands against the other obstacle before the lose comes.
    PlaceRunner(MapChild("Obstacles/Second")->transform()->position() + engine::Vec3{0, 0.2f, -0.85f});
    // Has to follow PlaceRunner, which clears the velocity. Moving forward along z drives the body
    // into the obstacle just ahead of it.
    runner->rb()->setVelocity({0, 0, 6});
    // Longer than the 0.4 s or so left until the lose, so a second death sound or a second lose
    // would have had time to appear.
    Seconds(1);
    EXPECT_EQ(Sounds("Death"), 1);
    EXPECT_EQ(StatesEntered("Lose"), 1);
    EXPECT_EQ(game->state(), States::Lose);
}

TEST_F(ObstaclesTest, InvincibleRunnerDestroysWhatBreaksAndBouncesOffWhatDoesNot) {
    Boot("Maps/TwoObstacles");
    runner->invincible = true;
    // Held through Ref because the objects may be destroyed during the run: a reference then tests
    // false, where a plain pointer would dangle.
    engine::Ref<engine::GameObject> first(MapChild("Obstacles/First"));
    engine::Ref<engine::GameObject> second(MapChild("Obstacles/Second"));
    ASSERT_TRUE(first && second);
    ASSERT_EQ(map()->obstacles.size(), 2u);

    ASSERT_TRUE(RunUntil([&] { return !first; }, 2)) << "the plain obstacle was not destroyed";
    EXPECT_EQ(map()->obstacles.size(), 1u);
    EXPECT_FALSE(Listed(map(), first.get()));
    EXPECT_TRUE(MapChild("BurstCoral")) << "its effect goes under the map";
    EXPECT_EQ(Traced("haptic").size(), 1u);
    EXPECT_GT(runner->runSpeed, 0);

    // The solid one pushes the runner back and up instead.
    ASSERT_TRUE(RunUntil([&] { return runner->rb()->velocity().y > 2; }, 2)) << "no bounce";
    EXPECT_LT(runner->rb()->velocity().z, -5);
    EXPECT_TRUE(second);
    EXPECT_TRUE(Listed(map(), second.get()));

    // Long enough both for the effect to remove itself and for a lose, which follows a fatal touch
    // by half a second, to have shown up.
    Seconds(1.5);
    EXPECT_FALSE(MapChild("BurstCoral")) << "the effect removes itself";
    EXPECT_EQ(game->state(), States::Playing);
    EXPECT_TRUE(player->canUseApps);
    EXPECT_EQ(Sounds("Death"), 0);
}

TEST_F(ObstaclesTest, HardObstaclesArePresentAtTheBuildsDifficulty) {
    // The run is not started: difficulty is settled when the obstacles are created, so the first
    // frame is enough.
    Boot("Maps/TwoObstacles", false);
    EXPECT_EQ(MapChild("Obstacles/First")->GetComponent<Obstacles>()->GameDifficulty(), 2);
    EXPECT_TRUE(MapChild("Obstacles/Second")->activeSelf());
}

TEST_F(ObstaclesTest, DestroyingTwiceInOneStepSpawnsOneEffect) {
    Boot("Maps/TwoObstacles", false);
    auto* first = MapChild("Obstacles/First")->GetComponent<Obstacles>();
    first->DestroyObstacle();
    // No frame runs between the two calls, so the second finds the obstacle on its way out but
    // still there. It must add no second effect and take nothing more off the list.
    first->DestroyObstacle();
    int effects = 0;
    // The comparison adds 1 for each child of that name and 0 for the others.
    for (auto* t : map()->transform()->children()) effects += t->gameObject()->name == "BurstCoral";
    EXPECT_EQ(effects, 1);
    EXPECT_EQ(map()->obstacles.size(), 1u);
}

TEST_F(ObstaclesTest, BrokenWallBurstsIntoShrinkingPiecesThatOutliveIt) {
    Boot("Maps/BreakableWall");
    runner->invincible = true;
    engine::Ref<engine::GameObject> wall(MapChild("Obstacles/Wall"));
    ASSERT_TRUE(wall);
    // This plain pointer stays usable after the wall is gone because the pieces are moved under
    // the map when it breaks, as checked below.
    engine::GameObject* pieces = wall->GetComponent<WallBreakable>()->fractures.get();
    ASSERT_TRUE(pieces && !pieces->activeSelf());
    std::vector<engine::Vec3> start;
    // The pieces are still inactive here, so the search has to include inactive objects. The
    // positions are matched by index with the bodies found later, which needs the same order and
    // number.
    for (auto* b : pieces->GetComponentsInChildren<engine::Rigidbody>(true)) start.push_back(b->transform()->position());
    ASSERT_GT(start.size(), 8u);

    ASSERT_TRUE(RunUntil([&] { return !wall; }, 2));
    ASSERT_TRUE(pieces->activeInHierarchy());
    EXPECT_EQ(pieces->transform()->parent(), map()->transform());
    auto sound = Traced("sound", "BreakableWall");
    ASSERT_EQ(sound.size(), 1u);
    EXPECT_FLOAT_EQ(sound[0]["pitch"].get<float>(), 0.8f);

    Seconds(0.5);
    // Searches active bodies only, so a piece that stayed hidden shows up as a difference in
    // number, before any index is used.
    auto bodies = pieces->GetComponentsInChildren<engine::Rigidbody>();
    ASSERT_EQ(bodies.size(), start.size());
    for (size_t i = 0; i < bodies.size(); ++i) {
        EXPECT_GT((bodies[i]->transform()->position() - start[i]).Length(), 1.0f)
            << bodies[i]->gameObject()->name << " did not fly";
        EXPECT_LT(bodies[i]->transform()->localScale().x, 1.0f) << "shrinking";
    }
    // The runner went through its own debris without being knocked back.
    EXPECT_GT(RunnerPosition().z, 30);
    EXPECT_EQ(game->state(), States::Playing);

    // Brings the time since the break to 2.1 s, just past the 2 s that a piece lives.
    Seconds(1.6);
    EXPECT_TRUE(pieces->GetComponentsInChildren<engine::Rigidbody>().empty()) << "each piece goes after 2 s";
}

// ------------------------------------------------------------------------------ in code

// An obstacle at a chosen game difficulty (the build's switches are constants).
class LevelledObstacle : public Obstacles {
public:
    // Shared by all instances and not reset by the fixture, so a test that changes it puts it back
    // to 2 at the end.
    static inline int level = 2;

protected:
    // With abHarder this turns the level into the pair of switches that DifficultyLevel reads: 0
    // gives (true, false), 2 gives (false, true) and 1 gives (false, false), which leads back to
    // 1.
    bool abEasierV2() const override { return level == 0; }
    bool abHarder() const override { return level == 2; }
};

// A bare scene without engine systems, resources or a real map, so each test builds just the
// objects it needs. Time passes only through Frames.
class ObstacleInCode : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetStderrEnabled(false); }
    void TearDown() override {
        scene.Quit();
        engine::Log::SetStderrEnabled(true);
    }
    // An active obstacle object built inactive, so its creation runs with everything in place.
    template <typename T = Obstacles>
    T* Make(Difficulty d, engine::Transform* parent = nullptr) {
        auto* go = scene.CreateGameObject("Obstacle", parent);
        go->SetActive(false);
        auto* o = go->AddComponent<T>();
        // The object is handed back still inactive. The test can add animators or a parent's
        // settings first and then has to activate it itself.
        o->difficulty = d;
        return o;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Tick(0.02);
    }
    engine::EngineState state;  // the test's own clock
    engine::EngineState::Scope scope{state};
    engine::Scene scene;
};

TEST(ObstacleDifficulty, LevelFollowsTheSwitches) {
    EXPECT_EQ(Obstacles::DifficultyLevel(true, true), 0);
    // The easier switch wins when both are on, hence 0 for (true, true) as well.
    EXPECT_EQ(Obstacles::DifficultyLevel(true, false), 0);
    EXPECT_EQ(Obstacles::DifficultyLevel(false, true), 2);
    EXPECT_EQ(Obstacles::DifficultyLevel(false, false), 1);
}

TEST_F(ObstacleInCode, ObstaclesAboveTheGameDifficultyHideButStayListed) {
    struct Case {
        int level;
        bool easy, normal, hard;
    } cases[] = {{0, true, false, false}, {1, true, true, false}, {2, true, true, true}};
    for (const Case& c : cases) {
        LevelledObstacle::level = c.level;
        auto* root = scene.CreateGameObject("Map");
        // The root sleeps while the tree is built. Activating the obstacles below does not wake
        // them yet, since their parent is still inactive; map and obstacles come alive together
        // once the root is switched on.
        root->SetActive(false);
        auto* mapComponent = root->AddComponent<Map>();
        auto* parent = scene.CreateGameObject("Obstacles", root->transform());
        mapComponent->obstaclesParent = parent->transform();
        auto* easy = Make<LevelledObstacle>(Difficulty::Easy, parent->transform());
        auto* normal = Make<LevelledObstacle>(Difficulty::Normal, parent->transform());
        auto* hard = Make<LevelledObstacle>(Difficulty::Hard, parent->transform());
        for (auto* o : {easy, normal, hard}) o->gameObject()->SetActive(true);
        root->SetActive(true);
        // Each obstacle was switched on by hand above, so one that is off here has hidden itself.
        // The list still holds all three, because a hidden obstacle remains part of the map.
        EXPECT_EQ(easy->gameObject()->activeSelf(), c.easy) << "level " << c.level;
        EXPECT_EQ(normal->gameObject()->activeSelf(), c.normal) << "level " << c.level;
        EXPECT_EQ(hard->gameObject()->activeSelf(), c.hard) << "level " << c.level;
        EXPECT_EQ(mapComponent->obstacles.size(), 3u);
        scene.Destroy(root);
        // Lets the destroyed tree go before the next level builds its own.
        Frames(1);
    }
    LevelledObstacle::level = 2;
}

TEST_F(ObstacleInCode, EasierGamesRunObstacleAnimationsSlower) {
    LevelledObstacle::level = 0;
    auto* o = Make<LevelledObstacle>(Difficulty::Easy);
    auto* anim = o->gameObject()->AddComponent<engine::Animator>();
    o->gameObject()->SetActive(true);
    EXPECT_EQ(o->baseAnimSpeed(), 0.75f);
    // 60 frames are 1.2 s, past the one second for which the creation sets speed 1. What remains
    // is the speed restored afterwards, which must be the base speed of 0.75 and not 1.
    Frames(60);
    EXPECT_FLOAT_EQ(anim->speed, 0.75f);
    LevelledObstacle::level = 2;
}

TEST_F(ObstacleInCode, TheLastAnimSpeedCallDecidesWhenTheSpeedComesBack) {
    auto* o = Make(Difficulty::Easy);
    auto* own = o->gameObject()->AddComponent<engine::Animator>();
    auto* child = scene.CreateGameObject("Arm", o->transform())->AddComponent<engine::Animator>();
    auto* hidden = scene.CreateGameObject("Hidden", o->transform());
    hidden->SetActive(false);
    auto* asleep = hidden->AddComponent<engine::Animator>();
    o->gameObject()->SetActive(true);
    Frames(60);  // past the creation's own AnimSpeed(1, 1)

    o->AnimSpeed(3, 0);  // frozen for 3 s
    // Half a second into the freeze, both the obstacle's own animator and the one on its child
    // must be stopped.
    Frames(25);
    EXPECT_EQ(own->speed, 0);
    EXPECT_EQ(child->speed, 0);
    Frames(25);
    o->AnimSpeed(3, 0.5f);  // 1 s later: half speed for 3 s
    EXPECT_EQ(own->speed, 0.5f);
    EXPECT_EQ(child->speed, 0.5f);
    // 125 frames are 2.5 s. The first call would have restored the speed at 3 s, which has now
    // passed, while the second still has half a second to run.
    Frames(125);  // 3.5 s after the first call: its restore was cancelled
    EXPECT_EQ(own->speed, 0.5f);
    EXPECT_EQ(child->speed, 0.5f);
    // Another 0.6 s makes 3.1 s since the second call, so its own restore has happened and the
    // speed is back at the base of 1.
    Frames(30);  // 4.1 s
    EXPECT_EQ(own->speed, 1);
    EXPECT_EQ(child->speed, 1);
    EXPECT_EQ(asleep->speed, 1) << "an inactive animator is left alone";
}

}  // namespace
