// GlDevice: the renderer's OpenGL ES 3.0 backend. It owns the programs, uploads meshes and
// textures on first use (again when they change, freed once they are gone) and issues the draws
// the Renderer plans. It needs a current GL context; the Renderer runs without one (headless).
#pragma once

#include "engine/log/DriverAllocations.hpp"  // scoped around driver calls only

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Camera.hpp"
#include "engine/render/Draw2D.hpp"
#include "engine/render/Mesh.hpp"

namespace engine {

// One drawn copy of a mesh: world matrix rows (3 x 4), colour, emission (alpha 1 = unlit).
struct MeshInstance {
    float row0[4], row1[4], row2[4];
    Color color;
    Color emission;
    void SetMatrix(const Mat4& m);
};

// A corner of a camera-facing quad (particles, blob shadows): the UI's vertex, drawn by its program.
using QuadVertex = Vertex2D;


enum class BlendMode { Opaque, Alpha, Additive };

struct SceneLighting {
    Vec3 cameraPosition;
    Vec3 lightDirection;  // the way the light travels
    Color lightColor;
    Color ambientSky, ambientGround;
    Color fogColor;
    float fogStart = 0, fogEnd = 1, fogOpacity = 0;
    bool fog = false;
};

class GlDevice {
public:
    // Null when no GL context is current or a program does not build (the reason is logged).
    static std::unique_ptr<GlDevice> Create();
    // Draws one pixel in every program and state a frame can use, so the driver finishes them
    // all now (a software rasteriser compiles a program for each state at its first draw). The
    // renderer does it once, after its first frame: that frame compiles only what it draws.
    void WarmUp();
    bool warmedUp() const { return warmedUp_; }
    ~GlDevice();
    GlDevice(const GlDevice&) = delete;
    GlDevice& operator=(const GlDevice&) = delete;

    // Starts a frame: counters to zero, buffers of meshes and textures that are gone freed.
    void BeginFrame();
    int drawCalls() const { return drawCalls_; }
    // What the driver holds for the game's meshes and pictures (the frame buffers aside).
    struct Held {
        size_t textures = 0, meshes = 0;
        size_t textureBytes = 0, meshBytes = 0;
    };
    Held held() const;
    // The driver rasterises on the CPU (llvmpipe, softpipe, SwiftShader): every sample costs.
    bool softwareRasteriser() const { return software_; }

    // Draws the coming commands into a multisampled buffer of the frame's size (samples > 1),
    // resolved into the window by EndFrame; samples <= 1 draws into the window directly.
    // A smaller scene size (sceneWidth x sceneHeight) draws the 3D into a buffer of that size
    // instead (multisampled when asked), stretched over the window by EndScene, so what follows
    // it (the UI) draws at the window's full resolution.
    void BeginTarget(int width, int height, int samples, int sceneWidth = 0, int sceneHeight = 0);
    // Ends the scene's part of the frame: a scaled scene is stretched into the window here.
    void EndScene();
    void EndFrame();

    void SetViewport(const PixelRect& r);
    // Clears the rectangle: colour when given, depth when asked.
    void Clear(const PixelRect& r, const Color* color, bool depth);
    void DrawSky(const Mat4& inverseViewProjection, const Vec3& cameraPosition, const Color& top, const Color& horizon);

    // Camera and lights for the draws that follow.
    void SetScene(const Mat4& viewProjection, const SceneLighting& lighting);
    void UploadInstances(const std::vector<MeshInstance>& instances);
    // Draws instances [first, first + count) of the uploaded ones.
    void DrawMeshes(const std::shared_ptr<const Mesh>& mesh, const std::shared_ptr<Texture>& texture, BlendMode blend,
                    size_t first, size_t count);

    void UploadQuads(const std::vector<QuadVertex>& vertices);
    // Quads [first, first + count) of the uploaded ones; no texture draws the round sprite.
    void DrawQuads(const std::shared_ptr<Texture>& texture, BlendMode blend, float softness, size_t first,
                   size_t count);

