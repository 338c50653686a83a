// Cost of one fixed physics step through our wrapper against Bullet used directly for the same
// work: a course of 300 static boxes (100 road segments, 200 side blocks), 20 trigger gates
// across the road, and one runner capsule driven by MovePosition at 31.25 units a second that
// goes through every gate. Both sides step, write the runner's pose back, and track trigger
// enter/stay/exit. BM_PhysicsStepRatio runs both in the same loop and reports their ratio.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <utility>
#include <vector>

#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/time/Time.hpp"

using namespace engine;

namespace {

constexpr int kRoadSegments = 100;
constexpr int kSideBlocks = 200;
constexpr int kGates = 20;
constexpr float kSegmentLength = 10;
// The runner turns back once past z 990, ten units short of the road's end at 1,000, so it does
// not run off the last segment.
constexpr float kCourseEnd = kRoadSegments * kSegmentLength - 10;
constexpr float kSpeed = 31.25f;
constexpr float kStep = 0.02f;

struct Placed {
    Vec3 position;
    Vec3 size;
};

// The same layout for both sides.
std::vector<Placed> Road() {
    std::vector<Placed> out;
    for (int i = 0; i < kRoadSegments; ++i) out.push_back({{0, -0.5f, (i + 0.5f) * kSegmentLength}, {4, 1, kSegmentLength}});
    // The blocks alternate between x 4 and -4. Their inner faces are at 3.5 and the runner stays
    // near x 0, so they load the broadphase without being hit.
    for (int i = 0; i < kSideBlocks; ++i) out.push_back({{i % 2 ? 4.0f : -4.0f, 1, 2.5f + i * 5.0f}, {1, 2, 1}});
    return out;
}

std::vector<Placed> Gates() {
    std::vector<Placed> out;
    // Gates stand from z 25 to 25 + 19 * 48 = 937, all before the turning point, so a full lap
    // crosses all 20.
    for (int i = 0; i < kGates; ++i) out.push_back({{0, 1, 25.0f + i * 48.0f}, {4, 2, 1}});
    return out;
}

// --------------------------------------------------------------------------- through the wrapper

class GateCounter : public Component {
public:
    int enters = 0, stays = 0, exits = 0;
    void OnTriggerEnter(Collider&) override { ++enters; }
    void OnTriggerStay(Collider&) override { ++stays; }
    void OnTriggerExit(Collider&) override { ++exits; }
};

class WrappedCourse {
public:
    WrappedCourse() {
        Time::Reset();
        world_ = scene_.AddSystem(std::make_unique<PhysicsWorld>());
        for (const Placed& p : Road()) Box("Block", p, false);
        // Gates carry a counter as well, but enters() reads only the runner's, so a crossing is
        // not counted from both sides.
        for (const Placed& p : Gates()) Box("Gate", p, true)->AddComponent<GateCounter>();
        GameObject* runner = scene_.CreateGameObject("Runner");
        runner->transform()->setPosition({0, 0, 5});
        runner_ = runner->AddComponent<Rigidbody>();
        runner_->freezeRotation = true;
        auto* capsule = runner->AddComponent<CapsuleCollider>();
        capsule->setRadius(0.2f);
        capsule->setHeight(1);
        capsule->setCenter({0, 0.5f, 0});
        counter_ = runner->AddComponent<GateCounter>();
        // These 50 steps also carry the runner about 31 units, past the gate at z 25, so the enter
        // count is not zero when timing starts. RawCourse does the same, which keeps the two
        // counts comparable.
        for (int i = 0; i < 50; ++i) Step();  // settle on the road
    }

    void Step() {
        Vec3 p = runner_->position();
        // Keeps the current height when going back to z 5, so the runner does not have to settle
        // on the road again.
        if (p.z > kCourseEnd)
            runner_->setPosition({0, p.y, 5});
        else
            runner_->MovePosition(p + Vec3{0, 0, kSpeed * kStep});
        world_->Step();
    }

    int enters() const { return counter_->enters; }

private:
    GameObject* Box(const char* name, const Placed& p, bool trigger) {
        GameObject* go = scene_.CreateGameObject(name);
        go->transform()->setPosition(p.position);
        auto* box = go->AddComponent<BoxCollider>();
        box->setSize(p.size);
        box->setIsTrigger(trigger);
        return go;
    }

