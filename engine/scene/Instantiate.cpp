// Instantiate: deep copy of an object tree through the components' field descriptions.
// Fields are recorded from the source onto a tape and replayed onto the copy; references that
// point inside the copied tree are remapped to the copy's objects afterwards.
#include <unordered_map>
#include <variant>

#include "engine/log/Log.hpp"
#include "engine/scene/Scene.hpp"

namespace engine {

// Bookkeeping for one Instantiate call, filled by CloneTree and used once the whole tree exists.
// The pointers in refs address fields inside the new components, so those fields must stay where
// they are until the remap is done.
struct CloneMap {
    std::unordered_map<Handle, Object*> map;  // source object or component -> copy
    std::vector<RefBase*> refs;               // references written into the copy, to remap
    std::vector<std::pair<Component*, const Component*>> copied;
};

namespace {

using TapeValue = std::variant<bool, int, float, std::string, Vec2, Vec3, Vec4, Quat, Color, Handle, size_t,
                               const AssetRefBase*>;

// Flattens a component's fields into a list of typed values in visiting order. Names are ignored,
// so the player must visit in the same order. A struct adds no entry of its own.
class TapeRecorder final : public Fields {
public:
    std::vector<TapeValue> tape;
    void Visit(const char*, bool& v) override { tape.emplace_back(v); }
    void Visit(const char*, int& v) override { tape.emplace_back(v); }
    void Visit(const char*, float& v) override { tape.emplace_back(v); }
    void Visit(const char*, std::string& v) override { tape.emplace_back(v); }
    void Visit(const char*, Vec2& v) override { tape.emplace_back(v); }
    void Visit(const char*, Vec3& v) override { tape.emplace_back(v); }
    void Visit(const char*, Vec4& v) override { tape.emplace_back(v); }
    void Visit(const char*, Quat& v) override { tape.emplace_back(v); }
    void Visit(const char*, Color& v) override { tape.emplace_back(v); }
    void VisitEnum(const char*, int& v, const EnumInfo&) override { tape.emplace_back(v); }
    void VisitRef(const char*, RefBase& r, const RefType&) override { tape.emplace_back(r.handle()); }
    // Only the address is kept, so the source must outlive the tape; CopyFields uses both within
    // one call.
    void VisitAsset(const char*, AssetRefBase& a) override { tape.emplace_back(static_cast<const AssetRefBase*>(&a)); }
    void VisitList(const char*, ListAccess& list) override {
        // The count goes first so the player can size its list before reading elements: a list of
        // 4, 5, 6 becomes 3, 4, 5, 6.
        tape.emplace_back(list.Size());
        for (size_t i = 0; i < list.Size(); ++i) list.VisitElement(i, "", *this);
    }
    void VisitStruct(const char*, StructAccess& s) override { s.Visit(*this); }
};

// Reads the tape back in the same order. The first missing or differently typed entry clears ok_,
// after which each Take fails and the remaining fields keep the values they had.
class TapePlayer final : public Fields {
public:
    TapePlayer(const std::vector<TapeValue>& tape, CloneMap& map) : tape_(tape), map_(map) {}
    bool ok() const { return ok_; }
    void Visit(const char*, bool& v) override { Take(v); }
    void Visit(const char*, int& v) override { Take(v); }
    void Visit(const char*, float& v) override { Take(v); }
    void Visit(const char*, std::string& v) override { Take(v); }
    void Visit(const char*, Vec2& v) override { Take(v); }
    void Visit(const char*, Vec3& v) override { Take(v); }
    void Visit(const char*, Vec4& v) override { Take(v); }
    void Visit(const char*, Quat& v) override { Take(v); }
    void Visit(const char*, Color& v) override { Take(v); }
    void VisitEnum(const char*, int& v, const EnumInfo&) override { Take(v); }
    void VisitRef(const char*, RefBase& r, const RefType&) override {
        Handle h;
        if (Take(h)) {
            r.setHandle(h);
            // The handle still names the source's target. Remapping waits because that target's
            // copy may not exist yet, for example when a parent refers to a child.
            map_.refs.push_back(&r);
        }
    }
    void VisitAsset(const char*, AssetRefBase& a) override {
        const AssetRefBase* src = nullptr;
        if (Take(src) && src) {
            a.path = src->path;
            a.Invalidate();
        }
    }
    void VisitList(const char*, ListAccess& list) override {
        size_t n = 0;
        if (!Take(n)) return;
        // Resizing comes before the elements are visited, since VisitRef stores their addresses
        // and a later resize could move them.
        list.Resize(n);
        for (size_t i = 0; i < n && ok_; ++i) list.VisitElement(i, "", *this);
    }
    void VisitStruct(const char*, StructAccess& s) override { s.Visit(*this); }

private:
    template <typename T>
    bool Take(T& out) {
        if (!ok_ || pos_ >= tape_.size() || !std::holds_alternative<T>(tape_[pos_])) {
            ok_ = false;  // the description changed shape between the two objects
            return false;
        }
        out = std::get<T>(tape_[pos_++]);
        return true;
    }
    const std::vector<TapeValue>& tape_;
    CloneMap& map_;
    size_t pos_ = 0;
    bool ok_ = true;
};

bool CopyFields(const Component& src, Component& dst, CloneMap& map) {
    TapeRecorder rec;
    const_cast<Component&>(src).Reflect(rec);  // Reflect only reads through the recorder
    TapePlayer player(rec.tape, map);
    dst.Reflect(player);
    return player.ok();
}

}  // namespace

// Copies one object, then its children. Hooks must be suspended by the caller, because flags are
// written directly and components are attached before references are remapped.
GameObject* Scene::CloneTree(const GameObject& src, Transform* parent, CloneMap& map) {
    GameObject* go = CreateGameObject(src.name, parent);
    go->tag = src.tag;
    go->layer = src.layer;
    go->activeSelf_ = src.activeSelf_;
    map.map[src.handle()] = go;

    const Transform* st = src.transform_;
    // A source whose transform is a derived type gets a new one of that type. This precedes
    // reading t, so that the map and the fields refer to the replacement.
    if (typeid(*st) != typeid(Transform)) {
        if (auto fresh = ComponentRegistry::CreateLike(*st))
            go->ReplaceTransform(std::unique_ptr<Transform>(static_cast<Transform*>(fresh.release())));
    }
    Transform* t = go->transform_;
    t->localPosition_ = st->localPosition_;
    t->localRotation_ = st->localRotation_;
    t->localScale_ = st->localScale_;
    t->MarkDirty();
    CopyFields(*st, *t, map);
    map.map[st->handle()] = t;
    map.copied.emplace_back(t, st);

    // Index 0 is skipped because the transform was handled above.
    for (size_t i = 1; i < src.components_.size(); ++i) {
        const Component& sc = *src.components_[i];
        auto copy = ComponentRegistry::CreateLike(sc);
        if (!copy) {
            Log::Error("cannot copy component '{}' of '{}': its type is not registered", sc.typeName(), src.name);
            continue;
        }
        copy->enabled_ = sc.enabled_;
        if (!CopyFields(sc, *copy, map))
            Log::Error("component '{}' of '{}' copied only in part", sc.typeName(), src.name);
        Component* raw = go->AddComponent(std::move(copy));
        map.map[sc.handle()] = raw;
        map.copied.emplace_back(raw, &sc);
    }
    for (Transform* child : st->children_) CloneTree(*child->gameObject(), t, map);
    return go;
}

GameObject* Scene::Instantiate(const GameObject& source, Transform* parent, std::optional<Vec3> position,
                               std::optional<Quat> rotation) {
    CloneMap map;
    // Holds back OnCreate and OnEnable while the tree is half built; it is a counter so that
    // nested calls can overlap.
    ++suspendActivation_;
    GameObject* root = CloneTree(source, parent, map);
    for (RefBase* r : map.refs) {
        auto it = map.map.find(r->handle());
        // A target outside the copied tree has no entry, so the copy goes on sharing it with the
        // source.
        if (it != map.map.end()) r->setHandle(it->second->handle());
    }
    if (position || rotation) {
        Transform* t = root->transform_;
        // A missing position or rotation keeps the copy's current one.
        t->SetPositionAndRotation(position.value_or(t->position()), rotation.value_or(t->rotation()));
    }
    // Runs after remapping and placement, so OnCopied sees finished references, but before
    // OnCreate.
    for (auto& [copy, src] : map.copied) copy->OnCopied(*src);
    --suspendActivation_;
    if (!inert_ && !suspendActivation_) RefreshSubtree(root);
    return root;
}

}  // namespace engine
