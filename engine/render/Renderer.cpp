/*
 * Turns a scene into one frame in two steps: a plan of commands, then a pass that has the graphics
 * device carry them out. Components that go live or leave are kept in flat lists, so planning
 * walks those and not the scene tree. Each camera adds its clear, lighting, culled and sorted
 * meshes, sky, shadows and blended items, and the screen overlays follow the last camera. Mesh and
 * quad commands hold index ranges into two arrays shared by the whole frame, so those are filled
 * during planning and uploaded before the first command runs. Without a device the plan can still
 * be built and read, but nothing is executed.
 */
#include "engine/render/Renderer.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/platform/Platform.hpp"
#include "engine/log/Log.hpp"
#include "engine/render/BlobShadow.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/Png.hpp"
#include "engine/render/RenderSettings.hpp"

namespace engine {

namespace {

constexpr float kShadowSoftness = 0.9f;
constexpr float kShadowLift = 0.02f;  // above the ground, so the disc never fights with it

// The six sides of a camera's view as planes (a, b, c, d), where a point is inside when a*x + b*y
// + c*z + d is not negative. The planes are left unnormalised, as Sees needs just the sign and not
// a distance.
struct Frustum {
    Vec4 planes[6];
    explicit Frustum(const Mat4& vp) {
        // The matrix is indexed column first, so a row is gathered from one element of each
        // column.
        auto row = [&](int r) { return Vec4(vp.m[0][r], vp.m[1][r], vp.m[2][r], vp.m[3][r]); };
        Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
        auto add = [](const Vec4& a, const Vec4& b, float s) {
            return Vec4(a.x + s * b.x, a.y + s * b.y, a.z + s * b.z, a.w + s * b.w);
        };
        // A point is in view when its clip coordinates satisfy -w <= x <= w, and likewise for y
        // and z. Row 3 yields w and row 0 yields x, so their sum is the test w + x >= 0 and their
        // difference w - x >= 0.
        planes[0] = add(r3, r0, 1);
        planes[1] = add(r3, r0, -1);
        planes[2] = add(r3, r1, 1);
        planes[3] = add(r3, r1, -1);
        planes[4] = add(r3, r2, 1);
        planes[5] = add(r3, r2, -1);
    }
    bool Sees(const Bounds& b) const {
        for (const Vec4& p : planes) {
            // How far the box extends towards the inside of this plane. For the plane (1, 0, 0,
            // 10) and an x extent of 2, a centre at x = -11 gives -11 + 10 + 2 = 1 and stays; one
            // at x = -13 gives -1 and is culled.
            float reach = b.extents.x * std::fabs(p.x) + b.extents.y * std::fabs(p.y) + b.extents.z * std::fabs(p.z);
            if (p.x * b.center.x + p.y * b.center.y + p.z * b.center.z + p.w + reach < 0) return false;
        }
        // The test errs towards drawing: a box beyond a corner of the view, yet not wholly behind
        // a single plane, still passes. That costs a needless draw and never loses a visible mesh.
        return true;
    }
};

// The axes ax and ay run from the centre to the edges, so the quad is twice as long as each. Four
// vertices are added per quad, which is why callers divide the size of the array by 4 to get quad
// indices.
void PushQuad(std::vector<QuadVertex>& out, const Vec3& c, const Vec3& ax, const Vec3& ay, const Color& col) {
    const Color clamped(std::clamp(col.r, 0.0f, 1.0f), std::clamp(col.g, 0.0f, 1.0f), std::clamp(col.b, 0.0f, 1.0f),
                        std::clamp(col.a, 0.0f, 1.0f));
    const Vec3 corners[4] = {c - ax - ay, c + ax - ay, c + ax + ay, c - ax + ay};
    const Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) out.push_back({corners[i], uvs[i], clamped});
}

MeshInstance InstanceOf(const Mat4& world, const Material& mat) {
    MeshInstance inst;
    inst.SetMatrix(world);
    inst.color = mat.color;
    Color e = mat.EffectiveEmission();
    // The fourth component is not part of the colour: it carries the unlit flag as 1 or 0, so lit
    // and unlit materials can share one instanced draw.
    inst.emission = {e.r, e.g, e.b, mat.unlit ? 1.0f : 0.0f};
    return inst;
}

// The kinds that cost exactly one draw call. A 2D list is left out because RenderFrame counts it
// by its batches; a clear and a scene set-up draw nothing.
bool IsDraw(RenderCommand::Kind k) {
    using K = RenderCommand::Kind;
    return k == K::Sky || k == K::Meshes || k == K::Quads;
}

}  // namespace

