#include "engine/ui/UiSystem.hpp"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "engine/ui/Font.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/LayoutGroup.hpp"
#include "engine/ui/RectMask2D.hpp"
#include "engine/ui/Text.hpp"

namespace engine {

UiSystem::UiSystem(Scene& scene) : scene_(scene), events_(*this) {
    // Canvases that went live before the system was added.
    for (Canvas* c : scene.FindComponents<Canvas>(true)) Track(c);
}

UiSystem* UiSystem::Install(Scene& scene) {
    if (UiSystem* ui = scene.GetSystem<UiSystem>()) return ui;
    return scene.AddSystem(std::make_unique<UiSystem>(scene));
}

void UiSystem::Track(Canvas* c) {
    for (auto& r : canvases_)
        if (r == c) return;
    canvases_.emplace_back(c);
}

void UiSystem::OnComponentLive(Component& c, bool live) {
    if (auto* canvas = ComponentCast<Canvas>(&c); canvas && live) Track(canvas);
    // A widget switched on or off, added or destroyed: its canvas lays out again.
    if (c.gameObject())
        if (auto* rt = ComponentCast<RectTransform>(c.transform())) rt->MarkLayoutDirty();
}

void UiSystem::Run(Scene&, Phase phase) {
    if (phase != Phase::Late) return;
    UpdateLayout();
    if (buildDrawLists) BuildDrawLists();
}

std::vector<Canvas*> UiSystem::RootCanvases() {
    std::erase_if(canvases_, [](const Ref<Canvas>& r) { return !r; });
    std::vector<Canvas*> out;
    for (auto& r : canvases_)
        if (r->isActiveAndEnabled() && r->isRootCanvas()) out.push_back(r.get());
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->isOverlay() != b->isOverlay()) return !a->isOverlay();
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->serial() < b->serial();
    });
    return out;
}

namespace {

// FNV-1a over every reflected field of a component: a change to any of them changes it.
class FingerprintFields final : public Fields {
public:
    uint64_t hash = 1469598103934665603ull;
    void Mix(const void* data, size_t n) {
        auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) hash = (hash ^ p[i]) * 1099511628211ull;
    }
    template <typename T>
    void Pod(const T& v) { Mix(&v, sizeof v); }
    void Visit(const char*, bool& v) override { Pod(v); }
    void Visit(const char*, int& v) override { Pod(v); }
    void Visit(const char*, float& v) override { Pod(v); }
    void Visit(const char*, std::string& v) override { Mix(v.data(), v.size()), Pod(v.size()); }
    void Visit(const char*, Vec2& v) override { Pod(v.x), Pod(v.y); }
    void Visit(const char*, Vec3& v) override { Pod(v.x), Pod(v.y), Pod(v.z); }
    void Visit(const char*, Vec4& v) override { Pod(v.x), Pod(v.y), Pod(v.z), Pod(v.w); }
    void Visit(const char*, Quat& v) override { Pod(v.x), Pod(v.y), Pod(v.z), Pod(v.w); }
    void Visit(const char*, Color& v) override { Pod(v.r), Pod(v.g), Pod(v.b), Pod(v.a); }
    void VisitEnum(const char*, int& v, const EnumInfo&) override { Pod(v); }
    void VisitRef(const char*, RefBase& r, const RefType&) override { Pod(r.handle().Key()); }
    void VisitAsset(const char*, AssetRefBase& a) override { Mix(a.path.data(), a.path.size()); }
    void VisitList(const char*, ListAccess& list) override {
        Pod(list.Size());
        for (size_t i = 0; i < list.Size(); ++i) list.VisitElement(i, "", *this);
    }
    void VisitStruct(const char*, StructAccess& s) override { s.Visit(*this); }
};

uint64_t Fingerprint(Component& c) {
    FingerprintFields f;
    c.Reflect(f);
    f.Pod(c.enabled());
    // Pictures and fonts set from code bypass the reflected paths: their sizes stand for them.
    if (auto* g = ComponentCast<Graphic>(&c); g && !ComponentCast<Text>(&c)) f.Pod(g->PreferredSize(0)), f.Pod(g->PreferredSize(1));
    if (auto* t = ComponentCast<Text>(&c)) f.Pod(t->activeFont());
    return f.hash;
}

}  // namespace

bool UiSystem::InputsChanged(const std::vector<ReadInput>& inputs) const {
    for (const ReadInput& in : inputs)
        if (!in.component || Fingerprint(*in.component) != in.fingerprint) return true;
    return false;
}

void UiSystem::LayOut(Canvas& canvas) {
    canvas.ClearLayoutDirty();
    std::vector<Component*> read;
    LayoutRebuilder::readComponents = &read;
    LayoutRebuilder::ForceRebuildLayoutImmediate(canvas.rectTransform());
    LayoutRebuilder::readComponents = nullptr;
    ++layoutsRun_;
    std::vector<ReadInput>& inputs = inputs_[canvas.handle().Key()];
    inputs.clear();
    std::unordered_set<Component*> seen;
    for (Component* c : read)
        if (seen.insert(c).second) inputs.push_back({Ref<Component>(c), Fingerprint(*c)});
}

void UiSystem::UpdateLayout() {
    for (Canvas* c : RootCanvases()) {
        c->UpdateRootRect();
        // Changes made by the layout itself mark the canvas again: the next frame's layout then
        // finds nothing to change and the canvas stays clean, as a settled layout did before.
        auto it = inputs_.find(c->handle().Key());
        if (c->layoutDirty() || it == inputs_.end() || InputsChanged(it->second)) LayOut(*c);
    }
    std::erase_if(inputs_, [](const auto& entry) {
        return !HandleTable::Resolve(Handle{uint32_t(entry.first >> 32), uint32_t(entry.first)});
    });
}

