// The shipped obstacle kit and course templates keep the rules the course code relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "engine/anim/Animator.hpp"
#include "engine/app/EngineState.hpp"
#include "engine/app/Registration.hpp"
#include "engine/log/Log.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/resources/Template.hpp"
#include "engine/time/Time.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/apps/Battery.hpp"
#include "game/apps/BtApp.hpp"
#include "game/scene/GameRegistration.hpp"
#include "game/course/AutoDestroy.hpp"
#include "game/course/FadeNearCamera.hpp"
#include "game/course/Gate.hpp"
#include "game/course/Obstacles.hpp"
#include "game/course/SideRoad.hpp"
#include "game/course/Slot.hpp"
#include "game/course/WallBreakable.hpp"
#include "game/course/Water.hpp"

using namespace Orvane;
using engine::GameObject;
using engine::Layers;

namespace {

// Checks the shipped resources alone, without the fixture maps. Tests that only inspect how a
// template is put together use Load; those that need frames, physics queries or world positions
// use Spawn, which puts a live copy into the scene.
class KitTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderrEnabled(false);
        engine::Resources::SetRoots({RH_RESOURCES_DIR});
        engine::RegisterEngineComponents();
        RegisterGameComponents();
        engine::InstallEngineSystems(scene, false);
    }
    void TearDown() override {
        scene.Quit();
        engine::Log::SetStderrEnabled(true);
    }
    // A missing template is recorded as a failure but does not stop the test, since a function
    // that returns a value cannot use ASSERT. The caller gets null and has to check it before use.
    static std::shared_ptr<engine::Template> Load(const std::string& path) {
        auto t = engine::Resources::Load<engine::Template>(path);
        EXPECT_TRUE(t) << path;
        return t;
    }
    // Returns null when the template did not load, so tests assert the result before they go on.
    GameObject* Spawn(const std::string& path, engine::Vec3 at = {}) {
        auto t = Load(path);
        return t ? scene.Instantiate(*t->root(), nullptr, at) : nullptr;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Tick(0.02);
    }
    static std::vector<std::string> ObstacleTemplates() {
        std::vector<std::string> out;
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test. Effects kept under Obstacles/Fx/ are left out because they would otherwise
        // be held to the rules for obstacles, such as having an Obstacles component on the root.
        for (auto& p : engine::Resources::List(typeid(engine::Template), "Obstacles"))
            if (p.rfind("Obstacles/Fx/", 0) != 0) out.push_back(p);
        return out;
    }
    // Declared before the scope and the scene because members are destroyed in reverse order: the
    // state must outlive both.
    engine::EngineState state;  // the test's own clock
    engine::EngineState::Scope scope{state};
    engine::Scene scene;
};

TEST_F(KitTest, EveryObstacleIsSolidOnTheObstacleLayerWithItsEffects) {
    auto paths = ObstacleTemplates();
    // A wrong folder or an empty listing would let the loop below pass without checking anything;
    // this minimum stops that.
    ASSERT_GE(paths.size(), 8u);
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        auto t = Load(path);
        GameObject* root = t->root();
        auto* obstacle = root->GetComponent<Obstacles>();
        ASSERT_TRUE(obstacle);
        EXPECT_EQ(root->layer, Layers::Obstacle);
        ASSERT_TRUE(obstacle->fxStunned);
        EXPECT_FALSE(obstacle->fxStunned->activeSelf()) << "shown only while stunned";
        auto burst = obstacle->fxDestroy.get();
        ASSERT_TRUE(burst) << obstacle->fxDestroy.path;
        EXPECT_TRUE(burst->root()->GetComponent<AutoDestroy>()) << "the burst must remove itself";

        GameObject* pieces = nullptr;
        // The pieces of a breakable wall are debris, hidden until it breaks, so their colliders
        // are exempt from the layer and trigger rules. For other kinds of obstacle this stays null
        // and no collider is skipped.
        if (auto* wall = dynamic_cast<WallBreakable*>(obstacle)) pieces = wall->fractures.get();
        int solid = 0;
        for (auto* col : root->GetComponentsInChildren<engine::Collider>(true)) {
            if (pieces && col->transform()->IsChildOf(pieces->transform())) continue;
            ++solid;
            EXPECT_EQ(col->gameObject()->layer, Layers::Obstacle) << col->gameObject()->name;
            EXPECT_FALSE(col->isTrigger()) << col->gameObject()->name;
            if (col->gameObject() != root) {
                // Contacts on a child's collider reach the root's component through the root's body.
                auto* body = root->GetComponent<engine::Rigidbody>();
                EXPECT_TRUE(body && body->isKinematic) << col->gameObject()->name << " reports to nobody";
            }
        }
        // Colliders among the pieces are not counted, so a wall whose intact model has no collider
        // of its own fails here.
        EXPECT_GT(solid, 0);
    }
}