Renderer::Renderer(bool graphics) {
    // When this is skipped device_ stays null, and the other methods test it to tell a headless
    // run.
    if (graphics) device_ = GlDevice::Create();
}

Renderer::~Renderer() {
    // Components can outlive the renderer. A slot left behind would look like a tracked one, and
    // Track of a later renderer would skip the component.
    for (MeshRenderer* r : renderers_) r->renderSlot = SIZE_MAX;
    for (ParticleSystem* p : systems_) p->renderSlot = SIZE_MAX;
}

// ------------------------------------------------------------------------------ tracking

void Renderer::Track(Component& c) {
    // renderSlot is both the index in the list and the mark of being tracked, with SIZE_MAX for
    // untracked, so tracking twice changes nothing. Blob shadows carry no slot here and are
    // searched for instead.
    if (auto* r = ComponentCast<MeshRenderer>(&c)) {
        if (r->renderSlot != SIZE_MAX) return;
        r->renderSlot = renderers_.size();
        renderers_.push_back(r);
    } else if (auto* p = ComponentCast<ParticleSystem>(&c)) {
        if (p->renderSlot != SIZE_MAX) return;
        p->renderSlot = systems_.size();
        systems_.push_back(p);
    } else if (auto* s = ComponentCast<BlobShadow>(&c)) {
        if (std::find(shadows_.begin(), shadows_.end(), s) == shadows_.end()) shadows_.push_back(s);
    }
}

// Removes in constant time by moving the last item into the gap, so the list does not keep its
// order: taking A from [A, B, C] leaves [C, B], with C now in slot 0.
template <typename T>
static void SwapRemove(std::vector<T*>& list, T* item) {
    size_t slot = item->renderSlot;
    // An untracked item has slot SIZE_MAX and stops here. The second test stops an item whose slot
    // belongs to another list.
    if (slot >= list.size() || list[slot] != item) return;
    list[slot] = list.back();
    list[slot]->renderSlot = slot;
    list.pop_back();
    // This has to come last: when the item is itself the last in the list, the line that renumbers
    // the moved item has just written its old slot back.
    item->renderSlot = SIZE_MAX;
}

void Renderer::Untrack(Component& c) {
    if (auto* r = ComponentCast<MeshRenderer>(&c))
        SwapRemove(renderers_, r);
    else if (auto* p = ComponentCast<ParticleSystem>(&c))
        SwapRemove(systems_, p);
    else if (auto* s = ComponentCast<BlobShadow>(&c))
        std::erase(shadows_, s);
}

void Renderer::OnComponentLive(Component& c, bool live) {
    if (live)
        Track(c);
    else
        Untrack(c);
}

// A component that was already untracked when it stopped being live is not found, and the call
// does nothing. One removed while still tracked has to go here, or the lists would keep a dangling
// pointer.
void Renderer::OnComponentRemoved(Component& c) { Untrack(c); }

// Components that went live before this system joined the scene.
void Renderer::ScanScene(const Scene& scene) {
    // Runs once, in the first frame that is planned. Components that reported themselves before
    // then already have a slot or are in the shadow list, so meeting them again adds no
    // duplicates.
    scanned_ = true;
    for (Transform* root : scene.roots()) {
        GameObject* go = root->gameObject();
        for (auto* r : go->GetComponentsInChildren<MeshRenderer>())
            if (r->live()) Track(*r);
        for (auto* p : go->GetComponentsInChildren<ParticleSystem>())
            if (p->live()) Track(*p);
        for (auto* s : go->GetComponentsInChildren<BlobShadow>())
            if (s->live()) Track(*s);
    }
}

// ------------------------------------------------------------------------------ frame

void Renderer::Run(Scene& scene, Phase phase) {
    if (phase == Phase::Render) RenderFrame(scene);
}

int Renderer::DefaultAntialiasing(std::optional<int> chosen) const {
    // An explicit choice wins, including 0, which turns antialiasing off.
    if (chosen) return *chosen;
    return device_ && !device_->softwareRasteriser() ? 4 : 0;
}

