/*
 * Checks which draw commands the Renderer plans for a frame, without a graphics device. A test
 * fills a scene, runs a frame through Scene::Tick or RenderFrame, then reads the plan, the
 * instances and the counters the renderer kept from it. A mesh command does not hold its copies:
 * its first and count select a range of the instance list, so checks on copies go from command to
 * instance. Time, Materials, RenderSettings and Screen are global, and the RendererPlan fixture
 * sets them before its tests.
 */
#include <gtest/gtest.h>

#include "RenderTestScene.hpp"

using namespace engine;
using namespace rendertest;

namespace {

using Kind = RenderCommand::Kind;

class RendererPlan : public ::testing::Test {
protected:
    void SetUp() override {
        // These are shared by the whole process, so whatever an earlier test changed has to go
        // before the scene is built.
        Time::Reset();
        Materials::Reset();
        RenderSettings::Reset();
        Screen::width = 624;
        Screen::height = 1344;
        renderer = scene.AddSystem(std::make_unique<Renderer>(false));
        // Without this flag a renderer that has no graphics leaves the plan empty, as the headless
        // test below shows.
        renderer->planWithoutGraphics = true;
        camera = AddCamera(scene, {0, 6, -10}, {25, 0, 0});
    }
    void Frame() { scene.Tick(1.0 / 60.0); }
    // The pointers lead into the renderer's own plan, in draw order, so take them afresh after
    // each frame.
    std::vector<const RenderCommand*> Commands(Kind kind) const {
        std::vector<const RenderCommand*> out;
        for (const RenderCommand& c : renderer->lastFramePlan())
            if (c.kind == kind) out.push_back(&c);
        return out;
    }
    // The last column of the third row is the z translation. The index counts through the whole
    // frame's instances, so callers add the copy's place to its draw's first.
    float InstanceZ(size_t i) const { return renderer->lastFrameInstances()[i].row2[3]; }

