/*
 * Checks how mesh renderers pick the material and mesh they draw with. Two renderers start out on
 * the same named material; asking one for material() gives it a private copy, while
 * sharedMaterial() still returns the common one, and setting a shared material drops the copy. The
 * tests compare addresses to tell sharing from copying, and colours to see that an edit stays
 * where it was made. The material registry and the warning count are global, so tests reset the
 * first and compare the second with an earlier reading.
 */
#include <gtest/gtest.h>

#include "engine/log/Log.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/RenderComponents.hpp"
#include "engine/scene/Scene.hpp"

using namespace engine;

namespace {

class MaterialTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterRenderComponents();
        // Must come before the names are set and looked up, so that a material registered by one
        // test, such as "Road", does not reach the next.
        Materials::Reset();
        a = scene.CreateGameObject("A")->AddComponent<MeshRenderer>();
        b = scene.CreateGameObject("B")->AddComponent<MeshRenderer>();
        a->setMaterialName("Obstacle");
        b->setMaterialName("Obstacle");
    }
    Scene scene;
    MeshRenderer* a = nullptr;
    MeshRenderer* b = nullptr;
};

TEST_F(MaterialTest, RenderersShareTheNamedMaterialUntilOneAsksForItsOwn) {
    auto shared = Materials::Get("Obstacle");
    ASSERT_TRUE(shared);
    EXPECT_EQ(a->sharedMaterial(), shared);
    EXPECT_EQ(b->sharedMaterial(), shared);
    // Held by value, so the later comparisons still see the colour from before the edit.
    Color before = shared->color;

    // Calling material() is what makes the copy, so code that only wants to read should use
    // currentMaterial().
    a->material().color = Color(0, 1, 0);
    EXPECT_TRUE(a->hasOwnMaterial());
    EXPECT_EQ(a->currentMaterial().color, Color(0, 1, 0));
    EXPECT_EQ(shared->color, before) << "the shared material is untouched";
    EXPECT_EQ(b->currentMaterial().color, before) << "other renderers are untouched";
    EXPECT_EQ(a->sharedMaterial(), shared) << "the shared one stays what it was";

    // Later edits go to the same copy.
    Material* own = &a->material();
    a->material().EnableKeyword(Material::kEmission);
    EXPECT_EQ(&a->material(), own);
    EXPECT_TRUE(a->currentMaterial().IsKeywordEnabled("_EMISSION"));
    EXPECT_FALSE(shared->IsKeywordEnabled("_EMISSION"));
}

TEST_F(MaterialTest, SettingASharedMaterialDropsTheOwnCopy) {
    // Gives the renderer a copy of its own first, so that there is something to drop.
    a->material().color = Color(0, 0, 1);
    auto ghost = Materials::Get("Ghost");
    a->setSharedMaterial(ghost);
    EXPECT_FALSE(a->hasOwnMaterial());
    EXPECT_EQ(&a->currentMaterial(), ghost.get());
    EXPECT_EQ(a->materialName(), "Ghost");
    // Swapping back restores the look exactly (as the ghost state does).
    auto saved = b->sharedMaterial();
    b->setSharedMaterial(ghost);
    b->setSharedMaterial(saved);
    EXPECT_EQ(&b->currentMaterial(), saved.get());
}

TEST_F(MaterialTest, EmissionKeywordSwitchesTheDrawnEmission) {
    Material m("Glow", Color::White());
    m.emissionColor = Color(1, 0.5f, 0);
    // The emission colour is set but counts as black until the keyword is on.
    EXPECT_EQ(m.EffectiveEmission(), Color::Black());
    m.EnableKeyword("_EMISSION");
    EXPECT_EQ(m.EffectiveEmission(), Color(1, 0.5f, 0));
    m.DisableKeyword("_EMISSION");
    // Disabling a keyword that is already off changes nothing.
    m.DisableKeyword("_EMISSION");
    EXPECT_FALSE(m.IsKeywordEnabled("_EMISSION"));
}

TEST_F(MaterialTest, ACopiedObjectDrawsWhatTheSourceDrawsAndCopiesOnItsOwnEdit) {
    auto custom = std::make_shared<Material>("Custom", Color(0.2f, 0.4f, 0.6f));
    a->setSharedMaterial(custom);
    GameObject* copy = scene.Instantiate(*a->gameObject());
    auto* c = copy->GetComponent<MeshRenderer>();
    ASSERT_TRUE(c);
    // "Custom" was never registered, so the copy must carry the material itself; looking it up by
    // name would not find it.
    EXPECT_EQ(c->sharedMaterial(), custom) << "a material made in code survives the copy";
    c->material().color = Color::White();
    EXPECT_EQ(custom->color, Color(0.2f, 0.4f, 0.6f));

    // The source now has a private material, and a copy made after the edit must draw red as well.
    a->material().color = Color(1, 0, 0);
    GameObject* second = scene.Instantiate(*a->gameObject());
    EXPECT_EQ(second->GetComponent<MeshRenderer>()->currentMaterial().color, Color(1, 0, 0));
}

TEST_F(MaterialTest, UnknownNamesFallBackToTheDefaultAndAreReportedOnce) {
    int warnings = Log::Count(LogLevel::Warning);
    a->setMaterialName("NoSuchMaterial");
    EXPECT_EQ(a->sharedMaterial(), Materials::Default());
    b->setMaterialName("NoSuchMaterial");
    EXPECT_EQ(b->sharedMaterial(), Materials::Default());
    // Two renderers asked for the same unknown name, yet the count rises by one: the report is per
    // name, not per lookup.
    EXPECT_EQ(Log::Count(LogLevel::Warning), warnings + 1);
}

TEST_F(MaterialTest, MaterialsRegisteredByTheGameReplaceThePalette) {
    auto road = std::make_shared<Material>("Road", Color(0.5f, 0.5f, 0.5f));
    Materials::Register(road);
    EXPECT_EQ(Materials::Get("Road"), road);
    // Registering one material leaves the rest of the palette in place.
    EXPECT_TRUE(Materials::Get("Water")->IsTransparent());
    EXPECT_FALSE(Materials::Get("Road")->IsTransparent());
}

TEST_F(MaterialTest, TheMeshFollowsTheRendererFields) {
    a->shape = MeshShape::Sphere;
    a->size = {2, 2, 2};
    // The size field is {2, 2, 2}, so the renderer must return the very mesh that Sphere(2)
    // shares.
    EXPECT_EQ(a->sharedMesh(), Mesh::Sphere(2));
    a->shape = MeshShape::Capsule;
    EXPECT_EQ(a->sharedMesh(), Mesh::Get(MeshShape::Capsule, {2, 2, 2}));
    auto custom = Mesh::Generate(MeshShape::Cone, {1, 1, 1});
    a->setSharedMesh(custom);
    a->shape = MeshShape::Box;
    EXPECT_EQ(a->sharedMesh(), custom) << "a mesh set in code wins over the fields";
}

}  // namespace