TEST_F(KitTest, TheBreakableWallIsCutIntoBodiesBeforehand) {
    auto t = Load("Obstacles/WallBreakable");
    auto* wall = t->root()->GetComponent<WallBreakable>();
    ASSERT_TRUE(wall && wall->model && wall->fractures);
    // Model and pieces start in opposite states: the whole wall is seen and the pieces wait
    // hidden. Were both active, the wall would be drawn twice and its loose bodies would already
    // be simulated.
    EXPECT_TRUE(wall->model->activeSelf());
    EXPECT_FALSE(wall->fractures->activeSelf());
    ASSERT_GE(wall->fractures->transform()->childCount(), 8);
    for (auto* piece : wall->fractures->transform()->children()) {
        auto* body = piece->gameObject()->GetComponent<engine::Rigidbody>();
        ASSERT_TRUE(body) << piece->gameObject()->name;
        // A kinematic body ignores forces and would hang in place when the wall breaks.
        EXPECT_FALSE(body->isKinematic);
        EXPECT_TRUE(piece->gameObject()->GetComponent<engine::BoxCollider>());
    }
}

// Samples a point of the moving part twice, then asks the physics world whether the part's
// collider is at the later place. That separates an animation that does not run from one that
// moves the picture and leaves the collider behind.
TEST_F(KitTest, MovingObstaclesCarryTheirCollidersWithTheAnimation) {
    struct Case {
        const char* path;
        const char* part;
        engine::Vec3 probe;  // a point of the moving part, in its own space
    } cases[] = {{"Obstacles/Hammer", "Pivot/Head", {}},
                 {"Obstacles/SpinBar", "Rotor/Bar", {2.5f, 0, 0}},  // near the bar's end
                 {"Obstacles/Slider", "Block", {}}};
    auto& world = engine::PhysicsWorld::Of(scene);
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The copies stand at x = 40, 80 and 120, so an overlap query for one cannot pick up a
        // collider of its neighbour.
        GameObject* go = Spawn(c.path, {x += 40, 0, 0});
        ASSERT_TRUE(go && go->GetComponent<engine::Animator>());
        engine::Transform* part = go->transform()->Find(c.part);
        ASSERT_TRUE(part);
        Frames(2);
        const engine::Vec3 before = part->TransformPoint(c.probe);
        // 35 frames of 0.02 s are 0.7 s of animation. A part that happened to be back at its
        // starting point after exactly that time would look still, so keep this in mind when
        // changing an animation's length.
        Frames(35);
        const engine::Vec3 after = part->TransformPoint(c.probe);
        EXPECT_GT((after - before).Length(), 0.5f) << "it does not move";
        // The small radius of 0.1 means that the collider has to be at the probe itself, not
        // merely somewhere near it.
        auto hits = world.OverlapSphere(after, 0.1f, Layers::Mask(Layers::Obstacle));
        auto* col = part->gameObject()->GetComponent<engine::Collider>();
        EXPECT_NE(std::find(hits.begin(), hits.end(), col), hits.end()) << "the collider stayed behind";
    }
}

TEST_F(KitTest, EveryBonusChunkHasOneBatteryInALaneOfItsOwn) {
    // The bonus track never lays the same chunk twice in a row: each battery is a steer away.
    std::set<float> lanes;
    int chunks = 0;
    for (const std::string& path : engine::Resources::List(typeid(engine::Template), "Course/Chunks")) {
        SCOPED_TRACE(path);
        ++chunks;
        std::vector<float> batteries;
        // Looks at direct children of the chunk only and takes the child's own x as the lane, even
        // if the Battery component sits deeper inside that child. An offset within the child is
        // therefore not seen here.
        for (auto* t : Load(path)->root()->transform()->children())
            if (t->gameObject()->GetComponentInChildren<Battery>()) batteries.push_back(t->localPosition().x);
        // Must stop the test rather than just record a failure, because the next line reads the
        // first element.
        ASSERT_EQ(batteries.size(), 1u);
        lanes.insert(batteries[0]);
    }
    EXPECT_GE(chunks, 3);
    // A set drops duplicates, so the sizes agree only if no two chunks share a lane: batteries at
    // x = -2, 0 and 2 give 3 lanes for 3 chunks, while -2, 0 and 0 would give 2. The comparison is
    // exact, so lanes differing by a hair count as two.
    EXPECT_EQ(static_cast<int>(lanes.size()), chunks);
}