    Scene scene;
    Renderer* renderer = nullptr;
    Camera* camera = nullptr;
};

// About what a course holds: road pieces, obstacles of several shapes and colours, gates,
// pickups, water, spread over 1,200 units.
void BuildCourse(Scene& scene, int& meshes) {
    // Three materials against four shapes: the pairing repeats only after 12 obstacles, so every
    // shape turns up in every material.
    const char* warm[] = {"Obstacle", "Orange", "Red"};
    const MeshShape shapes[] = {MeshShape::RoundedBox, MeshShape::Cylinder, MeshShape::Capsule, MeshShape::Cone};
    meshes = 0;
    AddMesh(scene, "Water", MeshShape::Plane, {400, 0, 1600}, {0, -0.3f, 600}, "Water");
    ++meshes;
    for (int i = 0; i < 60; ++i, ++meshes)
        AddMesh(scene, "Road", MeshShape::Plane, {6, 0, 20}, {0, 0, 20.0f * i}, "Road");
    for (int i = 0; i < 200; ++i, ++meshes) {
        auto* r = AddMesh(scene, "Obstacle", shapes[i % 4], {1, 1.5f, 1}, {float(i % 5) - 2, 0.75f, 6.0f * i},
                          warm[i % 3]);
        if (i % 7 == 0) r->material().color = Color(1, 0.3f, 0.3f);  // a few tinted on their own
    }
    for (int i = 0; i < 40; ++i, ++meshes)
        AddMesh(scene, "Gate", MeshShape::Box, {2, 3, 0.3f}, {float(i % 2) * 3 - 1.5f, 1.5f, 30.0f * i}, "Gate");
    for (int i = 0; i < 80; ++i, ++meshes)
        AddMesh(scene, "Battery", MeshShape::Sphere, {0.5f, 0.5f, 0.5f}, {1, 0.5f, 15.0f * i}, "Gold");
    // Ghost is drawn with alpha blending, so these are sorted by distance and may end up in
    // separate draws.
    for (int i = 0; i < 19; ++i, ++meshes)
        AddMesh(scene, "Bubble", MeshShape::Sphere, {1, 1, 1}, {-2, 1, 60.0f * i}, "Ghost");
}

TEST_F(RendererPlan, AFullCourseDrawsInAFewInstancedBatches) {
    int meshes = 0;
    BuildCourse(scene, meshes);
    // 1 water + 60 road + 200 obstacles + 40 gates + 80 batteries + 19 bubbles; the limits below
    // rest on this sum.
    ASSERT_EQ(meshes, 400);
    camera->farClipPlane = 2000;  // everything in view at once: the worst case
    camera->transform()->SetPositionAndRotation({0, 300, -200}, Quat::Euler(40, 0, 0));
    Frame();
    const FrameStats& s = renderer->lastFrameStats();
    EXPECT_EQ(s.meshesDrawn + s.meshesCulled, 400);
    // The mesh limit below comes to 28: enough for all 19 bubbles to be drawn singly, with nine
    // left for the opaque meshes, which use seven shapes.
    EXPECT_LT(s.drawCalls, 300);
    // Opaque: one draw per mesh and texture whatever the colours; transparent ones may split.
    EXPECT_LE(int(Commands(Kind::Meshes).size()), 8 + 19 + 1) << s.drawCalls;

    // Back to the fixture's pose. The course runs to about z 1200, so with the far plane at 300
    // some 150 of the obstacles alone lie beyond it.
    camera->transform()->SetPositionAndRotation({0, 6, -10}, Quat::Euler(25, 0, 0));
    camera->farClipPlane = 300;
    Frame();
    EXPECT_GT(renderer->lastFrameStats().meshesCulled, 200) << "the far end is out of view";
}

// Obstacle and Gate are different materials, yet all three boxes must share a draw, so the colour
// has to travel with each instance.
TEST_F(RendererPlan, OpaqueMeshesBatchByMeshAndTextureWithTheirOwnColours) {
    AddMesh(scene, "A", MeshShape::Box, {1, 1, 1}, {-2, 0, 5}, "Obstacle");
    AddMesh(scene, "B", MeshShape::Box, {1, 1, 1}, {0, 0, 5}, "Gate");
    auto* c = AddMesh(scene, "C", MeshShape::Box, {1, 1, 1}, {2, 0, 5}, "Obstacle");
    AddMesh(scene, "D", MeshShape::Sphere, {1, 1, 1}, {0, 2, 5}, "Gold");
    c->material().color = Color(0, 1, 0);
    Frame();
    auto draws = Commands(Kind::Meshes);
    ASSERT_EQ(draws.size(), 2u);
    // Which draw comes first is not the point here, so find the boxes; 1 - boxes is then the other
    // draw.
    size_t boxes = draws[0]->mesh == Mesh::Box() ? 0 : 1;
    EXPECT_EQ(draws[boxes]->count, 3u);
    EXPECT_EQ(draws[1 - boxes]->count, 1u);
    std::vector<Color> colours;
    for (size_t i = 0; i < draws[boxes]->count; ++i)
        colours.push_back(renderer->lastFrameInstances()[draws[boxes]->first + i].color);
    EXPECT_NE(std::find(colours.begin(), colours.end(), Color(0, 1, 0)), colours.end());
    EXPECT_NE(std::find(colours.begin(), colours.end(), Materials::Get("Gate")->color), colours.end());
    // The gold sphere glows: its emission keyword is on.
    const MeshInstance& gold = renderer->lastFrameInstances()[draws[1 - boxes]->first];
    EXPECT_GT(gold.emission.r, 0);
    EXPECT_EQ(gold.emission.a, 0) << "lit";
}

// Opaque runs draw nearest first, and so do the copies in a run, so the depth test refuses what
// lies behind before it is shaded; the runs stay whole.
TEST_F(RendererPlan, OpaqueRunsDrawNearestFirst) {
    // Added farthest first, the reverse of the wanted order, so keeping the order of insertion
    // would fail.
    AddMesh(scene, "Water", MeshShape::Plane, {300, 0, 600}, {0, -0.3f, 100}, "Water");
    AddMesh(scene, "Far box", MeshShape::Box, {1, 1, 1}, {1, 0, 40}, "Obstacle");
    AddMesh(scene, "Ball", MeshShape::Sphere, {1, 1, 1}, {0, 0, 12}, "Gold");
    AddMesh(scene, "Near box", MeshShape::Box, {1, 1, 1}, {-1, 0, 5}, "Obstacle");
    Frame();
    auto draws = Commands(Kind::Meshes);
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0]->mesh, Mesh::Box());
    // The run takes its place from its nearest copy: the box at z 5 puts it before the ball at 12,
    // though its other box at 40 lies behind the ball.
    ASSERT_EQ(draws[0]->count, 2u) << "both boxes in one draw";
    EXPECT_FLOAT_EQ(InstanceZ(draws[0]->first), 5);
    EXPECT_FLOAT_EQ(InstanceZ(draws[0]->first + 1), 40);
    EXPECT_EQ(draws[1]->mesh, Mesh::Sphere());
    EXPECT_FLOAT_EQ(InstanceZ(draws[2]->first), 100) << "the water, whose middle is farthest, last";
}

