// Ray casts, sphere overlaps, the debug view, template registration and how a world finds its
// components.
#include <algorithm>
#include <set>

#include "PhysicsFixture.hpp"
#include "engine/scene/ComponentRegistry.hpp"

namespace physics_test {
namespace {

// Along +z from the origin: a trigger at z 3, an obstacle at z 5, a compound body at z 8, and the
// ground below.
class QueryTest : public PhysicsTest {
protected:
    // Extents along the lane at y 1, from which the expected distances follow: trigger z 2.5 to
    // 3.5, obstacle 4.5 to 5.5, the cart's spheres 7 to 8 and 8 to 9. The cart is kinematic so
    // that it does not fall, and it has a body but no collider of its own.
    void SetUp() override {
        PhysicsTest::SetUp();
        ground = Ground(0, {40, 1, 40});
        trigger = Make("Trigger", {0, 1, 3});
        AddBox(trigger, {2, 2, 1}, true);
        obstacle = Make("Obstacle", {0, 1, 5});
        obstacle->layer = Layers::Obstacle;
        AddBox(obstacle, {2, 2, 1});
        cart = Make("Cart", {0, 1, 8});
        auto* rb = cart->AddComponent<Rigidbody>();
        rb->isKinematic = true;
        front = Make("Front", {0, 0, -0.5f}, cart->transform());
        front->AddComponent<SphereCollider>()->setRadius(0.5f);
        back = Make("Back", {0, 0, 0.5f}, cart->transform());
        back->AddComponent<SphereCollider>()->setRadius(0.5f);
    }

