/*
 * Checks the small helpers for arrays, times, transforms and easing curves, mostly as pure
 * functions with fixed inputs. Only the tests that need components or transforms build a scene,
 * and no state passes from one test to another. Edge inputs such as empty lists, an index past the
 * end and times beyond 1 are part of what is pinned down.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/scene/Scene.hpp"
#include "game/util/OVTransformExtensions.hpp"
#include "game/util/OvArrayExtensions.hpp"
#include "game/util/OvFloatExtensions.hpp"
#include "game/util/UtilsEase.hpp"

using namespace Orvane;

TEST(OvArrayExtensions, ShuffleKeepsElementsAndCopiesLeaveInputAlone) {
    std::vector<int> v{1, 2, 3, 4, 5, 6, 7, 8};
    auto copy = OvArrayExtensions::Random(v);
    EXPECT_EQ(v, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    // The shuffled order is random, so the copy is sorted before comparing: equal lists then prove
    // that nothing was lost or doubled.
    std::sort(copy.begin(), copy.end());
    EXPECT_EQ(copy, v);
    std::vector<int> one{9}, none;
    EXPECT_EQ(OvArrayExtensions::RandomSelf(one), std::vector<int>{9});
    EXPECT_TRUE(OvArrayExtensions::RandomSelf(none).empty());
}

// Each RemoveAt returns a new list and leaves v at three elements, which is why index 2 is still
// valid on the second call. Index 3 equals the size and is the first one out of range.
TEST(OvArrayExtensions, RemoveAtEdgesAndErrors) {
    std::vector<int> v{1, 2, 3};
    EXPECT_EQ(OvArrayExtensions::RemoveAt(v, 0), (std::vector<int>{2, 3}));
    EXPECT_EQ(OvArrayExtensions::RemoveAt(v, 2), (std::vector<int>{1, 2}));
    EXPECT_TRUE(OvArrayExtensions::RemoveAt(std::vector<int>{4}, 0).empty());
    EXPECT_THROW(OvArrayExtensions::RemoveAt(v, 3), std::out_of_range);
    EXPECT_THROW(OvArrayExtensions::RemoveAt(std::vector<int>{}, 0), std::out_of_range);
}

TEST(OvArrayExtensions, RemoveDisableKeepsEnabledInOrder) {
    engine::Scene scene;
    auto* go = scene.CreateGameObject("a");
    std::vector<engine::Transform*> none;
    EXPECT_TRUE(OvArrayExtensions::RemoveDisable(none).empty());
    // A bare component is enough, since only its enabled flag matters to the filter.
    struct C : engine::Component {};
    auto* a = go->AddComponent<C>();
    auto* b = go->AddComponent<C>();
    auto* c = go->AddComponent<C>();
    b->setEnabled(false);
    EXPECT_EQ(OvArrayExtensions::RemoveDisable(std::vector<C*>{a, b, c}), (std::vector<C*>{a, c}));
    a->setEnabled(false);
    c->setEnabled(false);
    EXPECT_TRUE(OvArrayExtensions::RemoveDisable(std::vector<C*>{a, b, c}).empty());
}

TEST(OvFloatExtensions, ToStringTime) {
    // Seconds are cut off, not rounded: 75.9 becomes 75, which is 1 minute and 15 seconds, and
    // 59.99 must not show as 01:00. Minutes don't roll over into hours, so 3600 reads 60:00.
    const std::pair<float, const char*> cases[] = {{0, "00:00"}, {59.99f, "00:59"}, {75.9f, "01:15"},
                                                   {600, "10:00"}, {3600, "60:00"}};
    for (auto [t, s] : cases) EXPECT_EQ(OvFloatExtensions::ToStringTime(t), s) << t;
}

// The parent is moved and turned so that local and world space differ. After the world reset the
// child sits at the world origin in spite of its parent; after the local reset it sits on the
// parent, at x = 5.
TEST(OVTransformExtensions, ResetsLocalAndWorld) {
    engine::Scene scene;
    auto* parent = scene.CreateGameObject("p")->transform();
    parent->setLocalPosition({5, 0, 0});
    parent->setLocalRotation(engine::Quat::Euler(0, 90, 0));
    auto* child = scene.CreateGameObject("c", parent)->transform();
    child->setLocalPosition({1, 2, 3});
    child->setLocalScale({2, 2, 2});
    // Comparing addresses shows that the call returns the same transform, so calls can be chained.
    EXPECT_EQ(&OVTransformExtensions::ResetWorldTransform(*child), child);
    EXPECT_NEAR(child->position().x, 0, 1e-5);
    EXPECT_NEAR(engine::Quat::Angle(child->rotation(), engine::Quat::Identity()), 0, 1e-2);
    OVTransformExtensions::ResetLocalTransform(*child);
    EXPECT_NEAR(child->position().x, 5, 1e-5);
    EXPECT_EQ(child->localScale(), engine::Vec3::One());
}

TEST(UtilsEase, FormulasAtTheirPoints) {
    using F = std::function<float(float)>;
    // Pairs a curve with its formula written out separately; inOut marks the curves that must also
    // pass through the middle.
    struct Case {
        F f;
        F formula;
        bool inOut;
    } cases[] = {
        {UtilsEase::InQuad, [](float t) { return t * t; }, false},
        {UtilsEase::OutQuad, [](float t) { return t * (2 - t); }, false},
        {UtilsEase::InOutQuad, [](float t) { return t < .5f ? 2 * t * t : (4 - 2 * t) * t - 1; }, true},
        {UtilsEase::InCubic, [](float t) { return std::pow(t, 3.f); }, false},
        {UtilsEase::OutCubic, [](float t) { return std::pow(t - 1, 3.f) + 1; }, false},
        {UtilsEase::InOutCubic, [](float t) { return t < .5f ? 4 * std::pow(t, 3.f) : (t - 1) * std::pow(2 * t - 2, 2.f) + 1; }, true},
        {UtilsEase::InQuart, [](float t) { return std::pow(t, 4.f); }, false},
        {UtilsEase::OutQuart, [](float t) { return 1 - std::pow(t - 1, 4.f); }, false},
        {UtilsEase::InOutQuart, [](float t) { return t < .5f ? 8 * std::pow(t, 4.f) : 1 - 8 * std::pow(t - 1, 4.f); }, true},
        {UtilsEase::InQuint, [](float t) { return std::pow(t, 5.f); }, false},
        {UtilsEase::OutQuint, [](float t) { return std::pow(t - 1, 5.f) + 1; }, false},
        {UtilsEase::InOutQuint, [](float t) { return t < .5f ? 16 * std::pow(t, 5.f) : 16 * std::pow(t - 1, 5.f) + 1; }, true},
    };
    for (auto& c : cases) {
        EXPECT_NEAR(c.f(0), 0, 1e-6);
        EXPECT_NEAR(c.f(1), 1, 1e-6);
        // 1.2 lies past the end on purpose: the curves must go on by their formula and not clamp,
        // so InQuad gives 1.44 there.
        for (float t : {0.1f, 0.3f, 0.7f, 0.9f, 1.2f}) EXPECT_NEAR(c.f(t), c.formula(t), 1e-5);
        if (c.inOut) {
            // Both halves of such a curve meet here: for InOutQuad the second branch gives (4 - 1)
            // * 0.5 - 1 = 0.5.
            EXPECT_NEAR(c.f(0.5f), 0.5f, 1e-6);
        }
    }
}