    // The scene owns the objects; the pointers below only borrow from it and are valid as long as
    // it lives.
    Scene scene_;
    PhysicsWorld* world_ = nullptr;
    Rigidbody* runner_ = nullptr;
    GateCounter* counter_ = nullptr;
};

// --------------------------------------------------------------------------- Bullet directly

class RawCourse {
public:
    RawCourse() {
        world_.setGravity(btVector3(0, -9.81f, 0));
        // Bullet then refreshes the bounds of active objects only. Static() puts the course to
        // sleep, so its 320 boxes are skipped in each step.
        world_.setForceUpdateAllAabbs(false);
        for (const Placed& p : Road()) Static(p, false);
        for (const Placed& p : Gates()) gates_.push_back(Static(p, true));
        // Bullet's capsule height leaves out the two caps: 0.6 + 2 * 0.2 = 1, the same capsule as
        // the wrapper's. The compound below raises it by 0.5 so that the body's origin is at its
        // feet.
        shape_ = std::make_unique<btCapsuleShape>(0.2f, 0.6f);
        compound_ = std::make_unique<btCompoundShape>(false, 1);
        compound_->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.5f, 0)), shape_.get());
        btVector3 inertia;
        compound_->calculateLocalInertia(1, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, compound_.get(), inertia);
        runner_ = std::make_unique<btRigidBody>(info);
        runner_->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 0, 5)));
        // Keeps the capsule upright, as freezeRotation does on the wrapped side.
        runner_->setAngularFactor(0);
        world_.addRigidBody(runner_.get());
        for (int i = 0; i < 50; ++i) Step();
    }

    ~RawCourse() {
        // Members are destroyed in reverse order, so the runner and the static objects go before
        // world_. They must leave the world first, or its destructor would walk freed objects.
        world_.removeRigidBody(runner_.get());
        for (auto& o : statics_) world_.removeCollisionObject(o.get());
    }

    void Step() {
        btTransform x = runner_->getWorldTransform();
        btVector3 p = x.getOrigin();
        x.setOrigin(p.z() > kCourseEnd ? btVector3(0, p.y(), 5) : p + btVector3(0, 0, kSpeed * kStep));
        runner_->setWorldTransform(x);
        runner_->setInterpolationWorldTransform(x);
        // A sleeping body would not be simulated, so the runner is woken on every step.
        runner_->activate(true);
        world_.updateSingleAabb(runner_.get());
        // Zero substeps makes Bullet advance by exactly kStep in one go, with no accumulator or
        // interpolation, so one call is one physics step.
        world_.stepSimulation(kStep, 0);
        const btTransform& after = runner_->getWorldTransform();
        // Copies the pose out, so this side also pays for the write-back.
        pose_ = {after.getOrigin(), after.getRotation()};
        TrackGates();
    }

    int enters() const { return enters_; }

private:
    btCollisionObject* Static(const Placed& p, bool trigger) {
        // btBoxShape takes half extents, hence the 0.5 on the full size.
        shapes_.push_back(std::make_unique<btBoxShape>(btVector3(p.size.x, p.size.y, p.size.z) * 0.5f));
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shapes_.back().get());
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.position.x, p.position.y, p.position.z)));
        // A gate still produces contact manifolds, which TrackGates reads, but does not push the
        // runner. The flag is added to the existing ones so the object stays static.
        if (trigger) o->setCollisionFlags(o->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        // Static objects are masked from each other, so touching road segments create no pairs and
        // the manifolds left involve the runner.
        world_.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                  btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        o->forceActivationState(ISLAND_SLEEPING);
        statics_.push_back(std::move(o));
        return statics_.back().get();
    }

    // Gates overlapping the runner now, against last step: enter, stay, exit.
    void TrackGates() {
        now_.clear();
        for (int i = 0; i < dispatcher_.getNumManifolds(); ++i) {
            btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
            // A manifold can exist while only the bounding boxes overlap; without contact points
            // it does not count as being in the gate.
            if (m->getNumContacts() == 0) continue;
            const btCollisionObject* other = m->getBody0() == runner_.get() ? m->getBody1() : m->getBody0();
            if (!other->hasContactResponse() && std::find(gates_.begin(), gates_.end(), other) != gates_.end())
                now_.push_back(other);
        }
        // Both lists must be sorted for the binary searches; before_ already is, being the
        // previous step's now_. If the last step had gate A and this one has A and B, that is one
        // stay and one enter; if the next has only B, one stay and one exit.
        std::sort(now_.begin(), now_.end());
        for (const btCollisionObject* g : now_)
            std::binary_search(before_.begin(), before_.end(), g) ? ++stays_ : ++enters_;
        for (const btCollisionObject* g : before_)
            if (!std::binary_search(now_.begin(), now_.end(), g)) ++exits_;
        // Swapping keeps both buffers' capacity, so tracking settles into making no allocations.
        std::swap(now_, before_);
    }

    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    // The world keeps pointers to the four objects above, so it has to be declared after them:
    // built last, destroyed first.
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btCollisionObject>> statics_;
    std::vector<btCollisionObject*> gates_;
    std::unique_ptr<btCapsuleShape> shape_;
    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btRigidBody> runner_;
    std::vector<const btCollisionObject*> now_, before_;
    std::pair<btVector3, btQuaternion> pose_;
    int enters_ = 0, stays_ = 0, exits_ = 0;
};

void BM_PhysicsStepWrapper(benchmark::State& state) {
    WrappedCourse course;
    for (auto _ : state) course.Step();
    state.counters["gates"] = course.enters();
}
BENCHMARK(BM_PhysicsStepWrapper)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStepRawBullet(benchmark::State& state) {
    RawCourse course;
    for (auto _ : state) course.Step();
    state.counters["gates"] = course.enters();
}
BENCHMARK(BM_PhysicsStepRawBullet)->Unit(benchmark::kMicrosecond);

// Both in one loop, so machine noise hits them alike; the ratio is the figure to watch (<= 1.3).
void BM_PhysicsStepRatio(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    WrappedCourse wrapped;
    RawCourse raw;
    Clock::duration wrappedTime{}, rawTime{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        wrapped.Step();
        auto t1 = Clock::now();
        raw.Step();
        auto t2 = Clock::now();
        wrappedTime += t1 - t0;
        rawTime += t2 - t1;
    }
    double n = static_cast<double>(state.iterations());
    double w = std::chrono::duration<double, std::micro>(wrappedTime).count() / n;
    double r = std::chrono::duration<double, std::micro>(rawTime).count() / n;
    state.counters["wrapper_us"] = w;
    state.counters["raw_us"] = r;
    // The iteration count cancels out: 13 us against 10 us gives 1.3.
    state.counters["ratio"] = w / r;
    // Both sides take the same number of steps, so clearly different gate counts would mean that
    // they did not do the same work and the ratio says little.
    state.counters["gates_wrapper"] = wrapped.enters();
    state.counters["gates_raw"] = raw.enters();
}
BENCHMARK(BM_PhysicsStepRatio)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
