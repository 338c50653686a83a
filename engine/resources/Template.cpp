/*
 * Turns template JSON into a Scene of game objects that can be instantiated. Parse checks syntax
 * and depth, then TemplateBuilder walks the tree: BuildObject makes an object or hands over to
 * BuildInstance, which loads another template through Resources and so can come back into Parse.
 * JsonFieldReader fills component fields as Reflect visits them. References are collected in
 * pending and bound by ResolveRefs once the whole tree exists. Errors are added to a shared list
 * and building goes on, so one load can report several; one new error is enough for Parse to
 * return nothing.
 */
#include "engine/resources/Template.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

#include "engine/log/Log.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/scene/ComponentRegistry.hpp"

using nlohmann::json;

namespace engine {

// Gives "a.json: /children/0: message", or "a.json: message" when the error has no place.
std::string TemplateError::ToString() const {
    return file + ": " + (location.empty() ? "" : location + ": ") + message;
}

Template::Template() : scene_(std::make_unique<Scene>(true)) {}
Template::~Template() = default;

namespace {

// Templates being loaded right now, to catch one that includes itself.
std::vector<std::string>& LoadingStack() {
    // Shared by nested Parse calls: each pushes its resource path while it builds, so the entries
    // run from the outermost template to the current one.
    static std::vector<std::string> s;
    return s;
}

const char* KindOf(const json& j) {
    switch (j.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return "a boolean";
        case json::value_t::string: return "a string";
        case json::value_t::array: return "an array";
        case json::value_t::object: return "an object";
        default: return "a number";
    }
}

// Deeper than any real template (the deepest is some 20 levels of JSON); the builder recurses
// once per level, so this bounds its stack.
constexpr size_t kMaxJsonDepth = 100;
constexpr size_t kMaxTemplateNesting = 16;  // templates instancing templates
// Objects in one template, its instances' objects included: the largest map holds some 600, and
// a few templates that each instance the next ten times would otherwise fill the memory.
constexpr size_t kMaxTemplateObjects = 100000;

std::string RangeText(const Range& r) { return fmt::format("from {} to {}", r.min, r.max); }

// The number in `j` when it lies in `range`, else nothing (an infinity or NaN never does).
std::optional<double> InRange(const json& j, const Range& range) {
    double d = j.get<double>();
    if (!range.Holds(d)) return std::nullopt;
    return d;
}

// The JSON pointer of the first value nested deeper than kMaxJsonDepth, walked without recursion;
// empty when the document is shallow enough.
std::optional<std::string> TooDeep(const json& root) {
    struct Frame {
        const json* value;
        json::const_iterator next;
        size_t index = 0;
        std::string key;  // of this value in its parent
    };
    // One frame for each value on the path from the root to the current one, so the stack's size
    // is the nesting depth, the root counting as 1 and a scalar as a level too.
    std::vector<Frame> stack;
    stack.push_back({&root, root.cbegin(), 0, ""});
    while (!stack.empty()) {
        if (stack.size() > kMaxJsonDepth) {
            std::string pointer;
            for (size_t i = 1; i < stack.size(); ++i) pointer += "/" + stack[i].key;
            return pointer;
        }
        Frame& f = stack.back();
        if (!f.value->is_structured() || f.next == f.value->cend()) {
            stack.pop_back();
            continue;
        }
        // f refers into the stack, so the key and the child are taken and the frame advanced
        // before push_back, which may move the frames.
        std::string key = f.value->is_object() ? f.next.key() : std::to_string(f.index);
        const json* child = &*f.next;
        ++f.next;
        ++f.index;
        stack.push_back({child, child->cbegin(), 0, std::move(key)});
    }
    return std::nullopt;
}

// A reference read from JSON but not bound yet. ref points at the field itself and type at the
// caller's RefType, so both must stay in place until ResolveRefs has run. path comes without the
// leading @, and an empty one means the scope's root.
struct PendingRef {
    RefBase* ref;
    std::string path;
    const RefType* type;
    std::string location;
    GameObject* scopeRoot;
};

}  // namespace

// Builds one template into the scene of t_ and adds its errors to the caller's list. An instance
// copies a finished template into this scene; that template was built by a builder of its own. The
// at argument is the place in the JSON of the value in hand, carried down so that errors can name
// it.
class TemplateBuilder {
public:
    TemplateBuilder(Template& t, std::string file, std::vector<TemplateError>& errors)
        : t_(t), file_(std::move(file)), errors_(errors) {}

