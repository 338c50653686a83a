// The crowd app and its followers on the real runner and obstacles: gathering, release, the
// choice of targets through their marks, the rush and the explosions.
#include <gtest/gtest.h>

#include "AttackWorld.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/Text.hpp"
#include "game/apps/BtDiscord.hpp"
#include "game/apps/CharaDiscord.hpp"
#include "game/core/Map.hpp"
#include "game/course/Obstacles.hpp"
#include "game/runner/Character.hpp"

namespace apps_test {
namespace {

using engine::Vec3;

// The tests place obstacles on the map, add a BtDiscord and tap it, then follow the released
// CharaDiscord objects through their targets, the isTargeted marks on the obstacles and the
// recorded traces and sounds. A follower marks the obstacle it takes so that the next one passes
// it over, and frees that mark when it blows up on something else. Most of the state lives in the
// map's obstacle list, which a test running several cases has to empty between them.
class CrowdAppTest : public AttackWorld {
protected:
    void SetUp() override {
        AttackWorld::SetUp();
        BootStill();
    }
    // Leaves out followers already being destroyed, which the scene search can still return.
    // Without this, one that has just exploded would count as alive.
    std::vector<Orvane::CharaDiscord*> Followers() {
        std::vector<Orvane::CharaDiscord*> out;
        for (auto* f : scene.FindComponents<Orvane::CharaDiscord>())
            if (!f->gameObject()->destroying()) out.push_back(f);
        return out;
    }
    static Orvane::Obstacles* ObstacleOf(engine::GameObject* go) { return go->GetComponent<Orvane::Obstacles>(); }
    std::string Counter(Orvane::BtDiscord* app) const { return app->tChara->text; }
};

// Gathering happens at 0, 1.5 and 3.0 s, so three are ready at the tap. The loop samples before
// each wait, at 0, 0.25 and 0.5 s after it: 1, 2, 3 followers are out while the counter falls 2,
// 1, 0.
TEST_F(CrowdAppTest, GathersOneEveryOneAndAHalfSecondsAndReleasesThemAQuarterSecondApart) {
    for (int i = 0; i < 3; ++i) AddObstacle("Block", {-2.0f + 2 * i, 0, 60.0f + 10 * i}, "Block" + std::to_string(i));
    auto* app = AddApp<Orvane::BtDiscord>("BtDiscord");
    EXPECT_EQ(Counter(app), "1") << "the first at once";
    Seconds(3.0);
    EXPECT_EQ(app->nbChara, 3);
    EXPECT_EQ(Counter(app), "3");
    Tap(app);
    std::vector<size_t> released;
    std::vector<std::string> shown;
    for (int step = 0; step < 3; ++step) {
        released.push_back(Followers().size());
        shown.push_back(Counter(app));
        Seconds(0.25);
    }
    EXPECT_EQ(released, (std::vector<size_t>{1, 2, 3}));
    EXPECT_EQ(shown, (std::vector<std::string>{"2", "1", "0"}));
    EXPECT_EQ(Sounds("BubblePop"), 3);
    // Each took its own obstacle.
    std::set<engine::GameObject*> targets;
    // The set drops duplicates, so a size of three needs three living followers with three
    // different targets. The blocks stand 60 or more ahead so that none is reached before this
    // check.
    for (auto* f : Followers()) targets.insert(f->target());
    EXPECT_EQ(targets.size(), 3u);
}

TEST_F(CrowdAppTest, ATapWithNobodyGatheredOnlyPresses) {
    auto* app = AddApp<Orvane::BtDiscord>("BtDiscord");
    // A new app already holds one follower, so the count is emptied by hand.
    app->nbChara = 0;
    Tap(app);
    Frames(2);
    EXPECT_TRUE(Followers().empty());
    EXPECT_EQ(Sounds("BubblePop"), 0);
}

TEST_F(CrowdAppTest, AFollowerWithNothingFreeAheadExplodesWhereItSpawned) {
    struct Case {
        const char* what;
        Vec3 at;
        bool taken;
    };
    for (const Case& c : {Case{"only behind or level", {0, 0, -3}, false}, Case{"ahead but taken", {0, 0, 30}, true}}) {
        SCOPED_TRACE(c.what);
        auto* o = AddObstacle("Block", c.at, "Block");
        // Only a thousandth behind the runner: the search must want obstacles truly ahead, so this
        // one may not be chosen in either case.
        AddObstacle("Block", {2, 0, RunnerPosition().z - 1e-3f}, "Level");
        ObstacleOf(o)->isTargeted = c.taken;
        auto* app = AddApp<Orvane::BtDiscord>("BtDiscord");
        Tap(app);
        Frames(2);
        EXPECT_TRUE(Followers().empty());
        engine::GameObject* pop = MapChildNamed("CrowdPop");
        ASSERT_TRUE(pop);
        EXPECT_NEAR(Vec3::Distance(pop->transform()->position(), RunnerPosition() + Vec3{0, 1, 0}), 0, 0.6f);
        EXPECT_TRUE(Traced("obstacle").empty());
        // The map is shared by both cases, so everything is cleared by hand. A CrowdPop left over
        // from the first would be found in the second and hide a missing explosion.
        for (auto& e : map()->obstacles) scene.Destroy(e.get());
        map()->obstacles.clear();
        scene.Destroy(app->gameObject());
        scene.Destroy(pop);
        Frames(1);
    }
}

TEST_F(CrowdAppTest, AFollowerWhoseTargetVanishedSearchesAgainFromWhereItIs) {
    auto* nearer = AddObstacle("Block", {0, 0, 40}, "Nearer");
    auto* further = AddObstacle("Block", {2, 0, 80}, "Further");
    auto* app = AddApp<Orvane::BtDiscord>("BtDiscord");
    Tap(app);
    Frames(2);
    ASSERT_EQ(Followers().size(), 1u);
    Orvane::CharaDiscord* f = Followers()[0];
    EXPECT_EQ(f->target(), nearer);
    EXPECT_TRUE(ObstacleOf(nearer)->isTargeted);
    EXPECT_FALSE(ObstacleOf(further)->isTargeted);
    // The loss is credited to another app, so the "by" check further down can only be met by the
    // follower's own hit.
    ObstacleOf(nearer)->DestroyObstacle("BtFire");
    Frames(2);
    EXPECT_EQ(f->target(), further);
    EXPECT_TRUE(ObstacleOf(further)->isTargeted);
    // Measured from the follower's present position; a dot product above 0.999 allows about 2.6
    // degrees of error.
    const Vec3 towards = (further->transform()->position() - f->transform()->position()).Normalized();
    EXPECT_GT(Vec3::Dot(f->transform()->forward(), towards), 0.999f) << "turned from where it was";
    ASSERT_TRUE(RunUntil([&] { return Followers().empty(); }, 4));
    EXPECT_EQ(Traced("obstacle", "Further").at(0).value("by", ""), "CharaDiscord");
    EXPECT_FALSE(Listed(further));
}

TEST_F(CrowdAppTest, AFollowerMeetingAnotherObstacleBlowsItUpAndReleasesItsOwnMark) {
    auto* target = AddObstacle("Block", {2, 0, 30}, "Target");
    // (1, 0, 15) is half of (2, 0, 30), so it lies on the straight line from the origin to the
    // target. Its mark keeps the search from choosing it although it is nearer, which makes the
    // meeting an accident.
    auto* inTheWay = AddObstacle("Block", {1, 0, 15}, "InTheWay");
    ObstacleOf(inTheWay)->isTargeted = true;  // someone else's
    auto* app = AddApp<Orvane::BtDiscord>("BtDiscord");
    Tap(app);
    Frames(2);
    ASSERT_EQ(Followers().size(), 1u);
    EXPECT_EQ(Followers()[0]->target(), target);
    ASSERT_TRUE(RunUntil([&] { return Followers().empty(); }, 3));
    EXPECT_EQ(Traced("obstacle").size(), 1u);
    EXPECT_EQ(Traced("obstacle", "InTheWay").size(), 1u);
    EXPECT_TRUE(Listed(target));
    EXPECT_FALSE(ObstacleOf(target)->isTargeted) << "free for the next follower";
    EXPECT_EQ(MapChildrenNamed("CrowdPop"), 1);
}

}  // namespace
}  // namespace apps_test
