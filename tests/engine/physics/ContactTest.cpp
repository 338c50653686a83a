// Contact begins, trigger enter/stay/exit, callbacks that destroy things, and the layer matrix.
#include "PhysicsFixture.hpp"

namespace physics_test {
namespace {

using Lines = std::vector<std::string>;

// One touch is told from two points of view: each side gets a contact in which this and other are
// swapped, and the normal and the relative velocity are reversed. The speed is that of a fall of
// 1.5 m, the root of 2 x 9.81 x 1.5, about 5.4 m/s.
TEST_F(PhysicsTest, ContactBeginFiresOncePerTouchOnBothSides) {
    GameObject* ground = Ground();
    Rigidbody* box = DynamicBox("Box", {0, 2, 0});
    Lines lines;
    EventLog* boxLog = Listen(box->gameObject(), lines);
    EventLog* groundLog = Listen(ground, lines);

    Steps(100);  // falls 1.5 m, lands, rests
    ASSERT_EQ(lines, (Lines{"Ground: contact Box", "Box: contact Ground"}));
    const Contact& onBox = boxLog->contacts[0];
    EXPECT_EQ(onBox.thisCollider, box->gameObject()->GetComponent<BoxCollider>());
    EXPECT_EQ(onBox.otherCollider, ground->GetComponent<BoxCollider>());
    EXPECT_EQ(onBox.otherRigidbody, nullptr);
    ASSERT_FALSE(onBox.points.empty());
    EXPECT_GT(onBox.points[0].normal.y, 0.99f);     // from the ground towards the box
    EXPECT_NEAR(onBox.relativeVelocity.y, 5.4f, 0.4f);  // the ground rushing up at the box
    const Contact& onGround = groundLog->contacts[0];
    EXPECT_EQ(onGround.otherRigidbody, box);
    EXPECT_LT(onGround.points[0].normal.y, -0.99f);
    EXPECT_NEAR(onGround.relativeVelocity.y, -5.4f, 0.4f);

    box->setPosition({0, 2, 0});  // lift it: a second touch, a second begin
    // The second fall starts from rest like the first, and its landing adds two more lines to make
    // four.
    box->setVelocity({});
    Steps(100);
    EXPECT_EQ(lines.size(), 4u);
}

// The wheel has the collider and the cart the body. The ground hears the wheel's name but gets the
// cart's body, and the cart, with no collider of its own, is told after the wheel. The sphere
// starts 1 - 0.2 - 0.3 = 0.5 above the ground.
TEST_F(PhysicsTest, ContactOfAChildColliderReachesTheChildAndTheBodyObject) {
    GameObject* ground = Ground();
    GameObject* cart = Make("Cart", {0, 1, 0});
    cart->AddComponent<Rigidbody>();
    GameObject* wheel = Make("Wheel", {0.5f, -0.2f, 0}, cart->transform());
    wheel->AddComponent<SphereCollider>()->setRadius(0.3f);
    Lines lines;
    Listen(cart, lines);
    Listen(wheel, lines);
    EventLog* groundLog = Listen(ground, lines);
    Steps(60);
    EXPECT_EQ(lines, (Lines{"Ground: contact Wheel", "Wheel: contact Ground", "Cart: contact Ground"}));
    EXPECT_EQ(groundLog->contacts.at(0).otherRigidbody, cart->GetComponent<Rigidbody>());
}

// The zone spans z 4 to 6 and the ball's radius is 0.25, so they overlap while its centre goes
// from 3.75 to 6.25. At 0.1 m a step, 120 steps carry it 12 m, well past the exit.
TEST_F(PhysicsTest, TriggerReportsEnterStayAndExitToBothSides) {
    GameObject* zone = Make("Zone", {0, 0, 5});
    AddBox(zone, {2, 2, 2}, true);
    Rigidbody* ball = DynamicSphere("Ball", {0, 0, 0}, 0.25f);
    ball->useGravity = false;
    ball->setVelocity({0, 0, 5});
    Lines lines;
    EventLog* zoneLog = Listen(zone, lines);
    EventLog* ballLog = Listen(ball->gameObject(), lines);
    Steps(120);
    EXPECT_EQ(lines, (Lines{"Zone: enter Ball", "Ball: enter Zone", "Zone: exit Ball", "Ball: exit Zone"}));
    // Inside for 2.5 m at 5 m/s: some 25 steps.
    EXPECT_NEAR(zoneLog->stays, 24, 2);
    EXPECT_EQ(ballLog->stays, zoneLog->stays);
    EXPECT_NEAR(ball->velocity().z, 5, 1e-5f);  // a trigger lets everything through
}

// The sensor has no body of its own, so what it meets is reported to the runner. The wall's near
// face is at 5 - 0.1 = 4.9.
TEST_F(PhysicsTest, TriggerOnABodysChildFollowsTheBodyIntoStaticColliders) {
    GameObject* wall = Make("Wall", {0, 0, 5});
    AddBox(wall, {4, 4, 0.2f});
    wall->layer = Layers::Obstacle;
    GameObject* runner = Make("Runner", {0, 0, 0});
    auto* rb = runner->AddComponent<Rigidbody>();
    rb->useGravity = false;
    runner->AddComponent<CapsuleCollider>()->setRadius(0.2f);  // its own body: never "entered"
    GameObject* sensor = Make("Sensor", {0, 0, 0.5f}, runner->transform());  // overlaps the capsule
    sensor->AddComponent<SphereCollider>()->setIsTrigger(true);
    auto* driver = runner->AddComponent<FixedDriver>();
    driver->step = [&] { rb->MovePosition(rb->position() + Vec3{0, 0, 0.1f}); };
    Lines lines;
    Listen(runner, lines);
    Steps(30);  // the sensor's front, 1 ahead of the runner, reaches the wall once it is at 3.9
    EXPECT_TRUE(lines.empty());
    // 45 steps put the runner at 4.5: the sensor's front at 5.5 is in the wall, but the capsule's
    // at 4.7 is still short of it, so no contact line joins the enter.
    Steps(15);
    EXPECT_EQ(lines, (Lines{"Runner: enter Wall"}));
}

// A body moved 1.5 m a step, much more than it is deep, past a trigger 0.3 m deep that none of its
// steps ends in: crossed on the way, the trigger is entered, stayed in once and left.
struct LongStepCase {
    const char* name;
    Vec3 zone;          // where the trigger stands; the runner's way is x = 0, from z = 0 on
    bool ignoredLayer;  // the runner's layer and the trigger's do not meet
    Lines lines;
    int stays;
};

class LongStepTest : public PhysicsTest, public ::testing::WithParamInterface<LongStepCase> {};

// The runner stands at z 1.5 and then at 3, so it reaches up to 1.7 and then begins at 2.8, while
// the trigger fills 2.1 to 2.4. No step ends in an overlap, so the events can come only from the
// way between the two.
TEST_P(LongStepTest, ATriggerCrossedWithinAStepIsEnteredAndLeft) {
    const LongStepCase& c = GetParam();
    GameObject* zone = Make("Zone", c.zone);
    AddBox(zone, {2, 2, 0.3f}, true);
    GameObject* runner = Make("Runner", {0, 0, 0});
    runner->layer = Layers::Player;
    auto* rb = runner->AddComponent<Rigidbody>();
    rb->useGravity = false;
    runner->AddComponent<CapsuleCollider>()->setRadius(0.2f);
    if (c.ignoredLayer) world->IgnoreLayerCollision(Layers::Player, Layers::Default);
    auto* driver = runner->AddComponent<FixedDriver>();
    driver->step = [&] { rb->MovePosition(rb->position() + Vec3{0, 0, 1.5f}); };
    Lines lines;
    EventLog* zoneLog = Listen(zone, lines);
    EventLog* runnerLog = Listen(runner, lines);
    Steps(6);
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(zoneLog->stays, c.stays);
    EXPECT_EQ(runnerLog->stays, c.stays);
}

// BesideTheWay has its near side at x 1.5, clear of the runner's radius of 0.2. The function at
// the end names the tests after their cases; GoogleTest wants those names unique and without
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, LongStepTest,
    ::testing::Values(
        LongStepCase{"Crossed", {0, 0, 2.25f}, false,
                     {"Zone: enter Runner", "Runner: enter Zone", "Zone: exit Runner", "Runner: exit Zone"}, 1},
        LongStepCase{"BesideTheWay", {2.5f, 0, 2.25f}, false, {}, 0},
        LongStepCase{"OnAnIgnoredLayer", {0, 0, 2.25f}, true, {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Ways to end an overlap without movement. Destroying or deactivating an object silences it, so
// only the other side hears the exit; disabling a collider leaves its object listening, so both
// sides do.
enum class Leave { DestroyBall, DisableBallCollider, DeactivateBall, DestroyZone, DisableZoneCollider };

struct LeaveCase {
    const char* name;
    Leave leave;
    Lines exits;
};

class TriggerLeaveTest : public PhysicsTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(TriggerLeaveTest, ExitIsSentOnceWhenEitherSideLeavesTheWorld) {
    GameObject* zone = Make("Zone", {0, 0, 0});
    auto* zoneCollider = AddBox(zone, {2, 2, 2}, true);
    Rigidbody* ball = DynamicSphere("Ball", {0, 0, 0}, 0.25f);
    ball->useGravity = false;
    Lines lines;
    EventLog* zoneLog = Listen(zone, lines);
    EventLog* ballLog = Listen(ball->gameObject(), lines);
    Steps(40);  // the ball falls asleep inside: still inside
    ASSERT_EQ(lines, (Lines{"Zone: enter Ball", "Ball: enter Zone"}));
    // Stays go on being counted while the ball sleeps.
    ASSERT_GE(zoneLog->stays, 35);
    lines.clear();

    switch (GetParam().leave) {
        case Leave::DestroyBall: scene.Destroy(ball->gameObject()); break;
        case Leave::DisableBallCollider: ball->gameObject()->GetComponent<SphereCollider>()->setEnabled(false); break;
        case Leave::DeactivateBall: ball->gameObject()->SetActive(false); break;
        case Leave::DestroyZone: scene.Destroy(zone); break;
        case Leave::DisableZoneCollider: zoneCollider->setEnabled(false); break;
    }
    // Destroy takes effect at the end of a frame, so both logs still exist here, but one may be
    // gone after the next step. Its reference then turns empty, where the raw pointer would
    // dangle, and a missing log counts as 0 stays both times.
    Ref<EventLog> zoneRef = zoneLog, ballRef = ballLog;
    Steps(1);
    EXPECT_EQ(lines, GetParam().exits);
    // No stays from then on for the side that is left.
    int zoneStays = zoneRef ? zoneRef->stays : 0, ballStays = ballRef ? ballRef->stays : 0;
    Steps(5);
    EXPECT_EQ(lines, GetParam().exits);
    EXPECT_EQ(zoneRef ? zoneRef->stays : 0, zoneStays);
    EXPECT_EQ(ballRef ? ballRef->stays : 0, ballStays);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TriggerLeaveTest,
    ::testing::Values(LeaveCase{"DestroyBall", Leave::DestroyBall, {"Zone: exit Ball"}},
                      LeaveCase{"DisableBallCollider", Leave::DisableBallCollider, {"Zone: exit Ball", "Ball: exit Zone"}},
                      LeaveCase{"DeactivateBall", Leave::DeactivateBall, {"Zone: exit Ball"}},
                      LeaveCase{"DestroyZone", Leave::DestroyZone, {"Ball: exit Zone"}},
                      LeaveCase{"DisableZoneCollider", Leave::DisableZoneCollider, {"Zone: exit Ball", "Ball: exit Zone"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The ball stays where it is throughout, so switching its collider is all that ends the overlap
// and begins it again. Only the zone listens, hence one line for each event.
TEST_F(PhysicsTest, ReenabledColliderEntersItsTriggerAgain) {
    GameObject* zone = Make("Zone", {0, 0, 0});
    AddBox(zone, {2, 2, 2}, true);
    Rigidbody* ball = DynamicSphere("Ball", {0, 0, 0}, 0.25f);
    ball->useGravity = false;
    Lines lines;
    Listen(zone, lines);
    Steps(2);
    auto* sphere = ball->gameObject()->GetComponent<SphereCollider>();
    sphere->setEnabled(false);
    Steps(2);
    sphere->setEnabled(true);
    Steps(2);
    EXPECT_EQ(lines, (Lines{"Zone: enter Ball", "Zone: exit Ball", "Zone: enter Ball"}));
}

// Runs a test's code in LateUpdate, between a frame's fixed steps and its deferred destruction.
// late must be set before the first frame, as calling an empty std::function throws.
class LateProbe : public Component {
public:
    std::function<void()> late;
    void LateUpdate() override { late(); }
};

// The zone's first listener reacts to the first ball it hears of; a second listener on the zone
// and both balls log plainly. Both balls enter at the same step.
enum class Reaction { DestroyOther, DeactivateOther, DisableOtherCollider, DisableOwnCollider, DestroySelf };

struct ReactionCase {
    const char* name;
    Reaction reaction;
    Lines during;  // the step the balls enter
    Lines after;   // at the end of that frame and the next
};

class MidDispatchTest : public PhysicsTest, public ::testing::WithParamInterface<ReactionCase> {};

// Two enters are due in the same step, and the callback of the first takes away part of what the
// rest of the delivery would reach. The balls leave a gap from x -0.25 to 0.25 between them, so no
// contact lines get in.
TEST_P(MidDispatchTest, CallbacksThatRemoveThingsLeaveTheRestOfTheDispatchSound) {
    GameObject* zone = Make("Zone", {0, 0, 0});
    auto* zoneCollider = AddBox(zone, {4, 4, 4}, true);
    Lines lines;
    // The order of these two matters: the listener added first hears first, so it reacts while the
    // second still waits for the same event.
    EventLog* reacting = Listen(zone, lines);
    EventLog* second = Listen(zone, lines);
    second->who = "Zone2";
    Rigidbody* a = DynamicSphere("A", {-0.5f, 0, 0}, 0.25f);
    Rigidbody* b = DynamicSphere("B", {0.5f, 0, 0}, 0.25f);
    for (Rigidbody* rb : {a, b}) {
        rb->useGravity = false;
        Listen(rb->gameObject(), lines);
    }
    bool reacted = false;
    reacting->onEnter = [&](EventLog&, Collider& other) {
        // exchange returns the old value: false for the first enter, which goes on to react, and
        // true from then on.
        if (std::exchange(reacted, true)) return;
        switch (GetParam().reaction) {
            case Reaction::DestroyOther: scene.Destroy(other.gameObject()); break;
            case Reaction::DeactivateOther: other.gameObject()->SetActive(false); break;
            case Reaction::DisableOtherCollider: other.setEnabled(false); break;
            case Reaction::DisableOwnCollider: zoneCollider->setEnabled(false); break;
            case Reaction::DestroySelf: scene.Destroy(zone); break;
        }
    };
    // What the enter step delivered, seen after the fixed steps and before the frame's end
    // destroys anything.
    Lines during;
    auto* probe = scene.CreateGameObject("Probe")->AddComponent<LateProbe>();
    probe->late = [&] {
        if (during.empty()) during = lines;
    };
    Steps(2);
    EXPECT_EQ(during, GetParam().during);
    // lines only grows, so during is its beginning and the rest is what came later.
    Lines after(lines.begin() + static_cast<long>(during.size()), lines.end());
    EXPECT_EQ(after, GetParam().after);
}

// A itself has no line in any case: its enter is still due when the zone's callback acts, and
// having heard no enter it is sent no exit, even where only its collider is disabled. Disabling
// the zone's collider also keeps B from entering. A destroyed zone falls silent at once, its
// second listener included.
INSTANTIATE_TEST_SUITE_P(
    Cases, MidDispatchTest,
    ::testing::Values(
        // A is destroyed at the frame's end: until then it exists, but hears nothing more.
        ReactionCase{"DestroyOther", Reaction::DestroyOther,
                     {"Zone: enter A", "Zone2: enter A", "Zone: enter B", "Zone2: enter B", "B: enter Zone"},
                     {"Zone: exit A", "Zone2: exit A"}},
        // Leaving at once: its exit waits until the delivery in progress is over.
        ReactionCase{"DeactivateOther", Reaction::DeactivateOther,
                     {"Zone: enter A", "Zone2: enter A", "Zone: exit A", "Zone2: exit A", "Zone: enter B",
                      "Zone2: enter B", "B: enter Zone"},
                     {}},
        ReactionCase{"DisableOtherCollider", Reaction::DisableOtherCollider,
                     {"Zone: enter A", "Zone2: enter A", "Zone: exit A", "Zone2: exit A", "Zone: enter B",
                      "Zone2: enter B", "B: enter Zone"},
                     {}},
        ReactionCase{"DisableOwnCollider", Reaction::DisableOwnCollider,
                     {"Zone: enter A", "Zone2: enter A", "Zone: exit A", "Zone2: exit A"},
                     {}},
        ReactionCase{"DestroySelf", Reaction::DestroySelf, {"Zone: enter A"}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The ground is told first and destroys both, so the box's own line never comes. The objects go at
// the frame's end, and the remaining steps run without any body or collider.
TEST_F(PhysicsTest, ContactCallbackDestroyingBothSidesIsSafe) {
    GameObject* ground = Ground();
    Rigidbody* box = DynamicBox("Box", {0, 1, 0});
    Lines lines;
    EventLog* groundLog = Listen(ground, lines);
    Listen(box->gameObject(), lines);
    groundLog->onContact = [&](EventLog&, const Contact& c) {
        scene.Destroy(c.otherGameObject);
        scene.Destroy(ground);
    };
    Steps(60);
    EXPECT_EQ(lines, (Lines{"Ground: contact Box"}));
    EXPECT_EQ(scene.Find("Box"), nullptr);
    EXPECT_EQ(scene.Find("Ground"), nullptr);
    EXPECT_EQ(world->colliderCount(), 0u);
    EXPECT_EQ(world->bodyCount(), 0u);
}

// --- layers

class LayerTest : public PhysicsTest {
protected:
    // GoogleTest calls only this override, so the base's SetUp has to be called here, before the
    // ground and the box are made. The box starts at its resting height.
    void SetUp() override {
        PhysicsTest::SetUp();
        Ground(0, {10, 2, 10});  // 2 thick: a box half sunk into it is still inside
        box = DynamicBox("Box", {0, 0.5f, 0});
        box->gameObject()->layer = Layers::Player;
    }
    Rigidbody* box = nullptr;
};

// The pair is set in one order and read back in the other: it has no direction. A free fall of 50
// steps, 1 s, covers nearly 5 m, so y below -3 means that the box came out under the ground, whose
// underside is at -2.
TEST_F(LayerTest, IgnoredLayersPassThrough) {
    world->IgnoreLayerCollision(Layers::Ground, Layers::Player);
    EXPECT_TRUE(world->GetIgnoreLayerCollision(Layers::Player, Layers::Ground));
    EXPECT_FALSE(world->GetIgnoreLayerCollision(Layers::Player, Layers::Default));
    Steps(50);
    EXPECT_LT(box->position().y, -3);
}

// The sleeping box would stay in the air if the change to the matrix did not wake it.
TEST_F(LayerTest, IgnoringWhileTouchingDropsTheBodyAtTheNextStepEvenAsleep) {
    Steps(60);
    ASSERT_TRUE(box->IsSleeping());
    ASSERT_NEAR(box->position().y, 0.5f, 0.01f);
    world->IgnoreLayerCollision(Layers::Player, Layers::Ground, true);
    Steps(50);
    EXPECT_LT(box->position().y, -3);
}

TEST_F(LayerTest, RestoringCollisionStopsABodyAlreadyInsideTheOther) {
    Steps(60);
    world->IgnoreLayerCollision(Layers::Player, Layers::Ground, true);
    Steps(8);  // sinks about 0.15
    float sunk = box->position().y;
    ASSERT_LT(sunk, 0.45f);
    ASSERT_GT(sunk, -0.5f);
    world->IgnoreLayerCollision(Layers::Player, Layers::Ground, false);
    // Falling on for these 2 s would take the box some 20 m down, so a margin of 0.05 is enough to
    // tell held from falling.
    Steps(100);
    EXPECT_GT(box->position().y, sunk - 0.05f);  // held (or pushed back out), not falling on
    EXPECT_NEAR(box->velocity().y, 0, 0.05f);
}

// Neither side moves and the ball sleeps, so only the changed matrix can make the pair be looked
// at again. Leaving out the last argument means ignore; false restores.
TEST_F(PhysicsTest, RestoredLayersMeetAgainWhileNeitherMoves) {
    GameObject* zone = Make("Zone", {0, 0, 0});
    AddBox(zone, {2, 2, 2}, true);
    Rigidbody* ball = DynamicSphere("Ball", {0, 0, 0}, 0.25f);
    ball->useGravity = false;
    ball->gameObject()->layer = Layers::Player;
    Lines lines;
    Listen(zone, lines);
    Steps(40);
    ASSERT_TRUE(ball->IsSleeping());
    world->IgnoreLayerCollision(Layers::Player, Layers::Default);
    Steps(2);
    world->IgnoreLayerCollision(Layers::Player, Layers::Default, false);
    Steps(2);
    EXPECT_EQ(lines, (Lines{"Zone: enter Ball", "Zone: exit Ball", "Zone: enter Ball"}));
}

// The layer is simply assigned, with no call to the world, and the resting box still has to lose
// its support.
TEST_F(LayerTest, AStaticColliderMovedToAnIgnoredLayerLetsTheBodyThrough) {
    Steps(30);
    ASSERT_NEAR(box->position().y, 0.5f, 0.01f);
    world->IgnoreLayerCollision(Layers::Player, Layers::Obstacle);
    scene.Find("Ground")->layer = Layers::Obstacle;
    Steps(50);
    EXPECT_LT(box->position().y, -3);
}

// The log is attached after the landing, so that contact is not in it. The exit comes only once
// the box has fallen through the full 2 m of ground.
TEST_F(LayerTest, AGroundTurnedIntoATriggerLetsTheBodyThroughAndReportsIt) {
    Steps(30);
    Lines lines;
    Listen(box->gameObject(), lines);
    scene.Find("Ground")->GetComponent<BoxCollider>()->setIsTrigger(true);
    Steps(50);
    EXPECT_LT(box->position().y, -3);
    EXPECT_EQ(lines, (Lines{"Box: enter Ground", "Box: exit Ground"}));
}

// Here it is the body that changes its layer: as Player it rests on the ground, as Obstacle it
// falls through.
TEST_F(LayerTest, ChangingAnObjectsLayerTakesEffectAtTheNextStep) {
    world->IgnoreLayerCollision(Layers::Obstacle, Layers::Ground);
    Steps(30);
    ASSERT_NEAR(box->position().y, 0.5f, 0.01f);
    box->gameObject()->layer = Layers::Obstacle;
    Steps(50);
    EXPECT_LT(box->position().y, -3);
}

}  // namespace
}  // namespace physics_test