TEST_F(RendererPlan, TransparentThingsDrawAfterOpaqueOnesFarthestFirst) {
    // Blending needs what lies behind to be drawn first. The spheres go in as 10, 30, 20, so 30,
    // 20, 10 can only come from sorting.
    AddMesh(scene, "Near", MeshShape::Sphere, {1, 1, 1}, {0, 0, 10}, "Ghost");
    AddMesh(scene, "Far", MeshShape::Sphere, {1, 1, 1}, {0, 0, 30}, "Ghost");
    AddMesh(scene, "Middle", MeshShape::Sphere, {1, 1, 1}, {0, 0, 20}, "Ghost");
    AddMesh(scene, "Solid", MeshShape::Sphere, {1, 1, 1}, {3, 0, 20}, "Default");
    Frame();
    auto draws = Commands(Kind::Meshes);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0]->blend, BlendMode::Opaque);
    const RenderCommand& glass = *draws[1];
    EXPECT_EQ(glass.blend, BlendMode::Alpha);
    ASSERT_EQ(glass.count, 3u) << "neighbours in the sorted order share one draw";
    EXPECT_FLOAT_EQ(InstanceZ(glass.first), 30);
    EXPECT_FLOAT_EQ(InstanceZ(glass.first + 1), 20);
    EXPECT_FLOAT_EQ(InstanceZ(glass.first + 2), 10);
}

TEST_F(RendererPlan, OnlyLiveRenderersInViewAndInTheCameraMaskAreDrawn) {
    auto* seen = AddMesh(scene, "Seen", MeshShape::Box, {1, 1, 1}, {0, 0, 5}, "Default");
    AddMesh(scene, "Behind", MeshShape::Box, {1, 1, 1}, {0, 0, -30}, "Default");
    auto* off = AddMesh(scene, "Off", MeshShape::Box, {1, 1, 1}, {1, 0, 5}, "Default");
    auto* hidden = AddMesh(scene, "Hidden", MeshShape::Box, {1, 1, 1}, {-1, 0, 5}, "Default");
    auto* ui = AddMesh(scene, "OnUiLayer", MeshShape::Box, {1, 1, 1}, {0, 1, 5}, "Default");
    ui->gameObject()->layer = Layers::UI;
    camera->cullingMask = ~int(Layers::Mask(Layers::UI));
    off->setEnabled(false);
    hidden->gameObject()->SetActive(false);
    Frame();
    // Five boxes exist but the counters add up to 2: disabled, inactive and masked-out ones count
    // neither as drawn nor as culled.
    EXPECT_EQ(renderer->lastFrameStats().meshesDrawn, 1);
    EXPECT_EQ(renderer->lastFrameStats().meshesCulled, 1);

    off->setEnabled(true);
    scene.Destroy(seen->gameObject());
    Frame();  // destroyed at the end of this frame, after drawing
    Frame();
    EXPECT_EQ(renderer->lastFrameStats().meshesDrawn, 1) << "the re-enabled one, not the destroyed one";
}

TEST(RendererScan, ARendererAddedLaterFindsWhatIsAlreadyThere) {
    Time::Reset();
    Scene scene;
    AddCamera(scene, {0, 0, -5}, {0, 0, 0});
    AddMesh(scene, "Early", MeshShape::Box, {1, 1, 1}, {0, 0, 0}, "Default");
    // Mesh and camera are there before the renderer, the reverse of the fixture's order, so it
    // must look through the scene itself.
    auto* renderer = scene.AddSystem(std::make_unique<Renderer>(false));
    renderer->planWithoutGraphics = true;
    scene.Tick(1.0 / 60.0);
    EXPECT_EQ(renderer->lastFrameStats().meshesDrawn, 1);
}

TEST(RendererScan, HeadlessItPlansNothingAndKeepsNoLists) {
    Time::Reset();
    Scene scene;
    // planWithoutGraphics keeps its default here; the camera and the box would give it something
    // to plan.
    auto* renderer = scene.AddSystem(std::make_unique<Renderer>(false));
    AddCamera(scene, {0, 0, -5}, {0, 0, 0});
    AddMesh(scene, "Box", MeshShape::Box, {1, 1, 1}, {0, 0, 0}, "Default");
    DrawList2D list;
    renderer->Submit2D(list);
    scene.Tick(1.0 / 60.0);
    EXPECT_FALSE(renderer->hasGraphics());
    EXPECT_TRUE(renderer->lastFramePlan().empty());
    EXPECT_EQ(renderer->lastFrameStats().drawCalls, 0);
    EXPECT_FALSE(renderer->Screenshot(RH_BINARY_DIR "/never.png"));
}

