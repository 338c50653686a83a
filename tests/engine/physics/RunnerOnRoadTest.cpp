#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/time/Time.hpp"

using namespace engine;

namespace {

constexpr float kStep = 31.25f * 0.02f;  // the runner's speed over one physics step

// Drives the body forward at the runner's speed, as the game does; with `hop`, jumps (the jump
// app's 300 N for one step on a mass of 1) each time it is back on the road, and tells how fast
// every jump left the road.
struct Pusher : Component {
    Rigidbody* rb = nullptr;
    bool hop = false;
    int wait = 0;        // steps before the first jump
    int sinceJump = -1;  // steps since the last jump, -1 before the first
    float jumpZ = 0;
    std::vector<std::pair<float, float>> lifts;  // (z, upward speed one step after the push)
    void FixedUpdate() override {
        if (hop) Hop();
        rb->MovePosition(rb->position() + Vec3{0, 0, kStep});
    }
    void Hop() {
        if (sinceJump >= 0 && ++sinceJump == 1) lifts.push_back({jumpZ, rb->velocity().y});
        bool onRoad = rb->position().y < 0.01f && std::abs(rb->velocity().y) < 0.5f;
        if (wait-- > 0 || !onRoad || (sinceJump >= 0 && sinceJump < 20)) return;
        jumpZ = rb->position().z;
        rb->setVelocity(Vec3::Zero());
        rb->AddForce({0, 300, 0});
        sinceJump = 0;
    }
};

// Road boxes 6 m wide and 1 m thick, `length` long, one after the other from z -10.
void LayRoad(Scene& scene, float length, float to) {
    for (float z = -10; z < to; z += length) {
        auto* ground = scene.CreateGameObject("ground");
        ground->transform()->setPosition({0, -0.5f, z + length / 2});
        ground->AddComponent<BoxCollider>()->setSize({6, 1, length});
    }
}

// The runner as the game builds it: a mass of 1, rotation frozen, its capsule (0.2 x 1.3) standing
// on the body's origin, on the body itself or on a child.
Rigidbody* MakeRunner(Scene& scene, bool onChild) {
    auto* runner = scene.CreateGameObject("runner");
    auto* rb = runner->AddComponent<Rigidbody>();
    rb->freezeRotation = true;
    GameObject* holder = onChild ? scene.CreateGameObject("body", runner->transform()) : runner;
    auto* cap = holder->AddComponent<CapsuleCollider>();
    cap->setRadius(0.2f);
    cap->setHeight(1.3f);
    cap->setCenter({0, 0.65f, 0});
    return rb;
}

// A short road or one long box: the runner never sinks into it, collider on the body or on a child.
TEST(RunnerOnRoad, PushedByMovePositionItStaysOnTheRoad) {
    for (float length : {30.0f, 1000.0f})
        for (bool child : {false, true}) {
            SCOPED_TRACE(std::to_string(length) + (child ? " m, collider on a child" : " m, collider on the body"));
            Time::Reset();
            Scene scene;
            PhysicsWorld::Of(scene);
            LayRoad(scene, length, 1200);
            Rigidbody* rb = MakeRunner(scene, child);
            rb->gameObject()->AddComponent<Pusher>()->rb = rb;
            float minY = 0;
            for (int i = 0; i < 360; ++i) {
                scene.Tick(1.0 / 60);
                minY = std::min(minY, rb->position().y);
            }
            EXPECT_GT(minY, -0.02f);
            EXPECT_NEAR(rb->position().z, 31.25f * 6, 0.7f);
        }
}

// Jumps tapped all along the road, at every landing, each run starting a step later than the one
// before: every one lifts off at the push's 6 m/s (less one step of gravity). On a single 320 m box,
// contacts from below used to cancel a jump now and then, 60 to 100 m from the box's middle.
TEST(RunnerOnRoad, AJumpTappedAnywhereOnTheRoadLifts) {
    for (float length : {320.0f, 30.0f}) {
        SCOPED_TRACE(std::to_string(length) + " m boxes");
        int jumps = 0;
        for (int start = 0; start < 40; ++start) {
            Time::Reset();
            Scene scene;
            PhysicsWorld::Of(scene);
            LayRoad(scene, length, 310);
            Rigidbody* rb = MakeRunner(scene, true);
            auto* pusher = rb->gameObject()->AddComponent<Pusher>();
            pusher->rb = rb;
            pusher->hop = true;
            pusher->wait = 10 + start;
            while (rb->position().z < 300) scene.Tick(0.02);
            for (auto [z, lift] : pusher->lifts) EXPECT_GT(lift, 5.5f) << "a jump at z " << z << ", start " << start;
            jumps += static_cast<int>(pusher->lifts.size());
        }
        EXPECT_GT(jumps, 40 * 6);
    }
}

}  // namespace