namespace {

void VisitTree(Transform* t, const Mat4& worldToCanvas, std::optional<UiRect> clip,
               const std::function<void(const UiSystem::GraphicVisit&)>& fn, bool root) {
    GameObject* go = t->gameObject();
    if (!go->activeSelf() || go->destroying()) return;
    // A switched-off canvas inside this one hides what it holds.
    if (auto* nested = go->GetComponent<Canvas>(); nested && !root && !nested->enabled()) return;
    if (auto* mask = go->GetComponent<RectMask2D>(); mask && mask->enabled()) {
        UiRect r = mask->CanvasRect(worldToCanvas);
        clip = clip ? UiRect::Intersect(*clip, r) : r;
    }
    Mat4 localToCanvas;
    bool placed = false;
    for (auto& c : go->components()) {
        auto* g = ComponentCast<Graphic>(c.get());
        if (!g || !g->enabled()) continue;
        if (!placed) localToCanvas = worldToCanvas * t->localToWorldMatrix();
        placed = true;
        fn({g, localToCanvas, clip});
    }
    for (Transform* child : t->children()) VisitTree(child, worldToCanvas, clip, fn, false);
}

}  // namespace

void UiSystem::ForEachGraphic(Canvas& canvas, const std::function<void(const GraphicVisit&)>& fn) {
    Transform* root = canvas.transform();
    VisitTree(root, root->worldToLocalMatrix(), std::nullopt, fn, true);
}

namespace {

// Whether any of a graphic's rectangle (in canvas space) shows inside a clip rectangle.
bool Overlaps(const UiRect& clip, const UiSystem::GraphicVisit& v) {
    if (clip.width <= 0 || clip.height <= 0) return false;
    RectTransform* rt = v.graphic->rectTransform();
    if (!rt) return true;
    Vec3 corners[4];
    rt->GetLocalCorners(corners);
    Vec2 lo{INFINITY, INFINITY}, hi{-INFINITY, -INFINITY};
    for (const Vec3& c : corners) {
        Vec3 p = v.localToCanvas.MultiplyPoint3x4(c);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // Text may spill over its rectangle (overflow, outline): a margin keeps it from popping out early.
    float margin = ComponentCast<Text>(v.graphic) ? (hi.y - lo.y) : 0;
    return hi.x + margin >= clip.xMin() && lo.x - margin <= clip.xMax() && hi.y + margin >= clip.yMin() &&
           lo.y - margin <= clip.yMax();
}

// The lists keep their storage from frame to frame, each that of the most crowded canvas it
// ever held; storage far beyond what a list now holds (a busy screen left behind) is given back.
void ReleaseSlack(DrawList2D& list) {
    auto trim = [](auto& v) {
        if (v.capacity() > 4 * v.size() + 256) v.shrink_to_fit();
    };
    trim(list.vertices);
    trim(list.indices);
    trim(list.batches);
}

}  // namespace

// How many screen pixels a unit of a world-space canvas covers, measured through the camera when
// the event system can project points, so text is baked at the size it is seen at.
float UiSystem::WorldPixelsPerUnit(Canvas& canvas) {
    if (!events_.worldToScreen) return canvas.dynamicPixelsPerUnit;
    Transform* t = canvas.transform();
    auto a = events_.worldToScreen(t->position());
    auto b = events_.worldToScreen(t->TransformPoint({0, 1, 0}));
    if (!a || !b) return canvas.dynamicPixelsPerUnit;
    float measured = Vec2::Distance(*a, *b);
    return measured > 0 ? measured : canvas.dynamicPixelsPerUnit;
}

void UiSystem::BuildList(Canvas& canvas, DrawList2D& list) {
    list.Clear();
    list.worldSpace = !canvas.isOverlay();
    list.localToWorld = canvas.transform()->localToWorldMatrix();
    list.sortingOrder = canvas.sortingOrder;
    Mat4 canvasToDraw = canvas.CanvasToDrawSpace();
    float pixelsPerCanvasUnit = canvas.isOverlay() ? canvas.scaleFactor() : WorldPixelsPerUnit(canvas);
    ForEachGraphic(canvas, [&](const GraphicVisit& v) {
        if (v.graphic->drawColor().a <= 0) return;
        if (v.clip && !Overlaps(*v.clip, v)) return;  // scrolled out of its viewport
        float unitScale = v.localToCanvas.MultiplyVector({0, 1, 0}).Length();
        UiMesh mesh(list, v.localToCanvas, canvasToDraw, v.clip, pixelsPerCanvasUnit * unitScale, canvas.isOverlay());
        v.graphic->PopulateMesh(mesh);
    });
}

void UiSystem::BuildDrawLists() {
    std::vector<Canvas*> canvases = RootCanvases();
    // A glyph atlas that grows while the lists are built leaves earlier texture coordinates
    // stale: build again (atlases only grow a few times in a run).
    for (int attempt = 0; attempt < 3; ++attempt) {
        uint64_t resizes = Font::atlasResizeCount();
        lists_.resize(canvases.size());
        for (size_t i = 0; i < canvases.size(); ++i) BuildList(*canvases[i], lists_[i]);
        if (Font::atlasResizeCount() == resizes) break;
    }
    for (DrawList2D& list : lists_) ReleaseSlack(list);
}

}  // namespace engine