TEST_F(RendererPlan, ParticlesOfOneLookShareADrawAndAdditiveOnesGetTheirOwn) {
    auto addFx = [&](Vec3 at, ParticleBlend blend) {
        GameObject* go = scene.CreateGameObject("Fx");
        go->transform()->setPosition(at);
        auto* ps = go->AddComponent<ParticleSystem>();
        // No steady emission, so the only particles are the ten from Emit and the total of 30 is
        // exact.
        ps->rateOverTime = 0;
        ps->blend = blend;
        ps->Emit(10);
        return ps;
    };
    // Farthest first gives 20, 19, 10: the two alpha systems are neighbours and merge into 20
    // quads, while the other blend at 10 needs a new draw.
    addFx({0, 1, 20}, ParticleBlend::Alpha);
    addFx({0, 1, 19}, ParticleBlend::Alpha);
    addFx({0, 1, 10}, ParticleBlend::Additive);
    renderer->RenderFrame(scene);
    auto quads = Commands(Kind::Quads);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0]->count, 20u);
    EXPECT_EQ(quads[0]->blend, BlendMode::Alpha);
    EXPECT_EQ(quads[1]->blend, BlendMode::Additive);
    EXPECT_EQ(renderer->lastFrameStats().particles, 30);
}

TEST_F(RendererPlan, UiListsDrawInTheirPlaces) {
    const Vec3 corners[4] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    const Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    DrawList2D lists[4];
    int orders[] = {5, -1, 2};
    // Submitted as 5, -1, 2, so only sorting by sortingOrder can give -1, 2, 5.
    for (int i = 0; i < 3; ++i) {
        lists[i].sortingOrder = orders[i];
        lists[i].AddQuad(corners, uvs, Color::White(), nullptr);
        renderer->Submit2D(lists[i]);
    }
    lists[3].worldSpace = true;
    lists[3].localToWorld = Mat4::Translate({0, 1, 5});
    lists[3].AddQuad(corners, uvs, Color::White(), nullptr);
    renderer->Submit2D(lists[3]);
    AddMesh(scene, "Box", MeshShape::Box, {1, 1, 1}, {0, 0, 8}, "Default");
    renderer->RenderFrame(scene);
    auto uis = Commands(Kind::List2D);
    ASSERT_EQ(uis.size(), 4u);
    EXPECT_TRUE(uis[0]->depthTest) << "the world canvas first, inside the 3D pass";
    EXPECT_EQ(uis[1]->list->sortingOrder, -1);
    EXPECT_EQ(uis[2]->list->sortingOrder, 2);
    EXPECT_EQ(uis[3]->list->sortingOrder, 5);
    EXPECT_EQ(&renderer->lastFramePlan().back(), uis[3]) << "overlays last";
    EXPECT_EQ(renderer->lastFrameStats().lists2D, 4);

    // Nothing is submitted again before this second frame, so any list in its plan would be a
    // leftover.
    renderer->RenderFrame(scene);
    EXPECT_TRUE(Commands(Kind::List2D).empty()) << "lists are for one frame";
}

TEST_F(RendererPlan, BlobShadowsLieOnTheGroundAndFadeWithHeight) {
    auto* low = AddMesh(scene, "Low", MeshShape::Sphere, {1, 1, 1}, {0, 0.5f, 5}, "Default");
    auto* shadow = low->gameObject()->AddComponent<BlobShadow>();
    BlobShadow::Placement p;
    // Place returns whether there is a shadow and fills p when there is. The sphere, 1 high and
    // centred at 0.5, just touches the ground at y 0, so the opacity is full; the radius is its
    // half width and a tenth, 0.5 * 1.1 = 0.55.
    ASSERT_TRUE(shadow->Place(p));
    EXPECT_NEAR(p.center.y, 0, 1e-6f);
    EXPECT_NEAR(p.radius, 0.55f, 1e-3f);
    EXPECT_NEAR(p.alpha, shadow->opacity, 1e-4f);
    // Lifted by 2, the shadow has half its opacity and has shrunk; lifted by 4.5, further down, it
    // is gone.
    low->transform()->setPosition({0, 2.5f, 5});
    ASSERT_TRUE(shadow->Place(p));
    EXPECT_NEAR(p.alpha, shadow->opacity * 0.5f, 1e-4f);
    EXPECT_LT(p.radius, 0.55f);
    low->transform()->setPosition({0, 5, 5});
    EXPECT_FALSE(shadow->Place(p)) << "too high";
    low->transform()->setPosition({0, -1, 5});
    EXPECT_FALSE(shadow->Place(p)) << "sunk below the ground";
    low->transform()->setPosition({0, 0.5f, 5});
    renderer->RenderFrame(scene);
    EXPECT_EQ(renderer->lastFrameStats().blobShadows, 1);
}

}  // namespace
