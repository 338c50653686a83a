// Renderer: the scene system that draws a frame in the render phase. For each camera (in depth
// order) it clears to the sky, draws the opaque meshes sorted and instanced by mesh and texture,
// the blob shadows, then everything transparent back to front (meshes, particles, world-space UI),
// and finally the screen overlays the UI submitted, in pixels. Without a graphics context it draws
// nothing, while the components keep working (headless runs).
//
// Set-up: open the platform (its GL context becomes current), set engine::Screen from it, then
// scene.AddSystem(std::make_unique<Renderer>(platform.hasGraphics())). A screenshot is taken
// after the scene's tick and before the buffers are swapped: Renderer::Of(scene)->Screenshot(path).
#pragma once

#include <optional>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Camera.hpp"
#include "engine/render/Draw2D.hpp"
#include "engine/render/GlDevice.hpp"
#include "engine/scene/Scene.hpp"

namespace engine {

class MeshRenderer;
class ParticleSystem;
class BlobShadow;

struct FrameStats {
    int drawCalls = 0;
    int cameras = 0;
    int meshesDrawn = 0;   // mesh renderers inside a camera's view
    int meshesCulled = 0;  // outside every view
    int particles = 0;
    int blobShadows = 0;
    int lists2D = 0;
};

// One step of a planned frame; the device runs them in order.
struct RenderCommand {
    enum class Kind { Clear, Sky, Scene, Meshes, Quads, List2D };
    Kind kind = Kind::Clear;
    PixelRect rect;            // viewport: the camera's, or the whole screen for overlays
    Color clearColor;
    Color skyTop, skyHorizon;
    bool clearColorBuffer = false, clearDepth = false;
    Mat4 matrix;               // view-projection; its inverse for the sky; the list's for UI
    SceneLighting lighting;
    std::shared_ptr<const Mesh> mesh;
    std::shared_ptr<Texture> texture;
    BlendMode blend = BlendMode::Opaque;
    float softness = 0.5f;
    size_t first = 0, count = 0;  // instances or quads
    const DrawList2D* list = nullptr;
    bool depthTest = false;
    bool overlay = false;      // drawn over the finished 3D, at the window's resolution
};

class Renderer : public SceneSystem {
public:
    // With `graphics`, draws through the GL context current now (rendering stays off, with a
    // warning, if none can be used).
    explicit Renderer(bool graphics = false);
    ~Renderer() override;
    static Renderer* Of(const Scene& scene) { return scene.GetSystem<Renderer>(); }

    bool hasGraphics() const { return device_ != nullptr; }
    // The backend, or null headless.
    const GlDevice* device() const { return device_.get(); }
    // Plans frames even without graphics, so tests and tools can read the statistics headless.
    bool planWithoutGraphics = false;
    // Samples per pixel for antialiased edges (0 or 1: off). Clamped to what the GPU offers.
    int antialiasing = 4;
    // The sample count a game should start with: `chosen` when given, else 4 on a GPU and off
    // on a software rasteriser (where 4x costs some 2.5 times a frame and 20 MB at 540x1170).
    int DefaultAntialiasing(std::optional<int> chosen) const;
    // The 3D's resolution over the screen's (0 < scale <= 1); 0: chosen for the screen, so a dense
    // one draws its 3D at most kSceneWidth pixels wide (the reference phone's), stretched over the
    // window, while the overlays (the UI and its text) keep the window's full resolution. A
    // software rasteriser's frame costs by the pixel: at 1080x2340 the 3D shades a quarter of them.
    float renderScale = 0;
    static constexpr int kSceneWidth = 540;
    // The scale a frame of this width draws its 3D at.
    float SceneScale(int width) const;

    // A UI draw list for the coming frame, read where it is (it must stay as it is until the frame
    // is drawn; the UI system's lists do); world-space lists draw with the 3D scene, overlays after
    // it in sortingOrder. Lists are dropped after each frame.
    void Submit2D(const DrawList2D& list);

    // Plans and draws a frame of `scene` now (the render phase calls this).
    void RenderFrame(const Scene& scene);
    const FrameStats& lastFrameStats() const { return stats_; }
    const std::vector<RenderCommand>& lastFramePlan() const { return commands_; }
    const std::vector<MeshInstance>& lastFrameInstances() const { return instances_; }

    // The framebuffer as drawn by the last frame (valid until the buffers are swapped).
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const;
    // Writes the framebuffer to a PNG file.
    bool Screenshot(const std::string& path) const;

    void Run(Scene& scene, Phase phase) override;
    void OnComponentLive(Component& c, bool live) override;
    void OnComponentRemoved(Component& c) override;
    // Last in the render phase, after the UI has submitted its lists.
    int Order() const override { return 1000; }

private:
    void Track(Component& c);
    void Untrack(Component& c);
    void ScanScene(const Scene& scene);
    struct CameraView;
    struct MeshItem;
    void PlanCamera(const Scene& scene, const Camera& cam);
    void PlanClearAndLights(const Scene& scene, const CameraView& view);
    void GatherMeshes(const CameraView& view, std::vector<MeshItem>& opaque, std::vector<MeshItem>& transparent);
    void PlanOpaquePass(const CameraView& view, std::vector<MeshItem>& opaque);
    void PlanBlendedPass(const CameraView& view, const std::vector<MeshItem>& transparent);
    void AppendMesh(const MeshItem& item, BlendMode blend, const PixelRect& rect);
    void AppendParticles(const CameraView& view, const ParticleSystem& ps);
    void AppendWorldList(const CameraView& view, const DrawList2D& list);
    void PlanOverlays();
    void Execute();

    std::unique_ptr<GlDevice> device_;
    bool scanned_ = false;
    std::vector<MeshRenderer*> renderers_;
    std::vector<ParticleSystem*> systems_;
    std::vector<BlobShadow*> shadows_;

    std::vector<const DrawList2D*> lists_;  // this frame's

    // This frame's plan and the data its commands point into.
    std::vector<RenderCommand> commands_;
    std::vector<MeshInstance> instances_;
    std::vector<QuadVertex> quads_;
    FrameStats stats_;
    int frameWidth_ = 0, frameHeight_ = 0;
    int64_t framesDrawn_ = 0;
};

}  // namespace engine
