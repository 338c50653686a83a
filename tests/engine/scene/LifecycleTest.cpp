/*
 * Checks the order in which a scene calls component hooks by having Probe append "tag.hook" lines
 * to a log and comparing them with the expected sequence. The fixture owns the log and the scene,
 * and a global pointer connects the probes to it while a test runs. Tests change objects, advance
 * the scene with Frame or Tick, and call Take, which also empties the log, so a comparison covers
 * just what happened since the previous Take.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Scene.hpp"
#include "engine/time/Time.hpp"

using namespace engine;

namespace {

// Set between SetUp and TearDown and null otherwise; Probe::Log checks it before writing.
std::vector<std::string>* gLog = nullptr;

class Probe : public Component {
public:
    // Tests set this after AddComponent returns, so hooks that run inside AddComponent are logged
    // under the default "p".
    std::string tagName = "p";
    // Lets a test act in the middle of a frame. It is called after "Update" is logged, so hooks it
    // triggers appear behind that line.
    std::function<void(Probe&)> onUpdate;
    void Log(const char* hook) {
        if (gLog) gLog->push_back(tagName + "." + hook);
    }
    void OnCreate() override { Log("OnCreate"); }
    void OnEnable() override { Log("OnEnable"); }
    void OnDisable() override { Log("OnDisable"); }
    void Start() override { Log("Start"); }
    void FixedUpdate() override { Log("FixedUpdate"); }
    void Update() override {
        Log("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { Log("LateUpdate"); }
    void OnDestroy() override { Log("OnDestroy"); }
    void OnApplicationQuit() override { Log("OnApplicationQuit"); }
};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Time is static and outlives a test; one test here sets its scale to 0.
        Time::Reset();
        gLog = &log;
    }
    // Runs before the fixture's members are destroyed, so a hook fired while the scene is torn
    // down finds null and logs nothing.
    void TearDown() override { gLog = nullptr; }
    // 1/50 s frames give exactly one fixed step each.
    void Frame() { scene.Tick(0.02); }
    std::vector<std::string> Take() { return std::exchange(log, {}); }
    std::vector<std::string> log;
    Scene scene;
};

using Lines = std::vector<std::string>;

TEST_F(SceneTest, HooksOfAnObjectCreatedEnabledDisabledAndDestroyedMidFrame) {
    auto* host = scene.CreateGameObject("host")->AddComponent<Probe>();
    host->tagName = "host";
    Frame();
    Take();

    Probe* spawned = nullptr;
    int frame = 0;
    // Counts host updates from here on: the first creates b, the second toggles it and the third
    // destroys it. The lambda captures locals by reference, which is fine while the frames run
    // inside this test.
    host->onUpdate = [&](Probe&) {
        ++frame;
        if (frame == 1) {
            spawned = scene.CreateGameObject("b")->AddComponent<Probe>();  // hooks at once
            spawned->tagName = "b";
        } else if (frame == 2) {
            // Both hooks run at once, inside host's Update. Being enabled again by the time its
            // own turn comes, b still gets Update in this frame, and no second Start.
            spawned->setEnabled(false);
            spawned->setEnabled(true);
        } else if (frame == 3) {
            // Fixed steps come before updates, so b has already had its FixedUpdate this frame; it
            // loses Update and LateUpdate.
            scene.Destroy(spawned->gameObject());
        }
    };
    Frame();  // created during host's Update: no Update for it this frame
    EXPECT_EQ(Take(), (Lines{"host.FixedUpdate", "host.Update", "p.OnCreate", "p.OnEnable", "host.LateUpdate"}));
    Frame();  // Start before its first FixedUpdate, in the frame after creation
    EXPECT_EQ(Take(), (Lines{"b.Start", "host.FixedUpdate", "b.FixedUpdate", "host.Update", "b.OnDisable",
                             "b.OnEnable", "b.Update", "host.LateUpdate", "b.LateUpdate"}));
    Frame();  // destroyed mid-frame: skipped from then on, disabled and destroyed at the end
    EXPECT_EQ(Take(), (Lines{"host.FixedUpdate", "b.FixedUpdate", "host.Update", "host.LateUpdate", "b.OnDisable",
                             "b.OnDestroy"}));
    Frame();
    EXPECT_EQ(Take(), (Lines{"host.FixedUpdate", "host.Update", "host.LateUpdate"}));
}

TEST_F(SceneTest, InactiveObjectCreatesOnFirstActivation) {
    GameObject* go = scene.CreateGameObject("a");
    go->SetActive(false);
    go->AddComponent<Probe>();
    // Adding to an inactive object runs no hook at all, not even OnCreate.
    EXPECT_TRUE(Take().empty());
    go->SetActive(true);
    EXPECT_EQ(Take(), (Lines{"p.OnCreate", "p.OnEnable"}));
    go->SetActive(false);
    EXPECT_EQ(Take(), (Lines{"p.OnDisable"}));
}

TEST_F(SceneTest, DisabledComponentIsCreatedButNotEnabled) {
    GameObject* go = scene.CreateGameObject("a");
    // Deactivated before the component is added; on an active object AddComponent would run
    // OnEnable before the test could disable the probe.
    go->SetActive(false);
    auto* p = go->AddComponent<Probe>();
    p->setEnabled(false);
    go->SetActive(true);
    EXPECT_EQ(Take(), (Lines{"p.OnCreate"}));
    Frame();
    EXPECT_TRUE(Take().empty());  // no Start while disabled
    // OnEnable runs right here, while Start waits for the next frame. OnCreate is not repeated.
    p->setEnabled(true);
    Frame();
    EXPECT_EQ(Take(), (Lines{"p.OnEnable", "p.Start", "p.FixedUpdate", "p.Update", "p.LateUpdate"}));
}

TEST_F(SceneTest, ParentDeactivationReachesChildren) {
    GameObject* parent = scene.CreateGameObject("parent");
    GameObject* child = scene.CreateGameObject("child", parent->transform());
    child->AddComponent<Probe>();
    Take();
    parent->SetActive(false);
    // activeSelf is the object's own flag, which the parent does not touch; activeInHierarchy also
    // takes the parents into account.
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(Take(), (Lines{"p.OnDisable"}));
    child->transform()->SetParent(nullptr);  // leaving the inactive parent activates it
    EXPECT_EQ(Take(), (Lines{"p.OnEnable"}));
}

TEST_F(SceneTest, DestroyRemovesChildrenFirstAndRefsGoStale) {
    GameObject* parent = scene.CreateGameObject("parent");
    auto* pp = parent->AddComponent<Probe>();
    pp->tagName = "parent";
    GameObject* child = scene.CreateGameObject("child", parent->transform());
    auto* cp = child->AddComponent<Probe>();
    cp->tagName = "child";
    Ref<Probe> ref(cp);
    Ref<GameObject> goRef(parent);
    Take();
    scene.Destroy(parent);
    EXPECT_TRUE(ref);  // still there until the end of the frame
    Frame();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(goRef);
    Lines l = Take();
    // Compares just the last four lines, whatever else the frame logged. Both objects are disabled
    // before either is destroyed, and the child goes first in each round.
    Lines tail(l.end() - 4, l.end());
    EXPECT_EQ(tail, (Lines{"child.OnDisable", "parent.OnDisable", "child.OnDestroy", "parent.OnDestroy"}));
    EXPECT_EQ(scene.objectCount(), 0u);
}

TEST_F(SceneTest, DelayedDestroyWaitsForScaledTime) {
    GameObject* go = scene.CreateGameObject("a");
    Ref<GameObject> ref(go);
    scene.Destroy(go, 0.1f);
    // At 0.02 s a frame, four frames reach 0.08 s, short of the 0.1 s delay; the fifth reaches it.
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_TRUE(ref);
    Frame();
    EXPECT_FALSE(ref);
}

TEST_F(SceneTest, DestroyComponentOnly) {
    GameObject* go = scene.CreateGameObject("a");
    go->AddComponent<Probe>();
    Take();
    // Destroyed before its first frame, the probe never gets Start or Update. The removal waits
    // for the end of the frame, and the object itself survives.
    scene.Destroy(go->GetComponent<Probe>());
    Frame();
    EXPECT_EQ(Take(), (Lines{"p.OnDisable", "p.OnDestroy"}));
    EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
}

TEST_F(SceneTest, QuitSendsQuitThenTearsDown) {
    scene.CreateGameObject("a")->AddComponent<Probe>();
    Take();
    scene.Quit();
    // Quit tears the scene down at once, so no Frame is needed before looking at the log.
    EXPECT_EQ(Take(), (Lines{"p.OnApplicationQuit", "p.OnDisable", "p.OnDestroy"}));
}

TEST_F(SceneTest, FixedStepsFollowScaledTime) {
    auto* p = scene.CreateGameObject("a")->AddComponent<Probe>();
    (void)p;
    Frame();
    Take();
    // Six ticks of 1/60 s add up to 0.1 s, which is five fixed steps of 0.02 s. Time left over
    // from one tick carries into the next, and one of the six runs no step.
    for (int i = 0; i < 6; ++i) scene.Tick(1.0 / 60.0);
    int fixed = 0;
    for (auto& l : Take()) fixed += l == "p.FixedUpdate";
    EXPECT_EQ(fixed, 5);
    // At scale 0 no scaled time builds up, so ten more frames run no fixed step.
    Time::timeScale = 0;
    for (int i = 0; i < 10; ++i) Frame();
    fixed = 0;
    for (auto& l : Take()) fixed += l == "p.FixedUpdate";
    EXPECT_EQ(fixed, 0);
}

TEST_F(SceneTest, ComponentLookUps) {
    GameObject* root = scene.CreateGameObject("root");
    GameObject* a = scene.CreateGameObject("a", root->transform());
    GameObject* b = scene.CreateGameObject("b", a->transform());
    auto* pb = b->AddComponent<Probe>();
    a->SetActive(false);
    // With a inactive, b is inactive in the hierarchy and is skipped unless the argument asks for
    // inactive objects too.
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Probe>(true), pb);
    // The upward search starts at the object itself, so b's own transform is the answer.
    EXPECT_EQ(b->GetComponentInParent<Transform>(true), b->transform());
    // A scene path begins with the root object's name, while a transform's path starts below that
    // transform. Both reach inactive objects.
    EXPECT_EQ(scene.Find("root/a/b"), b);
    EXPECT_EQ(root->transform()->Find("a/b"), b->transform());
    EXPECT_EQ(b->transform()->Path(), "root/a/b");
}

}  // namespace