    GameObject *ground, *trigger, *obstacle, *cart, *front, *back;
};

// For a miss, distance and normal go unread.
struct RayCase {
    const char* name;
    Vec3 origin, direction;
    float maxDistance;
    uint32_t mask;
    bool hitTriggers;
    const char* expected;  // object hit, or null for a miss
    float distance;
    Vec3 normal;
};

class RaycastTest : public QueryTest, public ::testing::WithParamInterface<RayCase> {};

// A case's direction need not be of unit length: distances are in world units, so the expected
// point is built from the normalized direction.
TEST_P(RaycastTest, HitsTheClosestColliderItIsAllowedTo) {
    const RayCase& c = GetParam();
    RaycastHit hit;
    bool found = world->Raycast(c.origin, c.direction, c.maxDistance, c.mask, &hit, c.hitTriggers);
    if (!c.expected) {
        EXPECT_FALSE(found) << "hit " << (hit.collider ? hit.collider->name() : "?");
        return;
    }
    ASSERT_TRUE(found);
    EXPECT_EQ(hit.collider->name(), c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    EXPECT_NEAR(Vec3::Distance(hit.point, c.origin + c.direction.Normalized() * c.distance), 0, 1e-3f);
    EXPECT_NEAR(Vec3::Distance(hit.normal, c.normal), 0, 1e-3f);
}

constexpr uint32_t kAll = Layers::Everything;
constexpr uint32_t kNoObstacle = ~Layers::Mask(Layers::Obstacle);

// The distances follow from the fixture: 5 - 0.5 for the obstacle, 8 - 0.5 - 0.5 for the front
// sphere, 20 - 9 for the back one. TooShort stops at 4, before 4.5, and OnlyGroundLayer runs level
// at y 1, above the ground's top at 0. The direction of length 5 still reports 7, not a fifth of
// it.
INSTANTIATE_TEST_SUITE_P(
    Cases, RaycastTest,
    ::testing::Values(
        RayCase{"SkipsTriggers", {0, 1, 0}, {0, 0, 1}, 100, kAll, false, "Obstacle", 4.5f, {0, 0, -1}},
        RayCase{"HitsTriggersWhenAsked", {0, 1, 0}, {0, 0, 1}, 100, kAll, true, "Trigger", 2.5f, {0, 0, -1}},
        RayCase{"MaskSkipsALayer", {0, 1, 0}, {0, 0, 5}, 100, kNoObstacle, false, "Front", 7, {0, 0, -1}},
        RayCase{"CompoundChildFromBehind", {0, 1, 20}, {0, 0, -1}, 100, kAll, false, "Back", 11, {0, 0, 1}},
        RayCase{"TooShort", {0, 1, 0}, {0, 0, 1}, 4, kAll, false, nullptr, 0, {}},
        RayCase{"Down", {2, 5, 2}, {0, -1, 0}, 100, kAll, false, "Ground", 5, {0, 1, 0}},
        RayCase{"OnlyGroundLayer", {0, 1, 0}, {0, 0, 1}, 100, Layers::Mask(Layers::Ground), true, nullptr, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// No step runs between the move and the ray: the query itself has to see the new place, whose near
// face is at 2 - 0.5.
TEST_F(QueryTest, QueriesSeeAStaticColliderMovedByItsTransformAtOnce) {
    obstacle->transform()->setPosition({0, 1, 2});
    RaycastHit hit;
    ASSERT_TRUE(world->Raycast({0, 1, 0}, {0, 0, 1}, 100, kAll, &hit));
    EXPECT_EQ(hit.gameObject(), obstacle);
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
}

// Every way game code changes a static collider reaches the next query.
enum class Change { MoveParent, Resize, MoveCenter, ChangeLayer, ReplaceTransform, ObservedElsewhere };

struct ChangeCase {
    const char* name;
    Change change;
    float distance;  // along the ray from the origin, after the change; 0 for a miss
};

class StaticChangeTest : public QueryTest, public ::testing::WithParamInterface<ChangeCase> {};

// Another system watching a transform first: physics then checks it itself each step.
struct OtherObserver final : TransformObserver {
    // Shows that the other observer still gets its calls after the collider was added.
    int calls = 0;
    void OnTransformChanged(Transform&) override { ++calls; }
};

// Adds nothing: it only has to be another type for ReplaceTransform to put in place.
class FancyTransform : public Transform {};

// The post's near face is at 10 - 0.5 = 9.5, which is 2.5 ahead of the ray's origin. Moving it to
// z 11 gives 3.5; a depth of 3, or a centre 1 nearer, gives 1.5. The first ray is cast before the
// change and no step follows, so a shape left as it was would show in the second.
TEST_P(StaticChangeTest, ReachesTheNextQuery) {
    GameObject* group = Make("Group", {10, 0, 0});  // a lane of its own, clear of the fixture
    GameObject* post = Make("Post", {0, 1, 10}, group->transform());
    post->layer = Layers::Obstacle;
    OtherObserver other;
    // Has to come before AddBox, so that the collider finds the transform already observed.
    if (GetParam().change == Change::ObservedElsewhere) post->transform()->setObserver(&other);
    auto* box = AddBox(post, {1, 2, 1});
    RaycastHit hit;
    const Vec3 origin{10, 1, 7}, forward{0, 0, 1};
    ASSERT_TRUE(world->Raycast(origin, forward, 100, kAll, &hit));
    ASSERT_NEAR(hit.distance, 2.5f, 1e-3f);

    switch (GetParam().change) {
        case Change::MoveParent: group->transform()->setPosition({10, 0, 1}); break;
        case Change::Resize: box->setSize({1, 2, 3}); break;
        case Change::MoveCenter: box->setCenter({0, 0, -1}); break;
        case Change::ChangeLayer: post->layer = Layers::Player; break;
        case Change::ReplaceTransform:
            post->ReplaceTransform<FancyTransform>();
            // The transform is fetched again, since the call before has put a new object in its
            // place.
            post->transform()->setLocalPosition({0, 1, 11});
            break;
        case Change::ObservedElsewhere: post->transform()->setLocalPosition({0, 1, 11}); break;
    }
    // The mask leaves out the layer just given to the post. Under its old layer, Obstacle, it
    // would still be hit, so a miss shows that the change arrived.
    uint32_t mask = GetParam().change == Change::ChangeLayer ? ~Layers::Mask(Layers::Player) : kAll;
    hit = {};
    bool found = world->Raycast(origin, forward, 20, mask, &hit);
    if (GetParam().distance == 0) {
        EXPECT_FALSE(found) << "hit " << hit.gameObject()->name;
        return;
    }
    ASSERT_TRUE(found);
    EXPECT_EQ(hit.gameObject(), post);
    EXPECT_NEAR(hit.distance, GetParam().distance, 1e-3f);
    if (GetParam().change == Change::ObservedElsewhere) {
        EXPECT_GT(other.calls, 0);
        // other is local and dies before the fixture's scene does, so the transform must not keep
        // pointing to it.
        post->transform()->setObserver(nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, StaticChangeTest,
                         ::testing::Values(ChangeCase{"MoveParent", Change::MoveParent, 3.5f},
                                           ChangeCase{"Resize", Change::Resize, 1.5f},
                                           ChangeCase{"MoveCenter", Change::MoveCenter, 1.5f},
                                           ChangeCase{"ChangeLayer", Change::ChangeLayer, 0},
                                           ChangeCase{"ReplaceTransform", Change::ReplaceTransform, 3.5f},
                                           ChangeCase{"ObservedElsewhere", Change::ObservedElsewhere, 3.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

// A set drops order and duplicates, so a test for "once each" has to check the list's size as
// well.
std::set<std::string> Names(const std::vector<Collider*>& colliders) {
    std::set<std::string> out;
    for (Collider* c : colliders) out.insert(c->name());
    return out;
}

TEST_F(QueryTest, OverlapSphereReturnsEachTouchingColliderOnceRespectingMaskAndTriggers) {
    using Set = std::set<std::string>;
    // Both children of the cart, once each, though the sphere touches each at several points.
    auto both = world->OverlapSphere({0, 1, 8}, 0.6f);
    EXPECT_EQ(both.size(), 2u);
    EXPECT_EQ(Names(both), (Set{"Front", "Back"}));
    EXPECT_EQ(both[0]->attachedRigidbody(), cart->GetComponent<Rigidbody>());

    // This sphere reaches from z 3.1 to 4.9, into the trigger's back and the obstacle's front,
    // while its lowest point at y 0.1 stays off the ground. The later one at y 0.5 dips to -0.1
    // and touches the ground too.
    EXPECT_EQ(Names(world->OverlapSphere({0, 1, 4}, 0.9f)), (Set{"Obstacle"}));
    EXPECT_EQ(Names(world->OverlapSphere({0, 1, 4}, 0.9f, kAll, true)), (Set{"Trigger", "Obstacle"}));
    EXPECT_EQ(Names(world->OverlapSphere({0, 1, 4}, 0.9f, kNoObstacle, true)), (Set{"Trigger"}));
    EXPECT_EQ(Names(world->OverlapSphere({0, 0.5f, 4}, 0.6f, kAll, false)), (Set{"Ground", "Obstacle"}));
    EXPECT_TRUE(world->OverlapSphere({0, 10, 0}, 1).empty());
}

TEST_F(QueryTest, DebugShapesDescribeEveryColliderWhereItIs) {
    // A quarter turn about y carries the box's x axis to -z, as checked below.
    obstacle->transform()->setEulerAngles({0, 90, 0});
    std::vector<DebugShape> shapes = world->DebugShapes();
    // Ground, trigger, obstacle and the two spheres; the cart itself has no collider.
    ASSERT_EQ(shapes.size(), 5u);
    // Looks shapes up by position, so their order does not matter. A miss fails with EXPECT and
    // returns a default shape, because ASSERT's bare return does not compile in a function that
    // returns a value.
    auto find = [&](const Vec3& at) {
        auto it = std::find_if(shapes.begin(), shapes.end(),
                               [&](const DebugShape& d) { return Vec3::Distance(d.world.Translation(), at) < 1e-4f; });
        EXPECT_NE(it, shapes.end()) << "nothing at " << at;
        return it == shapes.end() ? DebugShape{} : *it;
    };
    DebugShape t = find({0, 1, 3});
    EXPECT_EQ(t.kind, ColliderShape::Box);
    EXPECT_TRUE(t.isTrigger);
    EXPECT_EQ(t.size, (Vec3{2, 2, 1}));
    DebugShape o = find({0, 1, 5});
    EXPECT_FALSE(o.isTrigger);
    EXPECT_NEAR(o.world.MultiplyVector({1, 0, 0}).z, -1, 1e-4f);  // turned with its transform
    DebugShape f = find({0, 1, 7.5f});
    EXPECT_EQ(f.kind, ColliderShape::Sphere);
    EXPECT_NEAR(f.size.x, 0.5f, 1e-6f);
}

// With scale (2, 3, 1), the radius becomes 0.5 x 2 = 1, the height 2 x 3 = 6 and the centre 1 x 3
// = 3, so the capsule stands from 3 - 3 = 0 to 3 + 3 = 6.
TEST_F(PhysicsTest, ScaleAndCapsuleSizeReachTheShape) {
    GameObject* pillar = Make("Pillar", {0, 0, 0});
    pillar->transform()->setLocalScale({2, 3, 1});
    auto* capsule = pillar->AddComponent<CapsuleCollider>();
    capsule->setRadius(0.5f);
    capsule->setHeight(2);
    capsule->setCenter({0, 1, 0});
    std::vector<DebugShape> shapes = world->DebugShapes();
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0].kind, ColliderShape::Capsule);
    EXPECT_NEAR(shapes[0].size.x, 1, 1e-5f);  // radius by the larger side scale
    EXPECT_NEAR(shapes[0].size.y, 6, 1e-5f);  // height by the y scale, caps included
    EXPECT_NEAR(shapes[0].world.Translation().y, 3, 1e-5f);  // the centre is scaled too
    Bounds b = capsule->bounds();
    EXPECT_NEAR(b.min().y, 0, 1e-3f);
    EXPECT_NEAR(b.max().y, 6, 1e-3f);
}

// Collects field names in the order in which Reflect visits them, whatever their kind. Asset
// references are also given a path, so that the test can check that a name set this way leads to
// the material.
class FieldNames final : public Fields {
public:
    std::vector<std::string> names;
    void Visit(const char* n, bool&) override { names.push_back(n); }
    void Visit(const char* n, int&) override { names.push_back(n); }
    void Visit(const char* n, float&) override { names.push_back(n); }
    void Visit(const char* n, std::string&) override { names.push_back(n); }
    void Visit(const char* n, Vec2&) override { names.push_back(n); }
    void Visit(const char* n, Vec3&) override { names.push_back(n); }
    void Visit(const char* n, Vec4&) override { names.push_back(n); }
    void Visit(const char* n, Quat&) override { names.push_back(n); }
    void Visit(const char* n, Color&) override { names.push_back(n); }
    void VisitEnum(const char* n, int&, const EnumInfo&) override { names.push_back(n); }
    void VisitRef(const char* n, RefBase&, const RefType&) override { names.push_back(n); }
    void VisitAsset(const char* n, AssetRefBase& a) override {
        names.push_back(n);
        a.path = "Ice";  // as a template naming a material would
        a.Invalidate();
    }
    void VisitList(const char* n, ListAccess&) override { names.push_back(n); }
    void VisitStruct(const char* n, StructAccess&) override { names.push_back(n); }
};

// The components are made from their type names alone, with no scene or game object. Colliders
// list the fields they share first and their own after, and the comparison covers that order.
TEST(PhysicsRegistry, ComponentsAreCreatedByNameAndDescribeTheirFields) {
    using Names = std::vector<std::string>;
    // Has to run first: Create finds the types by the names registered here.
    RegisterPhysicsComponents();
    struct Expect {
        const char* type;
        Names fields;
    };
    for (const Expect& e : {Expect{"Rigidbody", {"mass", "drag", "angularDrag", "useGravity", "isKinematic", "freezeRotation"}},
                            Expect{"BoxCollider", {"center", "isTrigger", "material", "size"}},
                            Expect{"SphereCollider", {"center", "isTrigger", "material", "radius"}},
                            Expect{"CapsuleCollider", {"center", "isTrigger", "material", "radius", "height"}}}) {
        std::unique_ptr<Component> c = ComponentRegistry::Create(e.type);
        ASSERT_TRUE(c) << e.type;
        EXPECT_EQ(c->typeName(), e.type);
        FieldNames f;
        c->Reflect(f);
        EXPECT_EQ(f.names, e.fields) << e.type;
        // Null for the Rigidbody, so only colliders are checked; Reflect has just let FieldNames
        // set their material's path.
        if (auto* col = dynamic_cast<Collider*>(c.get())) {
            EXPECT_EQ(col->material(), PhysicMaterial::Named("Ice"));
        }
    }
}

// Materials are compared as pointers: the copy holds the very material of its source, not an equal
// one. The mass is carried over as a value, and the copy joins the world as a second body.
TEST_F(PhysicsTest, InstantiatedCopiesShareTheirMaterial) {
    auto mud = std::make_shared<PhysicMaterial>();
    GameObject* source = Make("Crate", {0, 5, 0});
    source->AddComponent<Rigidbody>()->mass = 3;
    source->AddComponent<BoxCollider>()->setMaterial(mud);
    GameObject* copy = scene.Instantiate(*source, nullptr, Vec3{3, 5, 0});
    EXPECT_EQ(copy->GetComponent<BoxCollider>()->material(), mud);
    EXPECT_EQ(copy->GetComponent<Rigidbody>()->mass, 3);
    Steps(1);
    EXPECT_EQ(world->bodyCount(), 2u);
}

// No fixture prepares a world here: the first call of Of adds it after the ball exists, and the
// second returns the same one. The counts are right before any step has run.
TEST(PhysicsWorldSetup, AWorldAddedLaterTakesInWhatIsAlreadyThere) {
    Time::Reset();
    Scene scene;
    GameObject* ball = scene.CreateGameObject("Ball");
    ball->transform()->setPosition({0, 5, 0});
    auto* rb = ball->AddComponent<Rigidbody>();
    ball->AddComponent<SphereCollider>();
    PhysicsWorld& world = PhysicsWorld::Of(scene);
    EXPECT_EQ(&PhysicsWorld::Of(scene), &world);
    EXPECT_EQ(world.bodyCount(), 1u);
    EXPECT_EQ(world.colliderCount(), 1u);
    scene.Tick(0.02);
    EXPECT_LT(rb->position().y, 5);
    EXPECT_TRUE(rb->simulated());
}

// Without a body the two boxes hang in the air. Once the crate gets one, the lid's collider
// belongs to it at once, with no step in between. The lid keeps its offset of 0.6, half of 1 plus
// half of 0.2, through the fall.
TEST_F(PhysicsTest, AddingARigidbodyToAStaticColliderMakesItFall) {
    Ground();
    GameObject* crate = Make("Crate", {0, 3, 0});
    GameObject* lid = Make("Lid", {0, 0.6f, 0}, crate->transform());
    AddBox(crate, {1, 1, 1});
    AddBox(lid, {1, 0.2f, 1});
    Steps(5);
    EXPECT_NEAR(crate->transform()->position().y, 3, 1e-6f);
    auto* rb = crate->AddComponent<Rigidbody>();
    EXPECT_EQ(lid->GetComponent<BoxCollider>()->attachedRigidbody(), rb);
    Steps(100);
    EXPECT_NEAR(rb->position().y, 0.5f, 0.02f);
    EXPECT_NEAR(lid->transform()->position().y, rb->position().y + 0.6f, 1e-4f);
}

// The ray comes from z 20 and the sphere's far side is now at 10 + 0.5, hence 9.5. It is cast
// before and after stepping, since a step must not put the child back.
TEST_F(QueryTest, AChildColliderMovedLocallyMovesWithinItsBody) {
    back->transform()->setLocalPosition({0, 0, 2});  // from 8.5 to 10
    RaycastHit hit;
    ASSERT_TRUE(world->Raycast({0, 1, 20}, {0, 0, -1}, 100, kAll, &hit));
    EXPECT_EQ(hit.gameObject(), back);
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    Steps(3);  // a kinematic body left alone stays put, children and all
    ASSERT_TRUE(world->Raycast({0, 1, 20}, {0, 0, -1}, 100, kAll, &hit));
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
}

// Only the Rigidbody component is destroyed, not its object, so the collider lives on; it is
// fetched first because box is gone after the step. Falling on would take it more than 1 m down in
// the 20 steps, far beyond the margin of 0.1, which leaves room for the step in which the body
// goes.
TEST_F(PhysicsTest, RemovingTheRigidbodyLeavesItsCollidersStaticWhereTheyAre) {
    Ground();
    Rigidbody* box = DynamicBox("Box", {0, 3, 0});
    Steps(5);
    float y = box->position().y;
    auto* collider = box->gameObject()->GetComponent<BoxCollider>();
    scene.Destroy(box);
    Steps(1);
    EXPECT_EQ(world->bodyCount(), 0u);
    EXPECT_EQ(collider->attachedRigidbody(), nullptr);
    Steps(20);
    EXPECT_NEAR(collider->transform()->position().y, y, 0.1f);  // stopped where it was
    RaycastHit hit;
    ASSERT_TRUE(world->Raycast({0, 10, 0}, {0, -1, 0}, 20, Layers::Everything, &hit));
    EXPECT_EQ(hit.collider, collider);
}

// A road far longer than Bullet handles as one box is built of pieces; the queries and contacts
// still see one collider, as long as the box, at its far ends too.
TEST_F(PhysicsTest, ALongBoxIsOneColliderFromEndToEnd) {
    GameObject* road = Ground(0, {6, 1, 320});
    auto* box = road->GetComponent<BoxCollider>();
    // The box ends at z -160 and 160, so the outer probes lie 0.5 inside and their spheres just
    // reach the ends.
    for (float z : {-159.5f, -20.0f, 0.0f, 41.0f, 159.5f}) {
        SCOPED_TRACE(z);
        RaycastHit hit;
        ASSERT_TRUE(world->Raycast({1, 5, z}, {0, -1, 0}, 10, Layers::Everything, &hit));
        EXPECT_EQ(hit.collider, box);
        EXPECT_NEAR(hit.point.y, 0, 1e-3f);
        EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
        auto touching = world->OverlapSphere({0, 0, z}, 0.5f);  // across a joint at z 0 and 40
        // One entry even where the sphere meets two pieces: the result lists colliders, not
        // pieces.
        ASSERT_EQ(touching.size(), 1u);
        EXPECT_EQ(touching[0], box);
    }
    EXPECT_NEAR(box->bounds().min().z, -160, 1e-3f);
    EXPECT_NEAR(box->bounds().max().z, 160, 1e-3f);
    std::vector<std::string> lines;
    Rigidbody* crate = DynamicBox("Crate", {0, 2, 120});  // lands across the joint at z 120
    Listen(crate->gameObject(), lines);
    // The crate rests on two pieces at once, which must count as one touch and let it fall asleep.
    Steps(100);
    EXPECT_EQ(lines, (std::vector<std::string>{"Crate: contact Ground"}));
    EXPECT_NEAR(crate->position().y, 0.5f, 0.01f);
    EXPECT_TRUE(crate->IsSleeping());
}

}  // namespace
}  // namespace physics_test