float Renderer::SceneScale(int width) const {
    // A scale set by hand is capped at 1: 1.5 gives 1. Otherwise a width of 1080 gives 540 / 1080
    // = 0.5, and a width of 540 or less gives 1.
    if (renderScale > 0) return std::min(renderScale, 1.0f);
    return width > kSceneWidth ? float(kSceneWidth) / float(width) : 1.0f;
}

void Renderer::Submit2D(const DrawList2D& list) {
    // No frame would read the list in this state, so its pointer is not kept.
    if (!device_ && !planWithoutGraphics) return;
    lists_.push_back(&list);
}

// The old plan is dropped here and not at the end of the previous frame, so the statistics,
// commands and instances can be read between frames.
void Renderer::RenderFrame(const Scene& scene) {
    commands_.clear();
    instances_.clear();
    quads_.clear();
    stats_ = {};
    if (!device_ && !planWithoutGraphics) {
        // Lists may have been submitted while headless planning was still on. Their pointers must
        // go now, as the caller need not keep the lists beyond this frame.
        lists_.clear();
        return;
    }
    if (!scanned_) ScanScene(scene);
    // The size is taken once, so planning, execution and a later read-back agree even if the
    // screen size changes in between.
    frameWidth_ = Screen::width;
    frameHeight_ = Screen::height;

    std::vector<const Camera*> cameras;
    for (const Camera* c : Camera::allCameras())
        if (c->scene() == &scene && c->isActiveAndEnabled()) cameras.push_back(c);
    // Lower depth is drawn first. The stable sort leaves cameras of equal depth in the order of
    // the camera list, so overlapping views do not swap from frame to frame.
    std::stable_sort(cameras.begin(), cameras.end(), [](auto* a, auto* b) { return a->depth < b->depth; });
    // Without a camera the window still has to be cleared, or overlays would be drawn on leftovers
    // of an earlier frame.
    if (cameras.empty()) {
        RenderCommand clear;
        clear.rect = {0, 0, float(frameWidth_), float(frameHeight_)};
        clear.clearColor = RenderSettings::look.skyHorizon;
        clear.clearColorBuffer = clear.clearDepth = true;
        commands_.push_back(clear);
    }
    for (const Camera* cam : cameras) PlanCamera(scene, *cam);
    PlanOverlays();

    // Counted from the plan, so the figure exists headless too; Execute compares it with the
    // device's own count. A list of three batches, one of them with no indices, adds 2.
    for (const RenderCommand& c : commands_) {
        if (IsDraw(c.kind)) ++stats_.drawCalls;
        if (c.kind == RenderCommand::Kind::List2D)
            for (const DrawBatch2D& b : c.list->batches) stats_.drawCalls += b.indexCount > 0;
    }
    if (device_) Execute();
    // Execute reads the lists through the commands, so this comes after it. The kept plan still
    // holds those list pointers, which are good just as long as the submitter's lists are.
    lists_.clear();
}

// What every stage of a camera's plan reads: where it looks from and what it can see.
struct Renderer::CameraView {
    const Camera& cam;
    PixelRect rect;
    Vec3 eye, forward, right, up;
    Mat4 viewProj;
    Frustum frustum;
};

// A mesh the camera sees, with what its draw is sorted by.
struct Renderer::MeshItem {
    int queue;
    // Plain pointers for comparing and sorting. The command that is built from an item takes
    // shared ownership of the mesh and texture.
    const Texture* texture;
    const Mesh* mesh;
    // Distance along the viewing direction from the eye to the centre of the bounds, not the
    // straight-line distance.
    float depth;
    const MeshRenderer* renderer;
    const Material* material;
    float runDepth = 0;  // opaque: the depth of the nearest copy of this mesh and texture
};

// A camera's plan in four stages: its clear and lights; what it sees, culled; the opaque pass
// (with the sky behind it and the blob shadows on it); then, back to front, what blends.
void Renderer::PlanCamera(const Scene& scene, const Camera& cam) {
    PixelRect vp = cam.pixelRect();
    // A camera with less than a pixel to draw to adds no commands at all, not even a clear, and is
    // not counted.
    if (vp.width < 1 || vp.height < 1) return;
    ++stats_.cameras;
    const Transform* ct = cam.transform();
    Quat rot = ct->rotation();
    // The shake is given in the camera's own axes, so it is rotated into the world. Being part of
    // the eye, it also affects culling, sorting and lighting.
    Vec3 eye = ct->position() + rot * cam.shakeOffset;
    Mat4 viewProj = cam.projectionMatrix() * Mat4::View(eye, rot);
    const CameraView view{cam, vp, eye, rot * Vec3::Forward(), rot * Vec3::Right(), rot * Vec3::Up(),
                          viewProj, Frustum(viewProj)};
    PlanClearAndLights(scene, view);
    std::vector<MeshItem> opaque, transparent;
    GatherMeshes(view, opaque, transparent);
    PlanOpaquePass(view, opaque);
    PlanBlendedPass(view, transparent);
}