TEST_F(KitTest, GatesHaveATriggerADoorAndASign) {
    for (const char* path : {"Course/Gate", "Course/GateNarrow"}) {
        SCOPED_TRACE(path);
        auto t = Load(path);
        auto* gate = t->root()->GetComponent<Gate>();
        ASSERT_TRUE(gate);
        auto* box = t->root()->GetComponent<engine::BoxCollider>();
        ASSERT_TRUE(box);
        EXPECT_TRUE(box->isTrigger());
        EXPECT_TRUE(gate->door && gate->door->activeSelf());
        EXPECT_TRUE(gate->icon && gate->label);
        // A gate placed alone has no alternatives. Links belong to the grouped templates, which
        // have their own test.
        EXPECT_TRUE(gate->connectedGates.empty());
    }
}

// The sign, the unlock road and the bonus offer draw an app by Gate::AppPicture, which knows app
// templates only by their one button: it must be the app's own action button.
TEST_F(KitTest, AnAppsPictureIsTheImageOfItsActionButton) {
    int apps = 0;
    // Reads the folder itself, so a new app template is covered without being listed here. The
    // resource path drops the extension: a file Foo.json is loaded as Apps/Foo.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(RH_RESOURCES_DIR) / "Apps")) {
        if (entry.path().extension() != ".json") continue;
        std::string path = "Apps/" + entry.path().stem().string();
        SCOPED_TRACE(path);
        auto t = Load(path);
        ASSERT_TRUE(t && t->root());
        auto* app = t->root()->GetComponentInChildren<BtApp>(true);
        ASSERT_TRUE(app && app->bAction);
        // Inactive buttons count too. A second one, even hidden, would leave it unclear which
        // button gives the picture.
        EXPECT_EQ(t->root()->GetComponentsInChildren<engine::Button>(true).size(), 1u);
        engine::Image* picture = Gate::AppPicture(*t);
        ASSERT_TRUE(picture && picture->sprite);
        // Compares the components themselves, not their sprites, so another image that happens to
        // show the same sprite does not pass.
        EXPECT_EQ(picture, app->bAction->gameObject()->GetComponent<engine::Image>());
        ++apps;
    }
    EXPECT_GT(apps, 0);
}

TEST_F(KitTest, GroupedGatesAreAllAlternativesOfEachOther) {
    struct Case {
        const char* path;
        size_t gates;
    } cases[] = {{"Course/GatePair", 2}, {"Course/GateTriple", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        GameObject* group = Spawn(c.path);
        ASSERT_TRUE(group);
        EXPECT_TRUE(group->GetComponent<Gate>()) << "a group under Gates must itself be a gate";
        auto gates = group->GetComponentsInChildren<Gate>(true);
        ASSERT_EQ(gates.size(), c.gates);
        for (Gate* g : gates) {
            std::set<Gate*> linked;
            for (auto& r : g->connectedGates) linked.insert(r.get());
            std::set<Gate*> others(gates.begin(), gates.end());
            others.erase(g);
            // Equality of the sets catches a missing link, a link to itself, an empty reference
            // and a link out of the group alike. In the triple each gate must name exactly the
            // other two.
            EXPECT_EQ(linked, others) << g->gameObject()->name;
            EXPECT_TRUE(g->door && g->door->activeSelf());
            EXPECT_TRUE(g->door->transform()->IsChildOf(g->transform())) << "each gate hides its own door";
        }
    }
}

TEST_F(KitTest, SideRoadWaypointsLieOnTheRoadOnceRaised) {
    auto& world = engine::PhysicsWorld::Of(scene);
    float x = 0;
    for (const char* path : {"Course/SideRoad", "Course/SideRoadLeft"}) {
        SCOPED_TRACE(path);
        // The two roads stand at x = 100 and 200, far enough apart that the rays below meet the
        // road under test and not the other one.
        GameObject* road = Spawn(path, {x += 100, -0.5f, 0});  // where the GPS app raises it
        ASSERT_TRUE(road);
        auto* side = road->GetComponent<SideRoad>();
        ASSERT_TRUE(side);
        auto* box = road->GetComponent<engine::BoxCollider>();
        ASSERT_TRUE(box && box->isTrigger());
        auto points = side->PathPoints();
        ASSERT_GE(points.size(), 2u);
        // PathPoints gives only waypoints that resolve, so a shorter result than the configured
        // path betrays a broken reference.
        EXPECT_EQ(points.size(), side->path.size()) << "a waypoint does not resolve";
        for (const auto& p : points) {
            engine::RaycastHit hit;
            // The ray starts one unit above the waypoint and reaches two below it, so a point
            // lying right on the surface is still found from above.
            ASSERT_TRUE(world.Raycast(p + engine::Vec3{0, 1, 0}, {0, -1, 0}, 3, Layers::Mask(Layers::Ground), &hit));
            EXPECT_NEAR(hit.point.y, 0, 0.02f) << "level with the main road";
        }
    }
}

TEST_F(KitTest, TheSlotHasALabelAndATrigger) {
    auto t = Load("Course/Slot");
    EXPECT_TRUE(t->root()->GetComponent<Slot>());
    auto* box = t->root()->GetComponent<engine::BoxCollider>();
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->isTrigger());
    // The search includes inactive children, so the label may be hidden in the template.
    EXPECT_TRUE(t->root()->GetComponentInChildren<engine::Text>(true));
}