    void Error(const std::string& where, const std::string& what) { errors_.push_back({file_, where, what}); }
    bool failed() const { return !errors_.empty(); }
    Scene& scene() { return *t_.scene_; }

    GameObject* BuildObject(const json& j, Transform* parent, const std::string& at);
    void ResolveRefs();

    std::vector<PendingRef> pending;

private:
    friend class JsonFieldReader;
    GameObject* BuildInstance(const json& j, Transform* parent, const std::string& at);
    void BuildChildren(GameObject* go, const json& j, const std::string& at);
    void ApplyObjectProps(GameObject* go, const json& j, const std::string& at, bool isInstance);
    void ApplyTransform(GameObject* go, const json& j, const std::string& at);
    void LoadComponents(GameObject* go, const json& list, const std::string& at, bool patch);
    void ApplyOverrides(GameObject* root, const json& j, const std::string& at);
    bool ReadVec3(const json& j, Vec3& out, const std::string& at);
    // Whether `more` objects still fit under kMaxTemplateObjects; says so once when they do not.
    bool Room(size_t more, const std::string& at) {
        // The new objects are counted in before they are made: with 99,990 present, an instance of
        // 10 fits and one of 11 doesn't.
        if (scene().objectCount() + more <= kMaxTemplateObjects) return true;
        if (!full_) Error(at, "the template holds more than " + std::to_string(kMaxTemplateObjects) +
                                  " objects with its instances");
        full_ = true;
        return false;
    }

    Template& t_;
    std::string file_;
    std::vector<TemplateError>& errors_;
    GameObject* scopeRoot_ = nullptr;
    bool full_ = false;
};

// Reads one component's fields from its JSON object; unknown keys are errors.
class JsonFieldReader final : public Fields {
public:
    JsonFieldReader(TemplateBuilder& b, const json& obj, std::string at) : b_(b), obj_(obj), at_(std::move(at)) {}

    // Call this after the fields have been visited: a key counts as known once Get has found it.
    // allowed holds the keys the caller reads itself.
    void CheckUnknown(const std::set<std::string>& allowed) {
        for (auto& [k, v] : obj_.items())
            if (!seen_.count(k) && !allowed.count(k)) b_.Error(at_ + "/" + k, "unknown field '" + k + "'");
    }