void Renderer::PlanClearAndLights(const Scene& scene, const CameraView& view) {
    const Camera& cam = view.cam;
    const EnvironmentLook& look = RenderSettings::look;
    RenderCommand clear;
    clear.rect = view.rect;
    // Any flag but Nothing clears the depth, while colour is cleared for Sky and SolidColor alone.
    // With Sky the horizon colour is laid down first and the gradient follows after the opaque
    // meshes.
    clear.clearDepth = cam.clearFlags != CameraClear::Nothing;
    clear.clearColorBuffer = cam.clearFlags == CameraClear::Sky || cam.clearFlags == CameraClear::SolidColor;
    clear.clearColor = cam.clearFlags == CameraClear::Sky ? look.skyHorizon : cam.backgroundColor;
    commands_.push_back(clear);

    // Carries the matrix and lighting for the camera's draws, so it must come before them in the
    // plan.
    RenderCommand setup;
    setup.kind = RenderCommand::Kind::Scene;
    setup.rect = view.rect;
    setup.matrix = view.viewProj;
    SceneLighting& l = setup.lighting;
    l.cameraPosition = view.eye;
    // Defaults that stand when the scene has no enabled light.
    l.lightDirection = Light::DefaultDirection();
    l.lightColor = Color(1.0f, 0.97f, 0.92f);
    // The light list spans scenes, hence the scene test. The first enabled light found is used and
    // further ones have no effect.
    for (const Light* light : Light::allLights())
        if (light->scene() == &scene && light->isActiveAndEnabled()) {
            l.lightDirection = light->direction();
            l.lightColor = light->Radiance();
            break;
        }
    l.ambientSky = look.ambientSky;
    l.ambientGround = look.ambientGround;
    l.fog = look.fog;
    l.fogColor = look.fogColor;
    l.fogStart = look.fogStart;
    l.fogEnd = look.fogEnd;
    l.fogOpacity = look.fogMaxOpacity;
    commands_.push_back(setup);
}

void Renderer::GatherMeshes(const CameraView& view, std::vector<MeshItem>& opaque, std::vector<MeshItem>& transparent) {
    for (const MeshRenderer* r : renderers_) {
        if (!view.cam.Draws(r->gameObject()->layer)) continue;
        const auto& mesh = r->sharedMesh();
        if (!mesh || mesh->indices.empty()) continue;
        Bounds wb = mesh->bounds().Transformed(r->transform()->localToWorldMatrix());
        if (!view.frustum.Sees(wb)) {
            ++stats_.meshesCulled;
            continue;
        }
        // Counted per camera: a mesh in view of two cameras adds 2, and one seen by the first but
        // not the second adds to both drawn and culled.
        ++stats_.meshesDrawn;
        const Material& mat = r->currentMaterial();
        MeshItem item{mat.renderQueue, mat.mainTexture.get(), mesh.get(), Vec3::Dot(wb.center - view.eye, view.forward), r, &mat};
        (mat.IsTransparent() ? transparent : opaque).push_back(item);
    }
}

// One instance more, joined to the last draw when it is of the same mesh, texture and blending.
void Renderer::AppendMesh(const MeshItem& it, BlendMode blend, const PixelRect& rect) {
    size_t index = instances_.size();
    instances_.push_back(InstanceOf(it.renderer->transform()->localToWorldMatrix(), *it.material));
    RenderCommand* last = commands_.empty() ? nullptr : &commands_.back();
    // The instances must be contiguous: a draw with first 4 and count 3 ends at 7, so the instance
    // at index 7 can join it. The viewport need not be compared, since each camera starts with a
    // clear and a set-up command that break the chain. Looking no further back than the last
    // command keeps the sorted order.
    if (last && last->kind == RenderCommand::Kind::Meshes && last->mesh.get() == it.mesh &&
        last->texture.get() == it.texture && last->blend == blend && last->first + last->count == index) {
        ++last->count;
        return;
    }
    RenderCommand draw;
    draw.kind = RenderCommand::Kind::Meshes;
    draw.rect = rect;
    draw.mesh = it.renderer->sharedMesh();
    draw.texture = it.material->mainTexture;
    draw.blend = blend;
    draw.first = index;
    draw.count = 1;
    commands_.push_back(std::move(draw));
}

