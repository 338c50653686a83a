/*
 * Checks the per-scene registry of unique objects, the delayed callbacks and clean-up of
 * behaviours, and the way DataManager reads and writes progress. The registry and behaviour tests
 * build small scenes, add the probe classes below and move time on by calling Scene::Tick with
 * fixed steps. The DataManager tests go through the manager on one side and look at the raw
 * key-value store on the other, so they pin down both the key names and the reading of odd values.
 * Tests that depend on the clock or the store first put an OwnState in force, before their scene
 * is built.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "engine/app/EngineState.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/store/KeyValueStore.hpp"
#include "engine/time/Time.hpp"
#include "game/core/DataManager.hpp"
#include "game/core/GameContext.hpp"

using namespace Orvane;
using engine::Scene;
using engine::Time;

namespace {
// A clock (and store) of the test's own, at its start, for the test's time.
struct OwnState {
    engine::EngineState state;
    // Declared after the state it refers to, so it ends before that state is destroyed.
    engine::EngineState::Scope scope{state};
};
}  // namespace

namespace {

class Plain : public OVBehaviour {
public:
    bool cleaned = false;
    void OnDestroyNotQuitting() override { cleaned = true; }
};

// Registers itself on creation, which lets Get<Unique>() find it through the context of its scene.
// A second one in the same scene loses its whole object, as a test below shows.
class Unique : public OVBehaviour {
public:
    void OnCreate() override {
        OVBehaviour::OnCreate();
        RegisterUnique(this);
    }
};

// Each scene is one game: what one registers, another does not see.
TEST(GameContext, EachSceneHasItsOwnObjects) {
    Scene one, two;
    auto* a = one.CreateGameObject("a")->AddComponent<Unique>();
    auto* b = two.CreateGameObject("b")->AddComponent<Unique>();
    EXPECT_EQ(GameContext::Of(one).Get<Unique>(), a);
    EXPECT_EQ(GameContext::Of(two).Get<Unique>(), b);
    EXPECT_EQ(a->context().Get<Unique>(), a);
    EXPECT_EQ(GameContext::Of(one).Get<Plain>(), nullptr);  // nothing registered under that type
    // Value hands out a reference to an int kept by the context, which starts at 0, so writing 4
    // in one game leaves the other at 0.
    GameContext::Of(one).Value<int>() = 4;
    EXPECT_EQ(GameContext::Of(two).Value<int>(), 0);
}

TEST(OVBehaviour, InvokeCallbackFollowsScaledOrRealTime) {
    OwnState own;
    Scene scene;
    auto* p = scene.CreateGameObject("p")->AddComponent<Plain>();
    // At half speed, 0.5 s of scaled time takes 1.0 s of real time, while the callback given
    // `true` counts real time and is due at 0.5 s. The 80 ticks of 0.02 s cover 1.6 s, enough for
    // both, and the tolerance is a little over one tick.
    Time::timeScale = 0.5f;
    // A callback that never ran leaves -1, which is outside both tolerances.
    double scaledAt = -1, realAt = -1;
    p->InvokeCallback(0.5f, [&] { scaledAt = Time::unscaledTime; });
    p->InvokeCallback(0.5f, [&] { realAt = Time::unscaledTime; }, true);
    for (int i = 0; i < 80; ++i) scene.Tick(0.02);
    EXPECT_NEAR(scaledAt, 1.0, 0.021);
    EXPECT_NEAR(realAt, 0.5, 0.021);
}

TEST(OVBehaviour, CallbackNeverRunsOnceItsOwnerIsGone) {
    OwnState own;
    Scene scene;
    auto* p = scene.CreateGameObject("p")->AddComponent<Plain>();
    auto* q = scene.CreateGameObject("q")->AddComponent<Plain>();
    int calls = 0;
    p->InvokeCallback(0.1f, [&] { ++calls; });
    q->InvokeCallback(0.1f, [&] { ++calls; });
    scene.Destroy(p->gameObject());
    // Going inactive drops the callback for good: the first 20 ticks pass its 0.1 s while the
    // object is inactive, and 20 more after reactivation must not bring it back.
    q->gameObject()->SetActive(false);
    for (int i = 0; i < 20; ++i) scene.Tick(0.02);
    q->gameObject()->SetActive(true);
    for (int i = 0; i < 20; ++i) scene.Tick(0.02);
    EXPECT_EQ(calls, 0);
}

TEST(OVBehaviour, DisablingTheComponentDoesNotStopItsCallbacks) {
    OwnState own;
    Scene scene;
    auto* p = scene.CreateGameObject("p")->AddComponent<Plain>();
    auto* parent = scene.CreateGameObject("parent");
    auto* child = scene.CreateGameObject("child", parent->transform())->AddComponent<Plain>();
    // One counter for each way the wait can go: left alone on a disabled component, stopped
    // through its handle, or ended by an inactive parent.
    int pending = 0, stopped = 0, deactivated = 0;
    p->InvokeCallback(0.1f, [&] { ++pending; });
    auto h = p->InvokeCallback(0.1f, [&] { ++stopped; });
    child->InvokeCallback(0.1f, [&] { ++deactivated; });
    p->setEnabled(false);
    p->StopRoutine(h);  // the handle still stops it early
    parent->SetActive(false);  // an ancestor going inactive deactivates the child's object
    for (int i = 0; i < 10; ++i) scene.Tick(0.02);
    EXPECT_EQ(pending, 1) << "a disabled component's callback must still run";
    EXPECT_EQ(stopped, 0);
    EXPECT_EQ(deactivated, 0);
    // A disabled component may also start one; only its object's activity counts.
    p->InvokeCallback(0.05f, [&] { ++pending; });
    for (int i = 0; i < 5; ++i) scene.Tick(0.02);
    EXPECT_EQ(pending, 2);
    // Plain routines still end on disabling.
    p->setEnabled(true);
    int routineSteps = 0;
    // Unlike InvokeCallback, Invoke is tied to the component being enabled, so disabling it before
    // the 0.05 s are over ends the wait.
    p->Invoke(0.05f, [&] { ++routineSteps; });
    p->setEnabled(false);
    for (int i = 0; i < 5; ++i) scene.Tick(0.02);
    EXPECT_EQ(routineSteps, 0);
}

// Reports through a pointer to the test's own flag, since the component can't be asked once it is
// destroyed. `out` must be set before the object is destroyed in the ordinary way, as the hook
// writes through it unchecked.
class CleanUpProbe : public OVBehaviour {
public:
    bool* out = nullptr;
    void OnDestroyNotQuitting() override { *out = true; }
};

TEST(OVBehaviour, OrdinaryDestructionCleansUpButQuittingDoesNot) {
    Scene scene;
    bool cleaned = false, cleanedOnQuit = false;
    auto* a = scene.CreateGameObject("a")->AddComponent<CleanUpProbe>();
    a->out = &cleaned;
    scene.Destroy(a->gameObject());
    // Gives the destruction a frame to be carried out before the flag is read.
    scene.Tick(0.02);
    EXPECT_TRUE(cleaned);
    auto* b = scene.CreateGameObject("b")->AddComponent<CleanUpProbe>();
    b->out = &cleanedOnQuit;
    scene.Quit();
    EXPECT_FALSE(cleanedOnQuit);
}

TEST(GameContext, ASecondUniqueRemovesItsWholeObject) {
    Scene scene;
    auto* first = scene.CreateGameObject("first")->AddComponent<Unique>();
    engine::GameObject* dup = scene.CreateGameObject("dup");
    // The Ref turns false when its object is destroyed, whereas the plain pointer `dup` would be
    // left dangling and could not be tested.
    engine::Ref<engine::GameObject> dupRef(dup);
    dup->AddComponent<Unique>();
    scene.Tick(0.02);
    EXPECT_FALSE(dupRef);
    EXPECT_EQ(GameContext::Of(scene).Get<Unique>(), first);
    // The slot has to be free again after its holder is destroyed; otherwise `next` would be taken
    // for a duplicate and removed.
    scene.Destroy(first->gameObject());
    scene.Tick(0.02);
    auto* next = scene.CreateGameObject("next")->AddComponent<Unique>();
    EXPECT_EQ(GameContext::Of(scene).Get<Unique>(), next);  // a destroyed instance counts as absent
}

// Gives each test a DataManager over an empty store. `own` stands before `scene` so that the scene
// is built and torn down while the test's store is the default one.
class DataManagerTest : public ::testing::Test {
protected:
    void SetUp() override { dm = scene.CreateGameObject("dm")->AddComponent<DataManager>(); }
    // The raw store, where keys must be spelled with the "1" that DataManager adds to them.
    engine::KeyValueStore& kv() { return engine::KeyValueStore::Default(); }
    OwnState own;  // an empty store
    Scene scene;
    DataManager* dm = nullptr;
};

TEST_F(DataManagerTest, FreshStoreDefaults) {
    EXPECT_EQ(dm->dataManager(), dm);
    EXPECT_EQ(dm->GetLevel(), 1);
    EXPECT_EQ(dm->GetBatteryLevel(), 1);
    EXPECT_EQ(dm->GetCurrentSkin(), 0);
    // Skin 0 is the current one in a fresh store although no unlock is recorded for it.
    EXPECT_FALSE(dm->IsSkinUnlocked(0));
    EXPECT_EQ(dm->GetScore(), 0);
}

TEST_F(DataManagerTest, WritesTheStoredKeysExistingStoresRelyOn) {
    EXPECT_EQ(dm->NextLevel(), 2);
    EXPECT_EQ(kv().GetInt("LEVEL1", 0), 2);
    dm->SetCurrentSkin(3);
    dm->UnlockSkin(1, true);
    // The skin number goes between the name and the closing "1": skin 12 is kept under
    // "PHONESKIN121" and skin 1 under "PHONESKIN11", while "PHONESKIN1" holds the current skin.
    // Changing this scheme would lose the progress in existing stores.
    dm->UnlockSkin(12, true);
    EXPECT_EQ(kv().GetInt("PHONESKIN1", 0), 3);
    EXPECT_EQ(kv().GetInt("PHONESKIN11", 0), 1);
    EXPECT_EQ(kv().GetInt("PHONESKIN121", 0), 1);
    EXPECT_EQ(dm->GetCurrentSkin(), 3);
    EXPECT_EQ(dm->NextBatteryLevel(), 2);
    EXPECT_EQ(kv().GetInt("BatteryLvl1", 0), 2);
    dm->SetScore(420);
    EXPECT_EQ(kv().GetInt("BESTSCORE1", 0), 420);
    EXPECT_EQ(dm->GetKey("LEVEL"), "LEVEL1");
}

TEST_F(DataManagerTest, OnlyAStoredOneReadsAsTrue) {
    // A stored 2 reads as false even with a default of true, so the default doesn't stand in for a
    // value that is present but not 1.
    kv().SetInt("FLAG1", 2);
    EXPECT_FALSE(dm->GetBool("FLAG", true));
    dm->SetBool("FLAG", true);
    EXPECT_EQ(kv().GetInt("FLAG1", 0), 1);
}

// Stored progress of another type or beyond the range is read for what it says, and winning
// never writes a lower level over it.
TEST_F(DataManagerTest, StoredLevelsAndScoresAreReadForWhatTheySay) {
    // `store` puts a raw value under the full key; the rest is what the manager must then give for
    // the level, the level after a win and the best score.
    struct Case {
        const char* what;
        std::function<void(engine::KeyValueStore&)> store;
        int level, next, best;
    };
    const int top = DataManager::MAX_LEVEL;
    const Case cases[] = {
        {"text", [](auto& s) { s.SetString("LEVEL1", "12"); }, 12, 13, 0},
        {"whole float", [](auto& s) { s.SetFloat("LEVEL1", 12.0f); }, 12, 13, 0},
        {"beyond int", [](auto& s) { s.SetFloat("LEVEL1", 2147483648.0f); }, top, top, 0},
        {"garbage", [](auto& s) { s.SetString("LEVEL1", "twelve"); }, 1, 2, 0},
        {"best at the int's top", [](auto& s) { s.SetInt("BESTSCORE1", 2147483647); }, 1, 2,
         DataManager::MAX_BESTSCORE},
        {"best as text", [](auto& s) { s.SetString("BESTSCORE1", "420"); }, 1, 2, 420},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the case before left, its win included. The manager stays the same
        // throughout, so it has to follow changes made directly in the store.
        kv().DeleteAll();
        c.store(kv());
        EXPECT_EQ(dm->GetLevel(), c.level);
        EXPECT_EQ(dm->GetScore(), c.best);
        // The score is shown times ten, so the limit on the best score must leave room for that in
        // an int. The product is taken in 64 bits so that the check can't overflow itself.
        EXPECT_LE(int64_t{dm->GetScore()} * 10, std::numeric_limits<int>::max());
        EXPECT_EQ(dm->NextLevel(), c.next);
        EXPECT_EQ(dm->GetLevel(), c.next);
    }
    // 2147483648 is one more than the largest int and exact as a float, so the last comparison can
    // demand equality.
    kv().SetFloat("LEVEL1", 2147483648.0f);
    dm->NextLevel();
    EXPECT_EQ(kv().GetFloat("LEVEL1"), 2147483648.0f) << "the level at the top was written over";
}

}  // namespace