    // A missing key leaves v as it was, here and in the other visits, which is what lets a patch
    // name just the fields it changes.
    void Visit(const char* n, bool& v) override {
        if (auto* j = Get(n)) {
            if (j->is_boolean()) v = j->get<bool>();
            else Expect(n, "a boolean", *j);
        }
    }
    void Visit(const char* n, int& v) override {
        auto* j = Get(n);
        if (!j) return;
        // Whole floats (3.0) are integers too; the range keeps the conversion inside int.
        Range r{std::max(range().min, double(INT_MIN)), std::min(range().max, double(INT_MAX))};
        if (!j->is_number() || std::floor(j->get<double>()) != j->get<double>()) Expect(n, "an integer", *j);
        else if (auto d = InRange(*j, r)) v = int(*d);
        else OutOfRange(Where(n), "an integer", r, *j);
    }
    void Visit(const char* n, float& v) override {
        auto* j = Get(n);
        if (!j) return;
        if (!j->is_number()) Expect(n, "a number", *j);
        else if (auto d = InRange(*j, range())) v = float(*d);
        else OutOfRange(Where(n), "a number", range(), *j);
    }
    void Visit(const char* n, std::string& v) override {
        if (auto* j = Get(n)) {
            if (j->is_string()) v = j->get<std::string>();
            else Expect(n, "a string", *j);
        }
    }
    // The numbers are written through a pointer to x, so the components have to lie side by side
    // in the vector types.
    void Visit(const char* n, Vec2& v) override {
        if (auto* j = Get(n)) ReadFloats(n, *j, &v.x, 2, "[x, y]");
    }
    void Visit(const char* n, Vec3& v) override {
        if (auto* j = Get(n)) ReadFloats(n, *j, &v.x, 3, "[x, y, z]");
    }
    void Visit(const char* n, Vec4& v) override {
        if (auto* j = Get(n)) ReadFloats(n, *j, &v.x, 4, "[x, y, z, w]");
    }
    void Visit(const char* n, Quat& v) override {
        Vec3 e;
        if (auto* j = Get(n); j && ReadFloats(n, *j, &e.x, 3, "Euler angles [pitch, yaw, roll]")) v = Quat::Euler(e);
    }
    void Visit(const char* n, Color& v) override {
        if (auto* j = Get(n)) {
            float c[4] = {1, 1, 1, 1};
            if (j->is_string() && Color::FromHex(j->get<std::string>().c_str(), v)) return;
            if (j->is_array() && (j->size() == 3 || j->size() == 4)) {
                if (ReadFloats(n, *j, c, j->size(), "")) v = {c[0], c[1], c[2], j->size() == 4 ? c[3] : 1.0f};
                return;
            }
            Expect(n, "a colour (\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a])", *j);
        }
    }
    void VisitEnum(const char* n, int& v, const EnumInfo& info) override {
        auto* j = Get(n);
        if (!j) return;
        // An enum is given by number or by name, but a number must be one of the listed values;
        // others drop to the error that lists the names.
        if (j->is_number_integer()) {
            for (auto& [name, value] : info.values)
                if (j->get<double>() == value) {
                    v = value;
                    return;
                }
        }
        if (j->is_string()) {
            for (auto& [name, value] : info.values)
                if (j->get<std::string>() == name) {
                    v = value;
                    return;
                }
        }
        std::string names;
        for (auto& [name, value] : info.values) names += (names.empty() ? "" : ", ") + std::string(name);
        Expect(n, std::string("one of ") + names, *j);
    }
    void VisitRef(const char* n, RefBase& r, const RefType& type) override {
        auto* j = Get(n);
        if (!j) return;
        if (j->is_null()) {
            // An explicit null clears the field, so a patch can undo a reference its template set.
            r.Reset();
            return;
        }
        if (!j->is_string() || j->get<std::string>().rfind('@', 0) != 0) {
            Expect(n, "a reference \"@path/in/template\" or null", *j);
            return;
        }
        // The target may come later in the file, so just the path is noted here: "@Body/Arm" is
        // kept as "Body/Arm", with its type, its place and the scope it was read in.
        b_.pending.push_back({&r, j->get<std::string>().substr(1), &type, at_ + "/" + n, b_.scopeRoot_});
    }
    void VisitAsset(const char* n, AssetRefBase& a) override {
        auto* j = Get(n);
        if (!j) return;
        if (j->is_null()) {
            a.path.clear();
        } else if (j->is_string()) {
            std::string s = j->get<std::string>();
            a.path = s.rfind("res:", 0) == 0 ? s.substr(4) : s;
        } else {
            Expect(n, "a resource path \"res:Folder/Name\"", *j);
        }
        // A resource loaded under the old path is let go. The new one isn't loaded here, so a path
        // with no file behind it shows at the first use of the field.
        a.Invalidate();
    }
    void VisitList(const char* n, ListAccess& list) override {
        auto* j = Get(n);
        if (!j) return;
        if (!j->is_array()) {
            Expect(n, "an array", *j);
            return;
        }
        // The list takes the JSON's length, so a patch has to give the list in full, and []
        // empties it.
        list.Resize(j->size());
        // Each element is read as a field of a one-key object, so every type shares one path.
        for (size_t i = 0; i < j->size(); ++i) {
            // The wrapper is a copy that dies with this pass of the loop. inner refers to it, but
            // a pending reference, which outlives the pass, holds its own strings.
            json wrapper = json::object({{"v", (*j)[i]}});
            JsonFieldReader inner(b_, wrapper, at_ + "/" + n + "/" + std::to_string(i));
            // The key v isn't in the file, so errors name the element, as in /points/2, and not
            // /points/2/v.
            inner.renameV_ = true;
            inner.range_ = range_;
            list.VisitElement(i, "v", inner);
        }
    }
    void VisitStruct(const char* n, StructAccess& s) override {
        const json* j = Get(n);
        if (!j) return;
        if (!j->is_object()) {
            Expect(n, "an object", *j);
            return;
        }
        std::string where = renameV_ ? at_ : at_ + "/" + n;
        // A reader of its own keeps a separate record of seen keys, so the struct's keys aren't
        // mixed with the component's. componentLevel_ stays false in it, which lets a nested
        // struct have a field called type.
        JsonFieldReader inner(b_, *j, where);
        s.Visit(inner);
        inner.CheckUnknown({});
    }

private:
    const json* Get(const char* n) {
        // A field of this name would otherwise read the component's own type name as its value.
        if (componentLevel_ && std::string_view(n) == "type") {
            b_.Error(at_, "a component field may not be called 'type' (it names the component)");
            return nullptr;
        }
        auto it = obj_.find(n);
        if (it == obj_.end()) return nullptr;
        // Marked before the value's type is checked, so a known field with a wrong value isn't
        // reported as unknown too.
        seen_.insert(n);
        return &*it;
    }
    std::string Where(const char* n) const { return renameV_ ? at_ : at_ + "/" + n; }
    void Expect(const char* n, const std::string& what, const json& got) {
        b_.Error(Where(n), "expected " + what + ", got " + KindOf(got));
    }
    // An array of n numbers in the field's range into out; false, with the error, for anything
    // else (`shape` names the expected form, empty when the caller reports a wrong shape itself).
    bool ReadFloats(const char* n, const json& j, float* out, size_t count, const char* shape) {
        bool numbers = j.is_array() && j.size() == count;
        for (size_t i = 0; numbers && i < count; ++i) numbers = j[i].is_number();
        if (!numbers) {
            if (*shape) Expect(n, shape, j);
            return numbers;
        }
        for (size_t i = 0; i < count; ++i) {
            auto d = InRange(j[i], range());
            if (!d) {
                OutOfRange(Where(n) + "/" + std::to_string(i), "a number", range(), j[i]);
                // Elements before the bad one are already written to out. The error makes Parse
                // drop the template, so a half-filled vector goes with it.
                return false;
            }
            out[i] = float(*d);
        }
        return true;
    }
    void OutOfRange(const std::string& where, const char* what, const Range& r, const json& got) {
        b_.Error(where, std::string("expected ") + what + " " + RangeText(r) + ", got " + got.dump());
    }