void Renderer::PlanOpaquePass(const CameraView& view, std::vector<MeshItem>& opaque) {
    // Sorted into runs of one mesh and texture, each run one instanced draw, the runs nearest
    // first (by their nearest copy) and each run's copies too, so what lies behind is mostly
    // refused by the depth test before it is shaded (the water under the road, say).
    std::map<std::pair<const Texture*, const Mesh*>, float> runDepth;
    // The nearest depth of each run: copies at 30, 8 and 12 all get 8.
    for (const MeshItem& it : opaque) {
        auto [at, fresh] = runDepth.try_emplace({it.texture, it.mesh}, it.depth);
        if (!fresh) at->second = std::min(at->second, it.depth);
    }
    for (MeshItem& it : opaque) it.runDepth = runDepth[{it.texture, it.mesh}];
    // With A at 8 and 30 and B at 10 and 12, this gives A8 A30 B10 B12, which is two draws;
    // sorting by depth alone would split A and make three. The texture and mesh pointers keep runs
    // of equal nearest depth from interleaving, and which of those comes first does not matter.
    std::sort(opaque.begin(), opaque.end(), [](const MeshItem& a, const MeshItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.runDepth != b.runDepth) return a.runDepth < b.runDepth;
        if (a.texture != b.texture) return a.texture < b.texture;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        return a.depth < b.depth;
    });
    for (const MeshItem& it : opaque) AppendMesh(it, BlendMode::Opaque, view.rect);

    // The sky, behind everything opaque: on a software rasteriser a full-screen pass is a large
    // share of the frame, so it shades only the pixels nothing covered.
    const EnvironmentLook& look = RenderSettings::look;
    if (view.cam.clearFlags == CameraClear::Sky) {
        RenderCommand sky;
        sky.kind = RenderCommand::Kind::Sky;
        sky.rect = view.rect;
        sky.matrix = view.viewProj.Inverse();
        sky.lighting.cameraPosition = view.eye;
        sky.skyTop = look.skyTop;
        sky.skyHorizon = look.skyHorizon;
        commands_.push_back(sky);
    }

    // Blob shadows: one draw for all.
    size_t firstShadow = quads_.size() / 4;
    for (const BlobShadow* s : shadows_) {
        if (!view.cam.Draws(s->gameObject()->layer)) continue;
        BlobShadow::Placement p;
        if (!s->Place(p)) continue;
        Vec3 centre = p.center + Vec3{0, kShadowLift, 0};
        // The disc is tested as a thin flat box, since the quad lies in the horizontal plane.
        if (!view.frustum.Sees({centre, {p.radius, 0.01f, p.radius}})) continue;
        PushQuad(quads_, centre, {p.radius, 0, 0}, {0, 0, p.radius}, Color(0.05f, 0.08f, 0.15f, p.alpha));
        ++stats_.blobShadows;
    }
    // With no shadow in view n is 0 and no command is added, so the device never gets an empty
    // shadow draw.
    if (size_t n = quads_.size() / 4 - firstShadow) {
        RenderCommand draw;
        draw.kind = RenderCommand::Kind::Quads;
        draw.rect = view.rect;
        draw.blend = BlendMode::Alpha;
        draw.softness = kShadowSoftness;
        draw.first = firstShadow;
        draw.count = n;
        commands_.push_back(std::move(draw));
    }
}

