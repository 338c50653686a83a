// Small worlds built in code for the physics tests: a scene with a PhysicsWorld, one 0.02 s fixed
// step per frame.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "engine/time/Time.hpp"

namespace physics_test {

using namespace engine;

// Records what physics tells a component; lines read "who: event other".
class EventLog : public Component {
public:
    // One list can be shared by several logs, which puts events of different objects in a single
    // order. It is not owned, and null turns the text off.
    std::vector<std::string>* lines = nullptr;
    std::string who;
    std::vector<Contact> contacts;
    // Stays are only counted, so the lines hold just contacts, enters and exits.
    int stays = 0;
    // Both hooks run after their event has been written down, so whatever a hook sets off is
    // logged behind it.
    std::function<void(EventLog&, Collider&)> onEnter;
    std::function<void(EventLog&, const Contact&)> onContact;

    void OnContact(const Contact& c) override {
        Add("contact " + c.otherGameObject->name);
        contacts.push_back(c);
        if (onContact) onContact(*this, c);
    }
    void OnTriggerEnter(Collider& other) override {
        Add("enter " + other.gameObject()->name);
        if (onEnter) onEnter(*this, other);
    }
    void OnTriggerStay(Collider&) override { ++stays; }
    void OnTriggerExit(Collider& other) override { Add("exit " + other.gameObject()->name); }

private:
    void Add(const std::string& what) {
        if (lines) lines->push_back(who + ": " + what);
    }
};

// Runs a function in each FixedUpdate (after Start, as game code would).
class FixedDriver : public Component {
public:
    std::function<void()> step;
    void FixedUpdate() override {
        if (step) step();
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    // Clears the clock that earlier tests in the same process have advanced. A fixture that
    // overrides SetUp has to call this one first, or world is still null.
    void SetUp() override {
        Time::Reset();
        world = scene.AddSystem(std::make_unique<PhysicsWorld>());
    }

    // Fifty steps make one simulated second.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) scene.Tick(0.02);
    }

    // With a parent the position is local to it; without one it is a world position.
    GameObject* Make(const std::string& name, const Vec3& position, Transform* parent = nullptr) {
        GameObject* go = scene.CreateGameObject(name, parent);
        if (parent)
            go->transform()->setLocalPosition(position);
        else
            go->transform()->setPosition(position);
        return go;
    }

    BoxCollider* AddBox(GameObject* go, const Vec3& size, bool trigger = false) {
        auto* c = go->AddComponent<BoxCollider>();
        c->setSize(size);
        c->setIsTrigger(trigger);
        return c;
    }

    // A static box whose top face lies at `top`.
    GameObject* Ground(float top = 0, const Vec3& size = {40, 1, 40}, int layer = Layers::Ground) {
        // Half the height below top: a top of 0 and a height of 1 put the centre at y -0.5.
        GameObject* g = Make("Ground", {0, top - size.y * 0.5f, 0});
        g->layer = layer;
        AddBox(g, size);
        return g;
    }

    // The Rigidbody is added before the box, so the collider never starts out as a static one.
    Rigidbody* DynamicBox(const std::string& name, const Vec3& position, const Vec3& size = {1, 1, 1},
                          float mass = 1) {
        GameObject* go = Make(name, position);
        auto* rb = go->AddComponent<Rigidbody>();
        rb->mass = mass;
        AddBox(go, size);
        return rb;
    }

    Rigidbody* DynamicSphere(const std::string& name, const Vec3& position, float radius = 0.5f, float mass = 1) {
        GameObject* go = Make(name, position);
        auto* rb = go->AddComponent<Rigidbody>();
        rb->mass = mass;
        go->AddComponent<SphereCollider>()->setRadius(radius);
        return rb;
    }

    // The name is copied now, so a later rename does not show in the log. The list has to outlive
    // every event the log may still receive.
    EventLog* Listen(GameObject* go, std::vector<std::string>& lines) {
        auto* log = go->AddComponent<EventLog>();
        log->lines = &lines;
        log->who = go->name;
        return log;
    }

    Scene scene;
    // Borrowed: the scene owns the world, so the pointer is good only as long as the scene is.
    PhysicsWorld* world = nullptr;
};

}  // namespace physics_test