    TemplateBuilder& b_;
    const json& obj_;
    std::string at_;
    std::set<std::string> seen_;
    bool renameV_ = false;

public:
    bool componentLevel_ = false;
};

bool TemplateBuilder::ReadVec3(const json& j, Vec3& out, const std::string& at) {
    // A single number stands for three equal ones: "s": 2 is a scale of (2, 2, 2).
    const bool one = j.is_number();
    if (!one && !(j.is_array() && j.size() == 3 && j[0].is_number() && j[1].is_number() && j[2].is_number())) {
        Error(at, std::string("expected [x, y, z], got ") + KindOf(j));
        return false;
    }
    float v[3];
    for (size_t i = 0; i < 3; ++i) {
        const json& e = one ? j : j[i];
        auto d = InRange(e, Range{});
        if (!d) {
            Error(one ? at : at + "/" + std::to_string(i), "expected a number " + RangeText(Range{}) + ", got " + e.dump());
            return false;
        }
        v[i] = float(*d);
    }
    out = {v[0], v[1], v[2]};
    return true;
}

void TemplateBuilder::ApplyTransform(GameObject* go, const json& j, const std::string& at) {
    if (!j.is_object()) {
        Error(at, std::string("expected an object {\"p\", \"r\", \"s\"}, got ") + KindOf(j));
        return;
    }
    Transform* t = go->transform();
    Vec3 v;
    for (auto& [k, val] : j.items()) {
        // A key that isn't given leaves that part alone, so an instance keeps its template's
        // value. When ReadVec3 fails it has reported the error, and the key test in the last
        // branch keeps the key from being reported again as unknown.
        if (k == "p" && ReadVec3(val, v, at + "/p")) t->setLocalPosition(v);
        else if (k == "r" && ReadVec3(val, v, at + "/r")) t->setLocalRotation(Quat::Euler(v));
        else if (k == "s" && ReadVec3(val, v, at + "/s")) t->setLocalScale(v);
        else if (k != "p" && k != "r" && k != "s") Error(at + "/" + k, "unknown transform key '" + k + "' (p, r, s)");
    }
}

// Sets the object's own properties; BuildObject and BuildInstance read the nested parts, such as
// components and children, themselves.
void TemplateBuilder::ApplyObjectProps(GameObject* go, const json& j, const std::string& at, bool isInstance) {
    static const std::set<std::string> objectKeys{"name", "tag", "layer", "active", "transform", "components",
                                                  "children"};
    static const std::set<std::string> instanceKeys{"name", "tag",      "layer",     "active",  "transform",
                                                    "components", "children", "template", "overrides"};
    const auto& allowed = isInstance ? instanceKeys : objectKeys;
    for (auto& [k, v] : j.items()) {
        std::string where = at + "/" + k;
        if (!allowed.count(k)) {
            Error(where, "unknown key '" + k + "'");
        } else if (k == "name") {
            if (v.is_string()) go->name = v.get<std::string>();
            else Error(where, std::string("expected a string, got ") + KindOf(v));
        } else if (k == "tag") {
            if (v.is_string()) go->tag = v.get<std::string>();
            else Error(where, std::string("expected a string, got ") + KindOf(v));
        } else if (k == "layer") {
            // A value that is neither a string nor an integer becomes -1, so one range test
            // catches it along with bad numbers; 3.0 is turned down because it isn't stored as an
            // integer. Kept as a double until the test has passed, a huge number can't wrap into
            // 0..31.
            double layer = v.is_string() ? Layers::NameToLayer(v.get<std::string>())
                                         : (v.is_number_integer() ? v.get<double>() : -1);
            if (layer < 0 || layer > 31) Error(where, "expected a layer name or a number 0..31");
            else go->layer = int(layer);
        } else if (k == "active") {
            if (v.is_boolean()) go->SetActive(v.get<bool>());
            else Error(where, std::string("expected a boolean, got ") + KindOf(v));
        } else if (k == "transform") {
            ApplyTransform(go, v, where);
        }
    }
}

// With patch set, an entry changes the first component of its type and adds one if there is none;
// without it, an entry adds a new component. Transform types are the exception in both cases.
void TemplateBuilder::LoadComponents(GameObject* go, const json& list, const std::string& at, bool patch) {
    if (!list.is_array()) {
        Error(at, std::string("expected an array of components, got ") + KindOf(list));
        return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const json& cj = list[i];
        std::string where = at + "/" + std::to_string(i);
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
            Error(where, "expected a component {\"type\": \"Name\", fields...}");
            continue;
        }
        std::string type = cj["type"].get<std::string>();
        Component* target = nullptr;
        // The object's transform is already there, so an entry of this kind fills it, after
        // swapping in the named type if it differs, and adds no component.
        if (ComponentRegistry::IsTransformType(type)) {
            if (go->transform()->typeName() != type) go->ReplaceTransform(std::unique_ptr<Transform>(
                static_cast<Transform*>(ComponentRegistry::Create(type).release())));
            target = go->transform();
        } else if (patch) {
            for (auto& c : go->components())
                if (c->typeName() == type) {
                    target = c.get();
                    break;
                }
        }
        // Neither a transform nor a match to patch, so the entry makes a new component. An unknown
        // type skips this entry alone and the rest of the list is still read.
        if (!target) {
            auto c = ComponentRegistry::Create(type);
            if (!c) {
                Error(where + "/type", "unknown component type '" + type + "'");
                continue;
            }
            target = go->AddComponent(std::move(c));
        }
        JsonFieldReader reader(*this, cj, where);
        reader.componentLevel_ = true;
        target->Reflect(reader);
        if (auto e = cj.find("enabled"); e != cj.end()) {
            if (e->is_boolean()) target->setEnabled(e->get<bool>());
            else Error(where + "/enabled", std::string("expected a boolean, got ") + KindOf(*e));
        }
        // type and enabled belong to the component entry and not to the fields Reflect visits, so
        // they are read outside the reader and allowed here.
        reader.CheckUnknown({"type", "enabled"});
    }
}