// Transparent meshes, particles and world-space UI, back to front.
void Renderer::PlanBlendedPass(const CameraView& view, const std::vector<MeshItem>& transparent) {
    enum class Kind { Mesh, Particles, List };
    // Puts three kinds of things into one sortable list; index refers to the transparent meshes,
    // the particle systems or the submitted lists, depending on kind.
    struct Late {
        int queue;
        float depth;
        Kind kind;
        size_t index;
    };
    std::vector<Late> late;
    for (size_t i = 0; i < transparent.size(); ++i)
        late.push_back({transparent[i].queue, transparent[i].depth, Kind::Mesh, i});
    for (size_t i = 0; i < systems_.size(); ++i) {
        const ParticleSystem* ps = systems_[i];
        // An empty system would otherwise produce a draw of zero quads.
        if (ps->particleCount() == 0 || !view.cam.Draws(ps->gameObject()->layer)) continue;
        // The system is sorted as a whole by the position of its transform, so its particles are
        // not interleaved with other blended things.
        float d = Vec3::Dot(ps->transform()->position() - view.eye, view.forward);
        late.push_back({RenderQueue::Transparent, d, Kind::Particles, i});
    }
    for (size_t i = 0; i < lists_.size(); ++i) {
        if (!lists_[i]->worldSpace) continue;
        float d = Vec3::Dot(lists_[i]->localToWorld.Translation() - view.eye, view.forward);
        late.push_back({RenderQueue::Transparent, d, Kind::List, i});
    }
    // The queue comes before distance, so a lower queue is drawn first even when it is nearer.
    // Things of equal queue and depth keep the order they were added in: meshes, particles, lists.
    std::stable_sort(late.begin(), late.end(), [](const Late& a, const Late& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        return a.depth > b.depth;
    });
    for (const Late& it : late) {
        if (it.kind == Kind::Mesh) AppendMesh(transparent[it.index], BlendMode::Alpha, view.rect);
        else if (it.kind == Kind::Particles) AppendParticles(view, *systems_[it.index]);
        else AppendWorldList(view, *lists_[it.index]);
    }
}

// A particle system's quads, facing the camera; joined to the last draw when it can be.
void Renderer::AppendParticles(const CameraView& view, const ParticleSystem& ps) {
    size_t first = quads_.size() / 4;
    for (const Particle& p : ps.particles()) {
        // PushQuad takes half-edges, so a particle of size 0.4 passes 0.2.
        float h = ps.SizeOf(p) * 0.5f;
        PushQuad(quads_, ps.WorldPosition(p), view.right * h, view.up * h, ps.ColorOf(p));
    }
    size_t n = quads_.size() / 4 - first;
    stats_.particles += int(n);
    BlendMode blend = ps.blend == ParticleBlend::Additive ? BlendMode::Additive : BlendMode::Alpha;
    // The plan cannot be empty here, as PlanClearAndLights has already added two commands for this
    // camera.
    RenderCommand* last = &commands_.back();
    if (last->kind == RenderCommand::Kind::Quads && last->texture == ps.texture && last->blend == blend &&
        last->softness == ps.softness && last->first + last->count == first) {
        last->count += n;
        return;
    }
    RenderCommand draw;
    draw.kind = RenderCommand::Kind::Quads;
    draw.rect = view.rect;
    draw.texture = ps.texture;
    draw.blend = blend;
    draw.softness = ps.softness;
    draw.first = first;
    draw.count = n;
    commands_.push_back(std::move(draw));
}

void Renderer::AppendWorldList(const CameraView& view, const DrawList2D& list) {
    RenderCommand draw;
    draw.kind = RenderCommand::Kind::List2D;
    draw.rect = view.rect;
    draw.list = &list;
    draw.matrix = view.viewProj * list.localToWorld;
    // World-space UI is hidden by nearer opaque meshes, unlike the overlays, which leave this off.
    draw.depthTest = true;
    commands_.push_back(std::move(draw));
    ++stats_.lists2D;
}

// Must run after the last camera: Execute leaves the 3D target at the first overlay and does not
// return to it. Lists with equal sortingOrder keep the order of submission.
void Renderer::PlanOverlays() {
    std::vector<const DrawList2D*> overlays;
    for (const DrawList2D* list : lists_)
        if (!list->worldSpace) overlays.push_back(list);
    std::stable_sort(overlays.begin(), overlays.end(),
                     [](auto* a, auto* b) { return a->sortingOrder < b->sortingOrder; });
    // One unit of an overlay list is one pixel of the window.
    Mat4 pixels = Mat4::Orthographic(0, float(frameWidth_), 0, float(frameHeight_), -1, 1);
    for (const DrawList2D* list : overlays) {
        RenderCommand draw;
        draw.kind = RenderCommand::Kind::List2D;
        draw.rect = {0, 0, float(frameWidth_), float(frameHeight_)};
        draw.list = list;
        draw.matrix = pixels;
        draw.overlay = true;
        commands_.push_back(std::move(draw));
        ++stats_.lists2D;
    }
}