TEST_F(KitTest, TheSeaStartsAtItsSurfaceAndItsTilesTouch) {
    GameObject* strip = Spawn("Course/WaterStrip");
    ASSERT_TRUE(strip);
    Frames(1);
    auto tiles = strip->GetComponentsInChildren<Water>();
    ASSERT_GE(tiles.size(), 2u);
    for (size_t i = 0; i < tiles.size(); ++i) {
        auto* box = tiles[i]->gameObject()->GetComponent<engine::BoxCollider>();
        ASSERT_TRUE(box && box->isTrigger());
        engine::Bounds b = box->bounds();
        EXPECT_NEAR(b.max().y, -0.35f, 0.01f) << "the surface lies just below the road";
        EXPECT_GE(b.size().y, 5) << "deep enough to sink through";
        EXPECT_LE(std::max(b.size().x, b.size().z), 60.5f) << "Bullet wants short boxes";
        if (i > 0) {
            // Compares each tile with the one before it, which relies on the tiles being children
            // in order of rising z. If one ends at z = 60, the next has to begin within 0.01 of
            // 60; an overlap fails just as a gap does.
            engine::Bounds prev = tiles[i - 1]->gameObject()->GetComponent<engine::BoxCollider>()->bounds();
            EXPECT_NEAR(prev.max().z, b.min().z, 0.01f) << "a gap between tiles would end the run";
        }
    }
}

}  // namespace

namespace {

// The distance counter and the best line lie on the bonus track and can be read there: their
// canvas floats above the road, and their texts lay out every glyph of the longest score.
TEST_F(KitTest, TheFinishLineMarkersFloatAboveTheRoadAndShowTheirTexts) {
    GameObject* finish = Spawn("Course/FinishLine");
    ASSERT_TRUE(finish);
    engine::Transform* markers = finish->transform()->Find("Markers");
    ASSERT_TRUE(markers);
    EXPECT_NEAR(markers->position().y, 0.03f, 1e-5f);  // not reset onto the road's surface
    engine::Transform* score = markers->Find("scoreLine/scoreText");
    engine::Transform* best = markers->Find("bestScoreLine/Best");
    ASSERT_TRUE(score && best);
    auto* scoreText = score->gameObject()->GetComponent<engine::Text>();
    auto* bestText = best->gameObject()->GetComponent<engine::Text>();
    ASSERT_TRUE(scoreText && bestText);
    // The layout is asked for right after the text is set, with no frame between, so it has to be
    // worked out from the current text. Seven characters less the space make the six quads
    // expected below.
    scoreText->text = "99990 m";
    EXPECT_EQ(scoreText->Layout().lineCount, 1);
    EXPECT_EQ(scoreText->Layout().quads.size(), 6u);  // the space has no glyph
    EXPECT_EQ(bestText->Layout().quads.size(), 4u);
}

// Nothing stands between the camera and the road: every sign over the road is gone before the
// camera (4.8 units behind the runner, and some 2.5 more at full speed) reaches it.
TEST_F(KitTest, SignsOverTheRoadFadeOutBeforeTheCameraReachesThem) {
    for (const char* path : {"Course/Gate", "Course/GateNarrow", "Course/GatePair", "Course/GateTriple", "Course/Slot"}) {
        auto t = Load(path);
        ASSERT_TRUE(t);
        // Hidden canvases are searched as well, since a sign switched on later must fade like the
        // others.
        for (auto* canvas : t->root()->GetComponentsInChildren<engine::Canvas>(true)) {
            auto* fade = canvas->gameObject()->GetComponent<FadeNearCamera>();
            ASSERT_TRUE(fade) << path << ": " << canvas->transform()->Path();
            EXPECT_GE(fade->fadeTo, 2.0f) << path;
            EXPECT_FLOAT_EQ(fade->AlphaAt(fade->fadeTo), 0) << path;
            EXPECT_FLOAT_EQ(fade->AlphaAt(fade->fadeFrom), 1) << path;
            // A value below fadeTo must also give 0: the sign has to stay gone once it has faded,
            // not come back as the camera goes past.
            EXPECT_FLOAT_EQ(fade->AlphaAt(-1), 0) << path;
        }
    }
}

}  // namespace