// The order matters: the template is copied first, then the copy's root is changed by the
// instance's own properties and components, then objects inside it by overrides. New children come
// last, so override paths are looked up before those are there.
GameObject* TemplateBuilder::BuildInstance(const json& j, Transform* parent, const std::string& at) {
    const json& tj = j["template"];
    if (!tj.is_string()) {
        Error(at + "/template", std::string("expected a template path, got ") + KindOf(tj));
        return nullptr;
    }
    std::string path = tj.get<std::string>();
    if (path.rfind("res:", 0) == 0) path = path.substr(4);
    auto& stack = LoadingStack();
    // Compares resource paths without prefix or extension, the form the loader passes to Parse. If
    // A instances B and B instances A, A is still on the stack when B is built, so B fails and
    // then A with it.
    if (std::find(stack.begin(), stack.end(), path) != stack.end()) {
        Error(at + "/template", "template '" + path + "' includes itself");
        return nullptr;
    }
    // Bounds the recursion through Load and Parse. The outermost template counts as one, while a
    // template already in the cache comes back without another Parse and so adds nothing to the
    // stack.
    if (stack.size() >= kMaxTemplateNesting) {
        Error(at + "/template", "templates are nested more than " + std::to_string(kMaxTemplateNesting) + " deep");
        return nullptr;
    }
    auto sub = Resources::Load<Template>(path);
    if (!sub) {
        Error(at + "/template", "template '" + path + "' is missing or malformed");
        return nullptr;
    }
    if (!Room(sub->scene_->objectCount(), at + "/template")) return nullptr;
    GameObject* go = scene().Instantiate(*sub->root(), parent);
    ApplyObjectProps(go, j, at, true);
    if (auto c = j.find("components"); c != j.end()) LoadComponents(go, *c, at + "/components", true);
    if (auto o = j.find("overrides"); o != j.end()) ApplyOverrides(go, *o, at + "/overrides");
    BuildChildren(go, j, at);
    return go;
}

