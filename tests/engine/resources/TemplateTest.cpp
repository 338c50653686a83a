/*
 * Feeds JSON templates, given as text or as files in a temporary folder, to the parser and the
 * resource loader, then checks the object tree, the error list or the cached template that comes
 * back. Mover holds fields of many types, so one document can exercise numbers, text, enums,
 * object references and nested lists together. The fixture registers Mover and the template loader
 * and points Resources at the folder before a test body runs. Files that a template names have to
 * be written before anything loads them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/log/Log.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/resources/Template.hpp"
#include "engine/scene/ComponentRegistry.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

enum class Mode { Calm, Angry };

struct Waypoint {
    Vec3 at;
    float wait = 0;
    // The strings given to the visitor are the JSON keys, so renaming one changes what templates
    // must write. Mover's path list uses these two keys for its entries.
    void Reflect(Fields& f) {
        f("at", at);
        f("wait", wait);
    }
};

class Mover : public Component {
public:
    float speed = 1;
    int count = 0;
    bool loud = false;
    std::string label;
    Color tint;
    Mode mode = Mode::Calm;
    Ref<Transform> target;
    Ref<Mover> buddy;
    std::vector<Ref<GameObject>> items;
    std::vector<Waypoint> path;
    AssetRef<Template> spawn;
    // Left out of Reflect, so it is not a template field. It counts OnCreate calls on this
    // instance, which tells an inert template component (0) from a live copy (1).
    int creates = 0;
    void Reflect(Fields& f) override {
        f("speed", speed);
        f("count", count);
        f("loud", loud);
        f("label", label);
        f("tint", tint);
        f("mode", mode);
        f("target", target);
        f("buddy", buddy);
        f("items", items);
        f("path", path);
        f("spawn", spawn);
    }
    void OnCreate() override { ++creates; }
};

}  // namespace

// A specialization must be declared in a namespace that encloses engine::EnumTraits, so the
// unnamed namespace is closed before it and reopened after it. The names listed here are the words
// a template may use for "mode", and the error for a wrong word quotes them.
template <>
struct engine::EnumTraits<Mode> {
    static const EnumInfo& Info() {
        // Built on the first call and kept for the whole run, so the returned reference stays
        // valid.
        static const EnumInfo info{"Mode", {{"Calm", 0}, {"Angry", 1}}};
        return info;
    }
};

namespace {

class TemplateTest : public ::testing::Test {
protected:
    void SetUp() override {
        ComponentRegistry::Register<Mover>("Mover");
        Template::RegisterLoader();
        // The process id keeps test processes running side by side out of each other's folders.
        // Ids are reused, so a folder left by an earlier run is removed before the new one is
        // made.
        dir = fs::temp_directory_path() / ("rh-templates-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "Things");
        Resources::SetRoots({dir});
        // Several tests provoke errors on purpose; TearDown turns the output back on for whatever
        // runs next in this process.
        Log::SetStderrEnabled(false);
    }
    void TearDown() override {
        Log::SetStderrEnabled(true);
        fs::remove_all(dir);
    }
    // The path is relative to the test folder, and missing parent folders are made first because
    // ofstream does not create them. The temporary stream closes at the end of its statement, so
    // the text is in the file when Write returns.
    void Write(const std::string& path, const std::string& text) {
        fs::create_directories((dir / path).parent_path());
        std::ofstream(dir / path) << text;
    }
    // For text that must be refused. The null check is an EXPECT, so the errors are still returned
    // for the caller to examine when it fails.
    std::vector<TemplateError> ParseErrors(const std::string& text) {
        std::vector<TemplateError> errors;
        EXPECT_EQ(Template::Parse(text, "t.json", "t", errors), nullptr);
        return errors;
    }
    fs::path dir;
};

// A reference starting with "@" is a path from the template's root, and a bare "@" is the root
// itself. The root's Mover refers to Arm and Hand, which appear later in the text, so references
// can be resolved only once the children exist. Arm is inactive, which later checks on lookups and
// hooks depend on.
const char* kRobot = R"({
  "name": "Robot", "tag": "Player", "layer": "Player",
  "transform": {"p": [1, 2, 3], "r": [0, 90, 0], "s": 2},
  "components": [{"type": "Mover", "speed": 4.5, "count": 3, "loud": true, "label": "等级", "tint": "#FF0000",
                  "mode": "Angry", "target": "@Arm/Hand", "buddy": "@Arm", "items": ["@Arm", "@"],
                  "path": [{"at": [0, 0, 5], "wait": 1}], "spawn": "res:Things/Bolt"}],
  "children": [{"name": "Arm", "active": false, "components": [{"type": "Mover", "speed": 2}],
                "children": [{"name": "Hand"}]}]
})";

TEST_F(TemplateTest, LoadsAnInertTreeThatCanBeInspected) {
    // Gives the robot's "spawn" reference a template to resolve to.
    Write("Things/Bolt.json", R"({"name": "Bolt"})");
    std::vector<TemplateError> errors;
    auto t = Template::Parse(kRobot, "robot.json", "Robot", errors);
    ASSERT_TRUE(t) << (errors.empty() ? "" : errors[0].ToString());
    GameObject* root = t->root();
    EXPECT_EQ(root->tag, "Player");
    EXPECT_EQ(root->layer, Layers::Player);
    EXPECT_FLOAT_EQ(root->transform()->localScale().y, 2);
    auto* m = root->GetComponent<Mover>();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->creates, 0);  // inert: no hooks
    EXPECT_FLOAT_EQ(m->speed, 4.5f);
    EXPECT_EQ(m->label, "等级");
    EXPECT_EQ(m->mode, Mode::Angry);
    EXPECT_FLOAT_EQ(m->tint.g, 0);
    // The same "@" notation fills references of different types: a Ref<Transform> receives the
    // named object's transform, and the Ref<Mover> below receives the Mover on Arm, recognised by
    // its speed of 2.
    EXPECT_EQ(m->target.get(), root->transform()->Find("Arm/Hand"));
    EXPECT_EQ(m->buddy->speed, 2);
    ASSERT_EQ(m->items.size(), 2u);
    EXPECT_EQ(m->items[1].get(), root);
    ASSERT_EQ(m->path.size(), 1u);
    EXPECT_FLOAT_EQ(m->path[0].at.z, 5);
    ASSERT_TRUE(m->spawn.get());
    EXPECT_EQ(m->spawn->root()->name, "Bolt");
    EXPECT_FALSE(root->GetComponentInChildren<Mover>() != m);  // inactive Arm skipped
}

TEST_F(TemplateTest, InstantiateCopiesRemapsReferencesAndRunsHooks) {
    std::vector<TemplateError> errors;
    auto t = Template::Parse(kRobot, "robot.json", "Robot", errors);
    ASSERT_TRUE(t);
    Scene scene;
    // The position argument replaces the template's own "p": x comes out as 10, neither the 1 in
    // the JSON nor the sum 11. The second copy is made without a position and serves to show that
    // the copies do not share targets.
    GameObject* a = scene.Instantiate(*t->root(), nullptr, Vec3{10, 0, 0});
    GameObject* b = scene.Instantiate(*t->root());
    auto* ma = a->GetComponent<Mover>();
    EXPECT_EQ(ma->creates, 1);
    EXPECT_EQ(ma->target.get(), a->transform()->Find("Arm/Hand"));  // inside the copy, not the template
    EXPECT_NE(ma->target.get(), b->GetComponent<Mover>()->target.get());
    EXPECT_EQ(ma->items[1].get(), a);
    EXPECT_FLOAT_EQ(a->transform()->position().x, 10);
    EXPECT_EQ(ma->path.size(), 1u);
    auto* arm = a->transform()->Find("Arm")->gameObject()->GetComponent<Mover>();
    EXPECT_EQ(arm->creates, 0);  // inactive child waits for activation
    arm->gameObject()->SetActive(true);
    EXPECT_EQ(arm->creates, 1);
    // Two copies were made and their hooks ran, yet the template's own component was never created
    // in that sense, so it can be instantiated again.
    EXPECT_EQ(t->root()->GetComponent<Mover>()->creates, 0);
}

TEST_F(TemplateTest, NestedInstancesTakeOverridesAndExtraChildren) {
    // Block has a Mover on its root (speed 1) and another on Door (speed 7), so the checks can
    // tell which one a change reached.
    Write("Things/Block.json", R"({"name": "Block", "components": [{"type": "Mover", "speed": 1, "label": "block"}],
        "children": [{"name": "Door", "components": [{"type": "Mover", "speed": 7}]}]})");
    // A "components" entry on an instance changes the existing Mover of that type: B1's speed goes
    // from 1 to 9 while its label stays "block". Keys under "overrides" are paths inside the
    // instance, so Door gets count 5 and keeps speed 7. "@B2" is looked up from Map's root, not
    // Block's, and names a sibling that comes later. The "res:" prefix is optional.
    const char* map = R"({"name": "Map", "children": [
        {"template": "res:Things/Block", "name": "B1", "transform": {"p": [0, 0, 30]},
         "components": [{"type": "Mover", "speed": 9, "target": "@B2"}],
         "overrides": {"Door": {"active": false, "components": [{"type": "Mover", "count": 5}]}},
         "children": [{"name": "Extra"}]},
        {"template": "Things/Block", "name": "B2"}]})";
    std::vector<TemplateError> errors;
    auto t = Template::Parse(map, "map.json", "Map", errors);
    ASSERT_TRUE(t) << (errors.empty() ? "" : errors[0].ToString());
    Transform* b1 = t->root()->transform()->Find("B1");
    ASSERT_TRUE(b1);
    auto* m = b1->gameObject()->GetComponent<Mover>();
    EXPECT_FLOAT_EQ(m->speed, 9);
    EXPECT_EQ(m->label, "block");  // untouched fields keep the nested template's values
    EXPECT_EQ(m->target.get(), t->root()->transform()->Find("B2"));
    GameObject* door = b1->Find("Door")->gameObject();
    EXPECT_FALSE(door->activeSelf());
    EXPECT_EQ(door->GetComponent<Mover>()->count, 5);
    EXPECT_FLOAT_EQ(door->GetComponent<Mover>()->speed, 7);
    EXPECT_TRUE(b1->Find("Extra"));
    EXPECT_FLOAT_EQ(b1->localPosition().z, 30);
}

TEST_F(TemplateTest, MalformedTemplatesNameThePlaceAndTheExpectation) {
    Write("Things/Loop.json", R"({"name": "Loop", "children": [{"template": "Things/Loop"}]})");
    struct Case {
        const char* text;
        const char* location;
        const char* message;
    } cases[] = {
        {"{\"name\": \"x\",\n  \"children\": [}", "line 2", "malformed JSON"},
        {R"({"transform": {"p": [-21e308, 0, 0]}})", "", "number overflow"},
        {R"({"components": [{"type": "Nope"}]})", "/components/0/type", "unknown component type 'Nope'"},
        {R"({"components": [{"type": "Mover", "sped": 1}]})", "/components/0/sped", "unknown field"},
        {R"({"components": [{"type": "Mover", "speed": "fast"}]})", "/components/0/speed", "expected a number, got a string"},
        {R"({"components": [{"type": "Mover", "mode": "Sleepy"}]})", "/components/0/mode", "one of Calm, Angry"},
        {R"({"components": [{"type": "Mover", "target": "@Ghost"}]})", "/components/0/target", "no object '@Ghost'"},
        {R"({"components": [{"type": "Mover", "items": ["@", 3]}]})", "/components/0/items/1", "expected a reference"},
        {R"({"children": [{"template": "Things/Missing"}]})", "/children/0/template", "missing or malformed"},
        {R"({"children": [{"template": "Things/Loop"}]})", "/children/0/template", "missing or malformed"},
        {R"({"transform": {"p": [1, 2]}})", "/transform/p", "expected [x, y, z]"},
        {R"({"layer": "Nowhere"})", "/layer", "layer name"},
    };
    for (const Case& c : cases) {
        auto errors = ParseErrors(c.text);
        // Must be an ASSERT, since errors[0] is read next and would be undefined on an empty list.
        ASSERT_FALSE(errors.empty()) << c.text;
        EXPECT_EQ(errors[0].file, "t.json");
        EXPECT_NE(errors[0].location.find(c.location), std::string::npos) << errors[0].ToString();
        EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << errors[0].ToString();
    }
}

TEST_F(TemplateTest, SelfIncludingTemplateIsReported) {
    Write("Things/Loop.json", R"({"name": "Loop", "children": [{"template": "Things/Loop"}]})");
    // Goes through the loader instead of Parse: a template that includes itself has to end in
    // null, not in endless recursion.
    EXPECT_EQ(Resources::Load<Template>("Things/Loop"), nullptr);
}

namespace {
// An object tree `depth` levels deep, one child per level.
std::string Nested(int depth) {
    // Nested(1) is {"name": "n", "children": [{"name": "leaf"}]}: depth counts the wrapping
    // objects, and the leaf adds one more level.
    std::string text;
    for (int i = 0; i < depth; ++i) text += R"({"name": "n", "children": [)";
    text += R"({"name": "leaf"})";
    for (int i = 0; i < depth; ++i) text += "]}";
    return text;
}
}  // namespace

TEST_F(TemplateTest, DeepNestingIsRefusedWithThePlaceAndShallowNestingLoads) {
    // Deep enough to overflow a recursive builder's stack (it did, without a word).
    for (int depth : {60, 5000, 50000}) {
        SCOPED_TRACE(depth);
        auto errors = ParseErrors(Nested(depth));
        // One error for the whole document, however many levels lie beyond the limit.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].message.find("nested more than"), std::string::npos);
        EXPECT_EQ(errors[0].file, "t.json");
        // rfind with position 0 can match only at the start, so this tests that the location
        // begins with the prefix.
        EXPECT_EQ(errors[0].location.rfind("/children/0/children/0", 0), 0u) << errors[0].location;
    }
    std::vector<TemplateError> errors;
    auto t = Template::Parse(Nested(45), "t.json", "t", errors);
    ASSERT_TRUE(t) << errors[0].ToString();
    int levels = 0;
    // Follows the first child down to the leaf, which has none: 45 wrappers make 45 steps. With 60
    // refused above, the limit lies between the two.
    for (Transform* at = t->root()->transform(); !at->children().empty(); at = at->children()[0]) ++levels;
    EXPECT_EQ(levels, 45);
    // Templates instancing templates in a long chain stop with a message too.
    for (int i = 0; i < 40; ++i)
        Write("Chain/C" + std::to_string(i) + ".json",
              R"({"name": "c", "children": [{"template": "Chain/C)" + std::to_string(i + 1) + R"("}]})");
    // C0 to C39 each include the next file and C40 ends the chain. No file is missing and none
    // repeats, so it is the length of the chain that makes the load fail.
    Write("Chain/C40.json", R"({"name": "end"})");
    EXPECT_FALSE(Resources::Load<Template>("Chain/C0"));
}

TEST_F(TemplateTest, ResourcesCacheListNaturallyAndStayInsideTheirFolders) {
    for (const char* n : {"Map10", "Map2", "Map1"}) Write(std::string("Maps/") + n + ".json", R"({"name": "m"})");
    auto a = Resources::Load<Template>("Maps/Map2");
    ASSERT_TRUE(a);
    // The name with and without "res:" leads to the same object, so both forms share one cache
    // entry.
    EXPECT_EQ(a.get(), Resources::Load<Template>("res:Maps/Map2").get());
    EXPECT_EQ(a->path(), "Maps/Map2");
    // Digits are compared as numbers, which puts Map2 before Map10; plain string order would put
    // Map10 first.
    EXPECT_EQ(Resources::List(typeid(Template), "Maps"), (std::vector<std::string>{"Maps/Map1", "Maps/Map2", "Maps/Map10"}));
    EXPECT_EQ(Resources::LoadAll<Template>("Maps").size(), 3u);
    EXPECT_EQ(Resources::Load<Template>("Maps/Map99"), nullptr);
    EXPECT_EQ(Resources::Load<Template>("../etc/passwd"), nullptr);
    EXPECT_FALSE(Resources::LoadText("/etc/hostname"));
}

}  // namespace