    // A UI list: world-space ones use `mvp` with depth testing, overlays a pixel projection.
    void Draw2D(const DrawList2D& list, const Mat4& mvp, bool depthTest);

    // RGBA8 of the framebuffer's rectangle, bottom row first.
    bool ReadPixels(int width, int height, std::vector<uint8_t>& rgba) const;

private:
    GlDevice() = default;
    bool software_ = false;
    bool warmedUp_ = false;
    std::string driver_;  // vendor, renderer and version: what a stored program binary is valid for
    struct Program {
        uint32_t id = 0;
        int uViewProj = -1, uTexture = -1, uCameraPos = -1, uLightDir = -1, uLightColor = -1, uAmbientSky = -1,
            uAmbientGround = -1, uFogColor = -1, uFog = -1, uMvp = -1, uAlphaTexture = -1;
    };
    struct GpuMesh {
        std::weak_ptr<const Mesh> owner;
        uint64_t version = 0;
        uint32_t vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
        size_t bytes = 0;
    };
    struct GpuTexture {
        std::weak_ptr<Texture> owner;
        uint64_t version = 0;
        uint32_t id = 0;
        size_t bytes = 0;
        int64_t lastDrawn = 0;  // frame
    };
    bool Init();
    // A program from the binary cache, or compiled (and then cached).
    bool Build(Program& p, const char* vs, const char* fs, const char* name);
    static bool Link(uint32_t program, const char* vs, const char* fs, const char* name);
    void Use(const Program& p);
    const Program* LitFor(const std::shared_ptr<Texture>& texture);
    void SetSceneOn(const Program& p);
    void SetBlend(BlendMode mode);
    // A list of triangles with the UI's program: Draw2D's, and the sky's without blending.
    void DrawTriangles(const DrawList2D& list, const Mat4& mvp, bool depthTest, BlendMode blend);
    void SetDepth(bool test, bool write);
    void SetCull(bool cull);
    GpuMesh* MeshFor(const std::shared_ptr<const Mesh>& mesh);
    uint32_t TextureFor(const std::shared_ptr<Texture>& texture);
    void EnsureQuadIndices(size_t quads);
    void Sweep();
    void ReportHeld();
    size_t reportedBytes_ = 0;  // what the last report of the held memory said

    Program lit_, litTextured_, ui_;
    SceneLighting sceneLighting_;  // the camera's light and fog, for a lit program built mid-frame
    DrawList2D sky_;  // this frame's sky, drawn by the UI's program
    uint32_t currentProgram_ = 0;
    uint32_t whiteTexture_ = 0;
    // The round sprite's pictures by softness step, made on first use.
    std::unordered_map<int, uint32_t> discTextures_;
    uint32_t DiscTexture(float softness);
    Mat4 sceneViewProj_;  // the camera's, for the quads
    uint32_t instanceBuffer_ = 0;
    uint32_t quadVao_ = 0, quadVbo_ = 0, quadIbo_ = 0;
    size_t quadIndexCapacity_ = 0;  // quads the index buffer covers
    uint32_t uiVao_ = 0, uiVbo_ = 0, uiIbo_ = 0;
    // An offscreen colour and depth buffer pair and its shape.
    struct Target {
        uint32_t fbo = 0, color = 0, depth = 0;
        int width = 0, height = 0, samples = 0;
    };
    bool MakeTarget(Target& t, int width, int height, int samples, uint32_t colorFormat);
    static void FreeTarget(Target& t);
    Target target_;  // multisampled: the frame's, or a scaled scene's
    Target scene_;   // the scaled scene, one sample a pixel: what is stretched into the window
    bool targetBound_ = false, sceneBound_ = false;
    int windowW_ = 0, windowH_ = 0;
    int maxSamples_ = 0;
    std::unordered_map<const Mesh*, GpuMesh> meshes_;
    std::unordered_map<const Texture*, GpuTexture> textures_;
    int drawCalls_ = 0;
    int64_t frames_ = 0;
    bool errorReported_ = false;
};

}  // namespace engine