void TemplateBuilder::BuildChildren(GameObject* go, const json& j, const std::string& at) {
    auto ch = j.find("children");
    if (ch == j.end()) return;
    if (!ch->is_array()) {
        Error(at + "/children", "expected an array");
        return;
    }
    // A child that can't be built returns null with its error already recorded, so the result
    // isn't needed here and its siblings are still built.
    for (size_t i = 0; i < ch->size(); ++i) BuildObject((*ch)[i], go->transform(), at + "/children/" + std::to_string(i));
}

void TemplateBuilder::ApplyOverrides(GameObject* root, const json& j, const std::string& at) {
    if (!j.is_object()) {
        Error(at, std::string("expected an object of \"path\": {patch}, got ") + KindOf(j));
        return;
    }
    for (auto& [path, patch] : j.items()) {
        std::string where = at + "/" + path;
        Transform* t = path.empty() ? root->transform() : root->transform()->Find(path);
        if (!t) {
            Error(where, "no object '" + path + "' in the instance");
            continue;
        }
        if (!patch.is_object()) {
            Error(where, "expected an object");
            continue;
        }
        for (auto& [k, v] : patch.items())
            if (k == "components") LoadComponents(t->gameObject(), v, where + "/components", true);
        json props = patch;
        props.erase("components");
        ApplyObjectProps(t->gameObject(), props, where, false);
    }
}

GameObject* TemplateBuilder::BuildObject(const json& j, Transform* parent, const std::string& at) {
    if (!j.is_object()) {
        Error(at, std::string("expected an object, got ") + KindOf(j));
        return nullptr;
    }
    // BuildInstance checks the room for its whole set of objects, so an instance is handed on
    // before the check for a single one.
    if (j.contains("template")) return BuildInstance(j, parent, at);
    if (!Room(1, at)) return nullptr;
    GameObject* go = scene().CreateGameObject("GameObject", parent);
    if (!scopeRoot_) scopeRoot_ = go;
    ApplyObjectProps(go, j, at, false);
    if (auto c = j.find("components"); c != j.end()) LoadComponents(go, *c, at + "/components", false);
    BuildChildren(go, j, at);
    return go;
}

