#include <gtest/gtest.h>
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/time/Time.hpp"
using namespace engine;
namespace {
// Drives the body forward at the runner's speed, as the game does.
struct Pusher : Component {
    Rigidbody* rb = nullptr;
    void FixedUpdate() override { rb->MovePosition(rb->position() + Vec3{0, 0, 31.25f * 0.02f}); }
};
// The course is built from road segments: Bullet's convex tests lose precision against one
// box a kilometre long, and the runner then sinks by a capsule radius.
TEST(RunnerOnRoad, PushedByMovePositionItStaysOnTheSegmentedRoad) {
    for (int child = 0; child < 2; ++child) {
    Time::Reset();
    Scene scene;
    PhysicsWorld::Of(scene);
    for (int k = 0; k < 40; ++k) {
        auto* ground = scene.CreateGameObject("ground");
        ground->transform()->setPosition({0, -0.5f, -10 + k * 30.0f + 15});
        ground->AddComponent<BoxCollider>()->setSize({6, 1, 30});
    }
    auto* runner = scene.CreateGameObject("runner");
    auto* rb = runner->AddComponent<Rigidbody>();
    rb->freezeRotation = true;
    GameObject* holder = child ? scene.CreateGameObject("body", runner->transform()) : runner;
    auto* cap = holder->AddComponent<CapsuleCollider>();
    cap->setRadius(0.2f); cap->setHeight(1.3f); cap->setCenter({0, 0.65f, 0});
    runner->AddComponent<Pusher>()->rb = rb;
    float minY = 0;
    for (int i = 0; i < 360; ++i) {
        scene.Tick(1.0 / 60);
        minY = std::min(minY, runner->transform()->position().y);
    }
    EXPECT_GT(minY, -0.02f) << (child ? "collider on a child" : "collider on the body");
    EXPECT_NEAR(runner->transform()->position().z, 31.25f * 6, 0.7f);
    }
}
}
