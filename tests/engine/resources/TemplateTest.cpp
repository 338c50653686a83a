/*
 * Checks how JSON text becomes a tree of game objects and how that tree is copied into a scene.
 * Tests either call Template::Parse, which fills a list of errors with file, place and message, or
 * write files into a temporary folder and load them through Resources, which caches them and
 * answers a failure with null. Mover and its Reflect give the loader fields of many kinds to fill.
 * A parsed tree stays inert: OnCreate runs only in instantiated copies, on objects that are
 * active, and Mover counts those calls.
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

// A plain struct inside a component: the loader enters it through its own Reflect, so an error can
// name a place such as path/0/at/2.
struct Waypoint {
    Vec3 at;
    float wait = 0;
    void Reflect(Fields& f) {
        f("at", at);
        f("wait", wait);
    }
};

// Has a field for each kind of value the tests load, from numbers to references and lists. Its
// Reflect is what ties the JSON keys to the members.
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
    int copies = 0;                // ranged: it would size an allocation
    std::vector<int> levels;       // each element ranged
    // Left out of Reflect, so no template can set it: it counts this object's OnCreate calls.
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
        // The braces give the smallest and largest value allowed; for a list they hold for each
        // element, so [1, 11] fails at levels/1.
        f("copies", copies, {0, 100});
        f("levels", levels, {1, 10});
    }
    void OnCreate() override { ++creates; }
};

}  // namespace

// A specialization must stand in a namespace that encloses engine, which the unnamed one does not,
// so that one is closed here and opened again afterwards.
template <>
struct engine::EnumTraits<Mode> {
    static const EnumInfo& Info() {
        // Error messages list these names in this order. A file may give the name or the number:
        // "Angry" and 1 both load as Mode::Angry.
        static const EnumInfo info{"Mode", {{"Calm", 0}, {"Angry", 1}}};
        return info;
    }
};

namespace {

class TemplateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Parsing looks up component types by this name, so registration has to come before any
        // template is read.
        ComponentRegistry::Register<Mover>("Mover");
        Template::RegisterLoader();
        // The process id keeps test processes that run at the same time out of each other's files.
        dir = fs::temp_directory_path() / ("rh-templates-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "Things");
        Resources::SetRoots({dir});
        Log::SetStderrEnabled(false);
    }
    void TearDown() override {
        Log::SetStderrEnabled(true);
        fs::remove_all(dir);
    }
    void Write(const std::string& path, const std::string& text) {
        fs::create_directories((dir / path).parent_path());
        // The stream is a temporary, so the file is closed and complete when the statement ends,
        // ready to be loaded.
        std::ofstream(dir / path) << text;
    }
    std::vector<TemplateError> ParseErrors(const std::string& text) {
        std::vector<TemplateError> errors;
        // A template with errors gives no object at all, not a partial tree; the reasons come back
        // through the list.
        EXPECT_EQ(Template::Parse(text, "t.json", "t", errors), nullptr);
        return errors;
    }
    fs::path dir;
};

// References start with @ and follow names down from the template's root: @Arm/Hand is the Hand
// under Arm, and a bare @ is the root itself. They appear before the children they name, so they
// can be resolved only once those objects exist.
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
    EXPECT_EQ(m->target.get(), root->transform()->Find("Arm/Hand"));
    // The same text @Arm gives a Mover here and a GameObject in items: the type of the Ref decides
    // what is taken from the object found.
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
    EXPECT_EQ(t->root()->GetComponent<Mover>()->creates, 0);
}

TEST_F(TemplateTest, NestedInstancesTakeOverridesAndExtraChildren) {
    Write("Things/Block.json", R"({"name": "Block", "components": [{"type": "Mover", "speed": 1, "label": "block"}],
        "children": [{"name": "Door", "components": [{"type": "Mover", "speed": 7}]}]})");
    // Three ways to change a nested template: components of a type it already has are merged into
    // the existing one field by field, overrides reach objects further down by path, and children
    // are added to its own. @B2 names a sibling that comes later in the text.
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
    // location and message are parts to look for, not whole texts, and an empty location matches
    // any place. Only the first error is compared.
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
        ASSERT_FALSE(errors.empty()) << c.text;
        EXPECT_EQ(errors[0].file, "t.json");
        EXPECT_NE(errors[0].location.find(c.location), std::string::npos) << errors[0].ToString();
        EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << errors[0].ToString();
    }
}

TEST_F(TemplateTest, NumbersOutsideTheirFieldsRangeAreRefusedWithThePlace) {
    // Some of these would look valid after a careless conversion: 4294967299 is 2^32 + 3 and would
    // become layer 3 when cut to 32 bits. 2147483648 is just one more than a 32-bit int holds.
    struct Case {
        const char* text;
        const char* location;
        const char* message;
    } cases[] = {
        // An integer field given a number no int holds (converting it was undefined behaviour).
        {R"({"components": [{"type": "Mover", "count": 1e308}]})", "/components/0/count", "expected an integer from"},
        {R"({"components": [{"type": "Mover", "count": 2147483648}]})", "/components/0/count", "expected an integer"},
        {R"({"components": [{"type": "Mover", "count": -18446744073709551615}]})", "/components/0/count", "integer"},
        {R"({"components": [{"type": "Mover", "count": 2.5}]})", "/components/0/count", "expected an integer"},
        // 1e39 is an infinity as a float; 1e30 fits one but no world holds it.
        {R"({"components": [{"type": "Mover", "speed": 1e39}]})", "/components/0/speed", "got 1e+39"},
        {R"({"components": [{"type": "Mover", "speed": -1e30}]})", "/components/0/speed", "expected a number from"},
        {R"({"transform": {"p": [0, 1e39, 0]}})", "/transform/p/1", "expected a number from"},
        {R"({"transform": {"s": 1e39}})", "/transform/s", "expected a number from"},
        {R"({"transform": {"r": [0, 0, -3e38]}})", "/transform/r/2", "expected a number from"},
        {R"({"components": [{"type": "Mover", "path": [{"at": [0, 0, 1e39]}]}]})", "/components/0/path/0/at/2", "from"},
        {R"({"components": [{"type": "Mover", "tint": [1, 1e39, 1]}]})", "/components/0/tint/1", "from"},
        {R"({"components": [{"type": "Mover", "mode": 7}]})", "/components/0/mode", "one of Calm, Angry"},
        {R"({"layer": 4294967299})", "/layer", "0..31"},
        // A field's own range.
        {R"({"components": [{"type": "Mover", "copies": 101}]})", "/components/0/copies", "from 0 to 100, got 101"},
        {R"({"components": [{"type": "Mover", "copies": -1}]})", "/components/0/copies", "from 0 to 100"},
        {R"({"components": [{"type": "Mover", "levels": [1, 11]}]})", "/components/0/levels/1", "from 1 to 10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto errors = ParseErrors(c.text);
        ASSERT_FALSE(errors.empty());
        EXPECT_EQ(errors[0].file, "t.json");
        // The whole path must match here, down to the element: /transform/p/1 is the y of p.
        EXPECT_EQ(errors[0].location, c.location) << errors[0].ToString();
        EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << errors[0].ToString();
    }
    // The ends of each range, and whole floats for integers, still load.
    std::vector<TemplateError> errors;
    // 3.0 is accepted where 2.5 was refused, as it has no fraction, and mode 1 is accepted where 7
    // was, as it belongs to the enum.
    auto t = Template::Parse(R"({"transform": {"p": [-1e6, 0, 1e6]}, "components": [{"type": "Mover", "count": 3.0,
        "speed": 1e6, "copies": 100, "levels": [1, 10], "mode": 1}]})", "t.json", "t", errors);
    ASSERT_TRUE(t) << errors[0].ToString();
    auto* m = t->root()->GetComponent<Mover>();
    EXPECT_EQ(m->count, 3);
    EXPECT_EQ(m->copies, 100);
    EXPECT_EQ(m->mode, Mode::Angry);
    EXPECT_FLOAT_EQ(t->root()->transform()->localPosition().z, 1e6f);
}

TEST_F(TemplateTest, TemplatesInstancingTemplatesStopAtABoundNamingTheFileThatPassesIt) {
    // Each level instances the one below ten times: Fan6 would hold a million objects.
    Write("Fan/Fan0.json", R"({"name": "leaf"})");
    // Each file holds itself plus ten times the objects of the one below: 1, 11, 111, 1,111,
    // 11,111, 111,111, 1,111,111. The bound is 100,000, so Fan4 loads and Fan5 is the first to
    // pass it.
    for (int i = 1; i <= 6; ++i) {
        std::string children;
        for (int k = 0; k < 10; ++k)
            children += std::string(k ? ", " : "") + R"({"template": "Fan/Fan)" + std::to_string(i - 1) + R"("})";
        Write("Fan/Fan" + std::to_string(i) + ".json", R"({"name": "f", "children": [)" + children + "]}");
    }
    std::vector<std::string> said;
    // Load gives only null on failure, so the reason has to be read from the log. The sink holds a
    // reference to said and must be removed before said goes away.
    int sink = Log::AddSink([&](LogLevel, std::string_view text) { said.emplace_back(text); });
    auto fan4 = Resources::Load<Template>("Fan/Fan4");
    auto fan6 = Resources::Load<Template>("Fan/Fan6");
    Log::RemoveSink(sink);
    ASSERT_TRUE(fan4);  // 11,111 objects: under the bound
    EXPECT_FALSE(fan6);
    // One line must hold both the file and the reason. Fan6 was asked for, but Fan5 is the file to
    // be named.
    bool named = false;
    for (auto& line : said)
        named = named || (line.find("Fan5.json") != std::string::npos && line.find("more than") != std::string::npos);
    EXPECT_TRUE(named) << (said.empty() ? "nothing said" : said.back());
    // Objects written out in one file count as well.
    std::string many = R"({"name": "m", "children": [)";
    // With the root that makes 100,002 objects; an empty {} counts like any other.
    for (int i = 0; i < 100001; ++i) many += std::string(i ? "," : "") + "{}";
    auto errors = ParseErrors(many + "]}");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].message.find("more than 100000 objects"), std::string::npos) << errors[0].ToString();
}

TEST_F(TemplateTest, SelfIncludingTemplateIsReported) {
    Write("Things/Loop.json", R"({"name": "Loop", "children": [{"template": "Things/Loop"}]})");
    EXPECT_EQ(Resources::Load<Template>("Things/Loop"), nullptr);
}

namespace {
// An object tree `depth` levels deep, one child per level.
std::string Nested(int depth) {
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
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].message.find("nested more than"), std::string::npos);
        EXPECT_EQ(errors[0].file, "t.json");
        // rfind limited to position 0 matches only at the start, so this is a starts-with check
        // and the rest of the path is left open.
        EXPECT_EQ(errors[0].location.rfind("/children/0/children/0", 0), 0u) << errors[0].location;
    }
    std::vector<TemplateError> errors;
    // 45 levels load where 60 were refused, so the limit lies between them.
    auto t = Template::Parse(Nested(45), "t.json", "t", errors);
    ASSERT_TRUE(t) << errors[0].ToString();
    int levels = 0;
    for (Transform* at = t->root()->transform(); !at->children().empty(); at = at->children()[0]) ++levels;
    EXPECT_EQ(levels, 45);
    // Templates instancing templates in a long chain stop with a message too.
    for (int i = 0; i < 40; ++i)
        Write("Chain/C" + std::to_string(i) + ".json",
              R"({"name": "c", "children": [{"template": "Chain/C)" + std::to_string(i + 1) + R"("}]})");
    // The chain does end, so C0 fails for its length and not for a missing file. Each file is only
    // two levels deep by itself, so depth has to be counted across templates.
    Write("Chain/C40.json", R"({"name": "end"})");
    EXPECT_FALSE(Resources::Load<Template>("Chain/C0"));
}

TEST_F(TemplateTest, ResourcesCacheListNaturallyAndStayInsideTheirFolders) {
    for (const char* n : {"Map10", "Map2", "Map1"}) Write(std::string("Maps/") + n + ".json", R"({"name": "m"})");
    auto a = Resources::Load<Template>("Maps/Map2");
    ASSERT_TRUE(a);
    // The same object, not an equal one: the second load comes from the cache, and the res: prefix
    // makes no difference to it.
    EXPECT_EQ(a.get(), Resources::Load<Template>("res:Maps/Map2").get());
    EXPECT_EQ(a->path(), "Maps/Map2");
    // Digits compare as numbers: as plain text, Map10 would come before Map2.
    EXPECT_EQ(Resources::List(typeid(Template), "Maps"), (std::vector<std::string>{"Maps/Map1", "Maps/Map2", "Maps/Map10"}));
    EXPECT_EQ(Resources::LoadAll<Template>("Maps").size(), 3u);
    EXPECT_EQ(Resources::Load<Template>("Maps/Map99"), nullptr);
    // Names that climb out of the roots or start at the top of the file system find nothing, even
    // where such a file exists.
    EXPECT_EQ(Resources::Load<Template>("../etc/passwd"), nullptr);
    EXPECT_FALSE(Resources::LoadText("/etc/hostname"));
}

}  // namespace