void TemplateBuilder::ResolveRefs() {
    for (PendingRef& p : pending) {
        // A reference read before a plain object was built has no scope, as on a root that is
        // itself an instance; it starts at the template's root, which Parse has set by now.
        GameObject* scope = p.scopeRoot ? p.scopeRoot : t_.root_;
        Transform* t = p.path.empty() ? scope->transform() : scope->transform()->Find(p.path);
        if (!t) {
            Error(p.location, "no object '@" + p.path + "' in this template");
            continue;
        }
        Object* target = p.type->fromGameObject(t->gameObject());
        if (!target) {
            Error(p.location, "object '@" + p.path + "' has no component the field needs");
            continue;
        }
        p.ref->setHandle(target->handle());
    }
}

std::shared_ptr<Template> Template::Parse(const std::string& text, const std::string& file, const std::string& path,
                                          std::vector<TemplateError>& errors) {
    json j;
    try {
        j = json::parse(text);
    } catch (const json::parse_error& e) {
        // Byte offset to line and column.
        size_t line = 1, col = 1;
        for (size_t i = 0; i < e.byte && i < text.size(); ++i) {
            if (text[i] == '\n') {
                ++line;
                col = 1;
            } else {
                ++col;
            }
        }
        errors.push_back({file, "line " + std::to_string(line) + ", column " + std::to_string(col),
                          "malformed JSON: " + std::string(e.what())});
        return nullptr;
    } catch (const json::exception& e) {  // a number out of range (1e999) is not a parse error
        errors.push_back({file, "", "malformed JSON: " + std::string(e.what())});
        return nullptr;
    }
    if (auto deep = TooDeep(j)) {
        errors.push_back({file, *deep, "nested more than " + std::to_string(kMaxJsonDepth) + " levels deep"});
        return nullptr;
    }
    auto t = std::make_shared<Template>();
    t->path_ = path;
    // The caller's list may already hold errors, so failure is judged by whether it has grown.
    size_t before = errors.size();
    TemplateBuilder b(*t, file, errors);
    auto& stack = LoadingStack();
    // The path stays on the stack while the tree is built, which is when nested templates are
    // loaded. stack refers to the vector itself, so their pushes don't invalidate it.
    stack.push_back(path);
    t->root_ = b.BuildObject(j, nullptr, "");
    stack.pop_back();
    if (t->root_) b.ResolveRefs();
    if (errors.size() != before || !t->root_) return nullptr;
    return t;
}

std::shared_ptr<Template> Template::LoadFile(const std::string& file, const std::string& path,
                                             std::vector<TemplateError>& errors) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        errors.push_back({file, "", "cannot read the file"});
        return nullptr;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str(), file, path, errors);
}

void Template::RegisterLoader() {
    Resources::RegisterLoader<Template>(
        {".json"}, [](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<Template> {
            std::vector<TemplateError> errors;
            // The resource path is the file's path under its root, without extension.
            std::string path = file.stem().string();
            // The first root that holds the file gives its name: R/Maps/Map3.json under root R
            // becomes Maps/Map3, the form Load uses and the self-inclusion check relies on. A
            // relative path that starts with a dot, such as ../x, is passed over, as it leads
            // outside that root. With no match the bare file name stays.
            for (auto& root : Resources::roots()) {
                std::error_code ec;
                auto rel = std::filesystem::relative(file, root, ec);
                if (!ec && !rel.empty() && rel.native()[0] != '.') {
                    path = rel.replace_extension().generic_string();
                    break;
                }
            }
            auto t = LoadFile(file.string(), path, errors);
            for (auto& e : errors) {
                if (!error.empty()) error += "; ";
                error += e.location.empty() ? e.message : e.location + ": " + e.message;
            }
            return t;
        });
}

}  // namespace engine
