#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/event/Event.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"

using namespace engine;

namespace {

using Calls = std::vector<std::string>;

// Listeners subscribing in any order run by their order, equal orders in the order added.
TEST(EventOrder, LowerOrdersRunFirstAndEqualOrdersInTheOrderAdded) {
    Event<> e;
    Calls calls;
    e.AddListener(nullptr, 20, [&] { calls.push_back("menus"); });
    e.AddListener([&] { calls.push_back("first default"); });
    e.AddListener(nullptr, -5, [&] { calls.push_back("runner"); });
    e.AddListener(nullptr, 10, [&] { calls.push_back("trace"); });
    e.AddListener([&] { calls.push_back("second default"); });
    e.AddListener(nullptr, 20, [&] { calls.push_back("menus again"); });
    e.Invoke();
    EXPECT_EQ(calls, (Calls{"runner", "first default", "second default", "trace", "menus", "menus again"}));
}

// A listener placed ahead of the running one during a call is not called by it (nor does it shift
// the call onto a listener twice), and takes its place for the next call.
TEST(EventOrder, AListenerPlacedMidListDuringACallWaitsForTheNext) {
    Event<> e;
    Calls calls;
    bool added = false;
    e.AddListener(nullptr, 0, [&] { calls.push_back("a"); });
    e.AddListener(nullptr, 10, [&] {
        calls.push_back("b");
        if (added) return;
        added = true;
        e.AddListener(nullptr, 5, [&] { calls.push_back("between"); });
        e.AddListener(nullptr, 30, [&] { calls.push_back("last"); });
    });
    e.AddListener(nullptr, 20, [&] { calls.push_back("c"); });
    e.Invoke();
    EXPECT_EQ(calls, (Calls{"a", "b", "c"}));
    calls.clear();
    e.Invoke();
    EXPECT_EQ(calls, (Calls{"a", "between", "b", "c", "last"}));
    EXPECT_EQ(e.ListenerCount(), 5u);
}

// A waiting listener can be removed before it ever runs, by id or with its owner.
TEST(EventOrder, AWaitingListenerCanBeRemovedBeforeItRuns) {
    Scene scene;
    GameObject* owner = scene.CreateGameObject("owner");
    Event<> e;
    Calls calls;
    ListenerId early;
    e.AddListener(nullptr, 10, [&] {
        if (early) return;
        early = e.AddListener(nullptr, 0, [&] { calls.push_back("by id"); });
        e.AddListener(owner, 0, [&] { calls.push_back("owned"); });
        e.RemoveListener(early);
        e.RemoveListeners(owner);
    });
    e.Invoke();
    e.Invoke();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(e.ListenerCount(), 1u);
}

}  // namespace