void Renderer::Execute() {
    GlDevice& d = *device_;
    DriverAllocations driver;
    // The first frame compiles only the programs and states it draws; the rest are readied at
    // the start of the second, once the first is on the screen.
    if (framesDrawn_++ == 1) d.WarmUp();
    d.BeginFrame();
    // The 3D draws at the scene's scale; the overlays at the window's, once the scene is done.
    const float scale = SceneScale(frameWidth_);
    // At least one pixel each way, however small the scale. A 1080x2340 window at 0.5 gives
    // 540x1170.
    const int sceneW = std::max(1, int(std::lround(float(frameWidth_) * scale)));
    const int sceneH = std::max(1, int(std::lround(float(frameHeight_) * scale)));
    // The true ratios after rounding, which can differ from the scale: a 1079x2341 window gives
    // 540x1172, so sy is about 0.50064 where the scale is 0.50046.
    const float sx = frameWidth_ > 0 ? float(sceneW) / float(frameWidth_) : 1;
    const float sy = frameHeight_ > 0 ? float(sceneH) / float(frameHeight_) : 1;
    auto toScene = [&](const PixelRect& r) {
        // Edges are rounded, not sizes, so neighbouring views still meet. At half scale, views 0
        // to 541 and 541 to 1080 share the edge 271 and are 271 and 269 wide; rounded widths of
        // 271 and 270 would exceed the 540 available.
        float x0 = std::round(r.x * sx), y0 = std::round(r.y * sy);
        return PixelRect{x0, y0, std::round((r.x + r.width) * sx) - x0, std::round((r.y + r.height) * sy) - y0};
    };
    d.BeginTarget(frameWidth_, frameHeight_, antialiasing, sceneW, sceneH);
    // Both arrays go up whole before the loop, since the commands refer to them by index range.
    d.UploadInstances(instances_);
    d.UploadQuads(quads_);
    // Matches no planned rectangle, so the first command sets the viewport; later ones set it
    // again just when it changes.
    PixelRect viewport{-1, -1, -1, -1};
    bool inScene = true;
    for (const RenderCommand& c : commands_) {
        if (c.overlay && inScene) {
            d.EndScene();
            inScene = false;
        }
        // Camera rectangles are planned in window pixels and scaled here; overlay rectangles are
        // used as they are.
        const PixelRect rect = inScene ? toScene(c.rect) : c.rect;
        if (rect.x != viewport.x || rect.y != viewport.y || rect.width != viewport.width ||
            rect.height != viewport.height) {
            viewport = rect;
            d.SetViewport(viewport);
        }
        switch (c.kind) {
            case RenderCommand::Kind::Clear:
                // A null colour asks for the colour buffer to be left as it is.
                d.Clear(rect, c.clearColorBuffer ? &c.clearColor : nullptr, c.clearDepth);
                break;
            case RenderCommand::Kind::Sky:
                d.DrawSky(c.matrix, c.lighting.cameraPosition, c.skyTop, c.skyHorizon);
                break;
            case RenderCommand::Kind::Scene: d.SetScene(c.matrix, c.lighting); break;
            case RenderCommand::Kind::Meshes: d.DrawMeshes(c.mesh, c.texture, c.blend, c.first, c.count); break;
            case RenderCommand::Kind::Quads: d.DrawQuads(c.texture, c.blend, c.softness, c.first, c.count); break;
            case RenderCommand::Kind::List2D: d.Draw2D(*c.list, c.matrix, c.depthTest); break;
        }
    }
    d.EndFrame();
    // Catches the plan and the device drifting apart, for instance when a new command kind is
    // drawn but not counted in IsDraw.
    if (d.drawCalls() != stats_.drawCalls)
        Log::Warning("renderer issued {} draws for a plan of {}", d.drawCalls(), stats_.drawCalls);
}

// ------------------------------------------------------------------------------ read-back

bool Renderer::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const {
    if (!device_) return false;
    // Before the first planned frame no size has been recorded, so the current screen size is
    // used.
    width = frameWidth_ > 0 ? frameWidth_ : Screen::width;
    height = frameHeight_ > 0 ? frameHeight_ : Screen::height;
    return device_->ReadPixels(width, height, rgba);
}

// False when there is no device, when the read-back fails, or when the file cannot be written.
bool Renderer::Screenshot(const std::string& path) const {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!ReadPixels(rgba, w, h)) {
        Log::Warning("no screenshot '{}': nothing is drawn without graphics", path);
        return false;
    }
    return WritePng(path, w, h, rgba);
}

}  // namespace engine
