#include "engine/render/GlDevice.hpp"

#include <string>

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstddef>

#include "engine/log/Log.hpp"
#include "engine/render/ProgramCache.hpp"
#include "engine/render/Shaders.hpp"
#include "engine/render/SkyGradient.hpp"
#include "engine/render/SoftDisc.hpp"

#include "engine/log/DriverAllocations.hpp"

namespace engine {

namespace {

// Vertex layout of uploaded meshes: position, normal, uv.
struct MeshVertex {
    float position[3];
    float normal[3];
    float uv[2];
};

constexpr GLuint kInstanceFirstAttribute = 3;
constexpr size_t kSweepEveryFrames = 120;
// A picture not drawn for this long (20 s at 60 frames a second) leaves the driver: drawn again,
// it is uploaded again from its pixels (a picture its source remakes is decoded again). A session
// then holds the pictures of the screens it shows, not of every screen it has shown.
constexpr int64_t kIdleTextureFrames = 1200;

// Without a current context (EGL or GLX) the GL library answers every query with nothing.
bool HasContext() { return glGetString(GL_VERSION) != nullptr; }

// With a buffer bound, GL reads its pointer arguments as byte offsets into that buffer, hence the
// cast.
const void* Offset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// Returns 0 once the error is logged and the shader deleted; otherwise the caller owns the shader
// and must delete it.
GLuint Compile(GLenum type, const char* source, const char* name) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::Error("shader '{}' ({}) does not compile: {}", name, type == GL_VERTEX_SHADER ? "vertex" : "fragment", log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace


// The source matrix is indexed column first, so each row gathers one element from all four columns
// and a translation lands in the fourth element of each row. The matrix's last row is dropped,
// which loses nothing for an affine transform, where it is 0, 0, 0, 1.
void MeshInstance::SetMatrix(const Mat4& m) {
    for (int c = 0; c < 4; ++c) {
        row0[c] = m.m[c][0];
        row1[c] = m.m[c][1];
        row2[c] = m.m[c][2];
    }
}

std::unique_ptr<GlDevice> GlDevice::Create() {
    if (!HasContext()) {
        Log::Warning("no current OpenGL ES context: rendering is off");
        return nullptr;
    }
    DriverAllocations quiet;
    std::unique_ptr<GlDevice> device(new GlDevice());
    if (!device->Init()) return nullptr;
    return device;
}

void GlDevice::WarmUp() {
    // Drivers finish a program for the blend and depth state of its first draw (a software
    // rasteriser compiles it then): one pixel drawn in every state a frame uses moves that work
    // from later frames (a first explosion, a first additive burst) to here. The frame drawn next
    // clears the pixel.
    warmedUp_ = true;
    // Into the buffers the frames draw into: the driver finishes a program for each format.
    const uint32_t sceneFbo = target_.fbo ? target_.fbo : scene_.fbo;
    const uint32_t overlayFbo = scene_.fbo ? 0 : target_.fbo;
    // The pixel is cleared with the whole buffer: a scissored clear of part of one is drawn by the
    // driver with a program of its own, which no frame needs (every camera clears all its buffer).
    auto clearAll = [] {
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthMask(GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClearDepthf(1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    };
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    SetViewport({0, 0, 1, 1});
    SetScene(Mat4::Identity(), SceneLighting{});
    MeshInstance instance{};
    instance.SetMatrix(Mat4::Identity());
    instance.color = Color{1, 1, 1, 1};
    UploadInstances({instance});
    for (BlendMode blend : {BlendMode::Opaque, BlendMode::Alpha, BlendMode::Additive})
        DrawMeshes(Mesh::Quad(), nullptr, blend, 0, 1);
    DrawSky(Mat4::Identity(), Vec3{}, Color{}, Color{});
    std::vector<QuadVertex> quad(4, QuadVertex{Vec3{}, Vec2{}, Color{1, 1, 1, 1}});
    quad[1].position = {1, 0, 0};
    quad[2].position = {1, 1, 0};
    quad[3].position = {0, 1, 0};
    UploadQuads(quad);
    for (BlendMode blend : {BlendMode::Alpha, BlendMode::Additive}) DrawQuads(nullptr, blend, 0.5f, 0, 1);
    DrawList2D list;
    list.vertices = quad;
    list.indices = {0, 1, 2, 0, 2, 3};
    list.batches.push_back({nullptr, false, 0, 6});
    Draw2D(list, Mat4::Identity(), true);  // a world-space canvas
    clearAll();
    glBindFramebuffer(GL_FRAMEBUFFER, overlayFbo);
    Draw2D(list, Mat4::Identity(), false);  // an overlay
    clearAll();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glFinish();
    drawCalls_ = 0;
    currentProgram_ = 0;
}

// The program belongs to the caller and is not deleted on failure. Its id is already stored by
// then, so the destructor frees it.
bool GlDevice::Link(uint32_t program, const char* vs, const char* fs, const char* name) {
    // Both stages are compiled before either result is tested, so one run logs the errors of both.
    GLuint v = Compile(GL_VERTEX_SHADER, vs, name), f = Compile(GL_FRAGMENT_SHADER, fs, name);
    if (!v || !f) {
        if (v) glDeleteShader(v);
        if (f) glDeleteShader(f);
        return false;
    }
    glAttachShader(program, v);
    glAttachShader(program, f);
    glLinkProgram(program);
    // A deleted shader lives on while it is attached, so detaching first lets the driver free it.
    // The linked program no longer needs it.
    glDetachShader(program, v);
    glDetachShader(program, f);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        Log::Error("program '{}' does not link: {}", name, log);
        return false;
    }
    return true;
}

bool GlDevice::Build(Program& p, const char* vs, const char* fs, const char* name) {
    p.id = glCreateProgram();
    const uint64_t key = ProgramCache::Key(vs, fs, driver_);
    if (!ProgramCache::Load(p.id, name, key)) {
        if (!Link(p.id, vs, fs, name)) return false;
        ProgramCache::Store(p.id, name, key);
    }
    auto at = [&](const char* u) { return glGetUniformLocation(p.id, u); };
    p.uViewProj = at("uViewProj");
    p.uTexture = at("uTexture");
    p.uCameraPos = at("uCameraPos");
    p.uLightDir = at("uLightDir");
    p.uLightColor = at("uLightColor");
    p.uAmbientSky = at("uAmbientSky");
    p.uAmbientGround = at("uAmbientGround");
    p.uFogColor = at("uFogColor");
    p.uFog = at("uFog");
    p.uMvp = at("uMvp");
    p.uAlphaTexture = at("uAlphaTexture");
    glUseProgram(p.id);
    if (p.uTexture >= 0) glUniform1i(p.uTexture, 0);
    return true;
}

bool GlDevice::Init() {
    auto text = [](GLenum what) {
        const auto* s = reinterpret_cast<const char*>(glGetString(what));
        return std::string(s ? s : "");
    };
    const std::string renderer = text(GL_RENDERER);
    driver_ = text(GL_VENDOR) + "\n" + renderer + "\n" + text(GL_VERSION);
    if (!Build(lit_, shaders::kLitVertex, shaders::kLitFragment, "lit") ||
        !Build(ui_, shaders::k2DVertex, shaders::k2DFragment, "ui"))
        return false;
    ProgramCache::DropOthers({"lit", "lit-textured", "ui"});  // what older builds stored
    // Every program is linked: the GLSL front end (Mesa keeps its built-in function library,
    // megabytes, for as long as the context lives) is not needed again. Drivers that keep
    // nothing take it as a hint; a later compile would only load it again.
    glReleaseShaderCompiler();

    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // Unfiltered: most lit pixels sample it, and a software rasteriser's filtered fetch costs
    // four of these.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenBuffers(1, &instanceBuffer_);

    glGenVertexArrays(1, &quadVao_);
    glGenBuffers(1, &quadVbo_);
    glGenBuffers(1, &quadIbo_);
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), Offset(offsetof(QuadVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), Offset(offsetof(QuadVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), Offset(offsetof(QuadVertex, color)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);

    glGenVertexArrays(1, &uiVao_);
    glGenBuffers(1, &uiVbo_);
    glGenBuffers(1, &uiIbo_);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), Offset(offsetof(Vertex2D, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), Offset(offsetof(Vertex2D, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), Offset(offsetof(Vertex2D, color)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
    glBindVertexArray(0);

    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);

    // Left-handed world seen through a left-handed clip space: outward faces wind clockwise.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glDepthFunc(GL_LEQUAL);
    GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        Log::Error("OpenGL error {:#x} while setting up the renderer", err);
        return false;
    }
    for (const char* cpu : {"llvmpipe", "softpipe", "SwiftShader", "Software"})
        software_ = software_ || renderer.find(cpu) != std::string::npos;
    Log::Info("renderer on {} ({})", renderer, text(GL_VERSION));
    return true;
}

GlDevice::~GlDevice() {
    // The context may already be gone (the window closed first): nothing left to free then.
    if (!HasContext()) return;
    for (auto& [ptr, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [ptr, t] : textures_) glDeleteTextures(1, &t.id);
    FreeTarget(target_);
    FreeTarget(scene_);
    GLuint buffers[] = {instanceBuffer_, quadVbo_, quadIbo_, uiVbo_, uiIbo_};
    glDeleteBuffers(5, buffers);
    GLuint vaos[] = {quadVao_, uiVao_};
    glDeleteVertexArrays(2, vaos);
    glDeleteTextures(1, &whiteTexture_);
    for (auto& [step, id] : discTextures_) glDeleteTextures(1, &id);
    for (Program* p : {&lit_, &litTextured_, &ui_})
        if (p->id) glDeleteProgram(p->id);
}

// ------------------------------------------------------------------------------ state

void GlDevice::Use(const Program& p) {
    // Skips the call when the program is already bound. Code that calls glUseProgram directly
    // leaves currentProgram_ stale, so it has to be reset to 0 afterwards, as BeginFrame does.
    if (currentProgram_ != p.id) glUseProgram(p.id);
    currentProgram_ = p.id;
}

void GlDevice::SetBlend(BlendMode mode) {
    if (mode == BlendMode::Opaque) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    // Alpha has its own factors to keep an opaque target opaque. Drawing alpha 0.5 over 1 gives
    // 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.5 * 0.5 + 0.5 = 0.75. Additive
    // leaves the target's alpha as it was.
    if (mode == BlendMode::Alpha)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
}

// GL writes no depth while the test is disabled, so write has an effect only together with test.
void GlDevice::SetDepth(bool test, bool write) {
    if (test)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    glDepthMask(write ? GL_TRUE : GL_FALSE);
}

void GlDevice::SetCull(bool cull) {
    if (cull)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
}

void GlDevice::BeginFrame() {
    drawCalls_ = 0;
    currentProgram_ = 0;
    if (++frames_ % kSweepEveryFrames == 0) {
        Sweep();
        ReportHeld();
    }
}

GlDevice::Held GlDevice::held() const {
    Held h;
    h.meshes = meshes_.size();
    h.textures = textures_.size();
    for (auto& [ptr, m] : meshes_) h.meshBytes += m.bytes;
    for (auto& [ptr, t] : textures_) h.textureBytes += t.bytes;
    return h;
}

// A line in the log each time what the driver holds for the game moved by a megabyte since the
// last one: a session's memory can be followed from its trace.
void GlDevice::ReportHeld() {
    Held h = held();
    size_t total = h.textureBytes + h.meshBytes;
    if (total < reportedBytes_ + (1u << 20) && total + (1u << 20) > reportedBytes_) return;
    reportedBytes_ = total;
    Log::Info("renderer holds {} pictures ({:.1f} MB) and {} meshes ({:.1f} MB) in the driver", h.textures,
              double(h.textureBytes) / (1 << 20), h.meshes, double(h.meshBytes) / (1 << 20));
}

void GlDevice::Sweep() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.owner.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.owner.expired() || frames_ - it->second.lastDrawn > kIdleTextureFrames) {
            if (auto texture = it->second.owner.lock()) texture->gpuId = texture->gpuVersion = 0;
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void GlDevice::FreeTarget(Target& t) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    GLuint rbs[] = {t.color, t.depth};
    if (t.color) glDeleteRenderbuffers(2, rbs);
    t = Target{};
}

namespace {
// A multisampled target resolves only onto a screen of its own format, and a page's canvas
// without alpha is RGB.
GLenum ScreenColorFormat() {
    // The query concerns the window's framebuffer, so that is bound here and stays bound.
    // BeginTarget binds its own only after this call.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // If the query fails, the variable keeps this 8 and the format with alpha is chosen.
    GLint alphaBits = 8;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alphaBits);
    return alphaBits > 0 ? GL_RGBA8 : GL_RGB8;
}
}  // namespace

// Keeps `t` at this shape (made again when it changed) and binds it; false if the driver has none.
bool GlDevice::MakeTarget(Target& t, int width, int height, int samples, uint32_t colorFormat) {
    if (t.fbo && (t.width != width || t.height != height || t.samples != samples)) FreeTarget(t);
    if (!t.fbo) {
        glGenFramebuffers(1, &t.fbo);
        glGenRenderbuffers(1, &t.color);
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.color);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, colorFormat, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            FreeTarget(t);
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            return false;
        }
        t.width = width;
        t.height = height;
        t.samples = samples;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    return true;
}

void GlDevice::BeginTarget(int width, int height, int samples, int sceneWidth, int sceneHeight) {
    samples = std::min(samples, maxSamples_);
    windowW_ = width;
    windowH_ = height;
    targetBound_ = sceneBound_ = false;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (width <= 0 || height <= 0) return;
    const bool scaled = sceneWidth > 0 && sceneHeight > 0 && (sceneWidth < width || sceneHeight < height);
    if (scaled) {
        if (!MakeTarget(scene_, sceneWidth, sceneHeight, 0, GL_RGBA8)) {
            Log::Warning("no {}x{} scene buffer: drawing the 3D at full size", sceneWidth, sceneHeight);
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            return;
        }
        sceneBound_ = true;
        width = sceneWidth;
        height = sceneHeight;
    } else if (scene_.fbo) {
        FreeTarget(scene_);
    }
    if (samples <= 1) {
        if (target_.fbo) FreeTarget(target_);
        return;
    }
    // A scaled scene's samples resolve into the scene buffer, of its format; the frame's into the window.
    if (!MakeTarget(target_, width, height, samples, scaled ? GL_RGBA8 : ScreenColorFormat())) {
        Log::Warning("no {}x multisampled target: drawing without antialiasing", samples);
        maxSamples_ = 0;
        glBindFramebuffer(GL_FRAMEBUFFER, scaled ? scene_.fbo : 0);
        return;
    }
    targetBound_ = true;
}

void GlDevice::EndScene() {
    if (!sceneBound_) return;
    glDisable(GL_SCISSOR_TEST);
    if (targetBound_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, target_.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, scene_.fbo);
        glBlitFramebuffer(0, 0, target_.width, target_.height, 0, 0, scene_.width, scene_.height, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        const GLenum attachments[] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_STENCIL_ATTACHMENT};
        glInvalidateFramebuffer(GL_READ_FRAMEBUFFER, 2, attachments);
        targetBound_ = false;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Exactly twice the scene's size (1080x2340 over the reference 540x1170) each scene pixel
    // becomes a 2x2 block, as the reference phone's frame would look there; the software
    // rasteriser's nearest blit also costs a third less than a filtered one. Other ratios filter.
    const bool doubled = windowW_ == 2 * scene_.width && windowH_ == 2 * scene_.height;
    glBlitFramebuffer(0, 0, scene_.width, scene_.height, 0, 0, windowW_, windowH_, GL_COLOR_BUFFER_BIT,
                      doubled ? GL_NEAREST : GL_LINEAR);
    const GLenum depth[] = {GL_DEPTH_STENCIL_ATTACHMENT};
    glInvalidateFramebuffer(GL_READ_FRAMEBUFFER, 1, depth);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    sceneBound_ = false;
}

void GlDevice::EndFrame() {
#ifndef NDEBUG
    if (GLenum err = glGetError(); err != GL_NO_ERROR && !errorReported_) {
        errorReported_ = true;
        Log::Error("OpenGL error {:#x} while drawing a frame", err);
    }
#endif
    EndScene();
    if (!targetBound_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target_.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, target_.width, target_.height, 0, 0, target_.width, target_.height, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    // Tiled GPUs need not write the samples back to memory.
    const GLenum attachments[] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_STENCIL_ATTACHMENT};
    glInvalidateFramebuffer(GL_READ_FRAMEBUFFER, 2, attachments);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    targetBound_ = false;
}

void GlDevice::SetViewport(const PixelRect& r) {
    glViewport(GLint(r.x), GLint(r.y), GLsizei(r.width), GLsizei(r.height));
}

// A clear ignores the viewport, so the scissor rectangle is what keeps it inside r, for instance
// when several cameras share the window. With neither colour nor depth asked for, nothing is
// touched.
void GlDevice::Clear(const PixelRect& r, const Color* color, bool depth) {
    if (!color && !depth) return;
    glEnable(GL_SCISSOR_TEST);
    glScissor(GLint(r.x), GLint(r.y), GLsizei(r.width), GLsizei(r.height));
    GLbitfield bits = 0;
    if (color) {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(color->r, color->g, color->b, color->a);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (depth) {
        // Clears obey the write masks, and an earlier transparent draw may have turned depth
        // writes off. The mask can stay on, because each draw sets it again through SetDepth.
        glDepthMask(GL_TRUE);
        glClearDepthf(1.0f);
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    glClear(bits);
    glDisable(GL_SCISSOR_TEST);
}

// ------------------------------------------------------------------------------ resources

GlDevice::GpuMesh* GlDevice::MeshFor(const std::shared_ptr<const Mesh>& mesh) {
    if (!mesh || mesh->indices.empty()) return nullptr;
    GpuMesh& g = meshes_[mesh.get()];
    // A mesh freed and another made at the same address: the old entry's owner has expired.
    if (g.vao && !g.owner.expired() && g.version == mesh->version()) return &g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    g.owner = mesh;
    g.version = mesh->version();
    std::vector<MeshVertex> verts(mesh->vertexCount());
    for (size_t i = 0; i < verts.size(); ++i) {
        const Vec3& p = mesh->positions[i];
        Vec3 n = i < mesh->normals.size() ? mesh->normals[i] : Vec3::Up();
        Vec2 uv = i < mesh->uvs.size() ? mesh->uvs[i] : Vec2{};
        verts[i] = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {uv.x, uv.y}};
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(verts.size() * sizeof(MeshVertex)), verts.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(offsetof(MeshVertex, uv)));
    for (GLuint a = 0; a < 5; ++a) {
        glEnableVertexAttribArray(kInstanceFirstAttribute + a);
        glVertexAttribDivisor(kInstanceFirstAttribute + a, 1);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh->indices.size() * sizeof(uint32_t)), mesh->indices.data(),
                 GL_STATIC_DRAW);
    g.indexCount = int(mesh->indices.size());
    g.bytes = verts.size() * sizeof(MeshVertex) + mesh->indices.size() * sizeof(uint32_t);
    return &g;
}

uint32_t GlDevice::TextureFor(const std::shared_ptr<Texture>& texture) {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return whiteTexture_;
    GpuTexture& g = textures_[texture.get()];
    g.lastDrawn = frames_;
    if (g.id && !g.owner.expired() && g.version == texture->version()) return g.id;
    bool fresh = !g.id || g.owner.expired();
    if (!g.id) glGenTextures(1, &g.id);
    g.owner = texture;
    g.version = texture->version();
    glBindTexture(GL_TEXTURE_2D, g.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // An Alpha8 picture samples as (0, 0, 0, a): drawn only where the alpha alone is read.
    const bool alpha = texture->format() == TextureFormat::Alpha8;
    glTexImage2D(GL_TEXTURE_2D, 0, alpha ? GL_ALPHA : GL_RGBA8, texture->width(), texture->height(), 0,
                 alpha ? GL_ALPHA : GL_RGBA, GL_UNSIGNED_BYTE, texture->pixels().data());
    GLint filter = texture->filterLinear ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    if (fresh) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    g.bytes = size_t(texture->width()) * size_t(texture->height()) * size_t(texture->channels());
    texture->gpuId = g.id;
    texture->gpuVersion = g.version;
    texture->ReleasePixels();  // the driver holds a copy now
    return g.id;
}

// The index pattern is the same for any quads, so the buffer is rewritten only to grow. Capacity
// at least doubles: going from 0 to 3000 quads passes 1024 and 2048 and settles at 4096.
void GlDevice::EnsureQuadIndices(size_t quads) {
    if (quads <= quadIndexCapacity_) return;
    size_t capacity = std::max<size_t>(1024, quadIndexCapacity_ * 2);
    while (capacity < quads) capacity *= 2;
    std::vector<uint32_t> idx(capacity * 6);
    for (size_t q = 0; q < capacity; ++q) {
        // Quad 1 starts at vertex 4 and gets the indices 4, 5, 6, 4, 6, 7.
        uint32_t b = uint32_t(q * 4);
        uint32_t* o = &idx[q * 6];
        o[0] = b;
        o[1] = b + 1;
        o[2] = b + 2;
        o[3] = b;
        o[4] = b + 2;
        o[5] = b + 3;
    }
    // Without this, the index buffer would be attached to whichever vertex array happened to be
    // bound, such as a mesh's.
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * sizeof(uint32_t)), idx.data(), GL_STATIC_DRAW);
    quadIndexCapacity_ = capacity;
}

// ------------------------------------------------------------------------------ draws

void GlDevice::DrawSky(const Mat4& inverseViewProjection, const Vec3& cam, const Color& top, const Color& horizon) {
    // On the far plane, with the depth test: only where nothing was drawn.
    SkyGradient::Build(sky_, inverseViewProjection, cam, top, horizon);
    DrawTriangles(sky_, Mat4::Identity(), true, BlendMode::Opaque);
}

void GlDevice::SetScene(const Mat4& viewProjection, const SceneLighting& l) {
    sceneViewProj_ = viewProjection;
    sceneLighting_ = l;
    for (Program* p : {&lit_, &litTextured_})
        if (p->id) SetSceneOn(*p);
}

void GlDevice::SetSceneOn(const Program& p) {
    const SceneLighting& l = sceneLighting_;
    Use(p);
    glUniformMatrix4fv(p.uViewProj, 1, GL_FALSE, sceneViewProj_.Data());
    glUniform3f(p.uCameraPos, l.cameraPosition.x, l.cameraPosition.y, l.cameraPosition.z);
    glUniform3f(p.uLightDir, l.lightDirection.x, l.lightDirection.y, l.lightDirection.z);
    glUniform3f(p.uLightColor, l.lightColor.r, l.lightColor.g, l.lightColor.b);
    glUniform3f(p.uAmbientSky, l.ambientSky.r, l.ambientSky.g, l.ambientSky.b);
    glUniform3f(p.uAmbientGround, l.ambientGround.r, l.ambientGround.g, l.ambientGround.b);
    glUniform3f(p.uFogColor, l.fogColor.r, l.fogColor.g, l.fogColor.b);
    glUniform4f(p.uFog, l.fogStart, std::max(l.fogEnd, l.fogStart + 1e-3f), l.fogOpacity, l.fog ? 1.0f : 0.0f);
}

// The lit program for meshes with this texture: the textured one is built at its first draw
// (no mesh of the game's is textured, so a start never compiles it).
const GlDevice::Program* GlDevice::LitFor(const std::shared_ptr<Texture>& texture) {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return &lit_;
    if (!litTextured_.id) {
        currentProgram_ = 0;  // building binds the new program
        if (!Build(litTextured_, shaders::kLitTexturedVertex, shaders::kLitTexturedFragment, "lit-textured")) {
            if (litTextured_.id) glDeleteProgram(litTextured_.id);
            litTextured_ = Program{};
            return &lit_;  // the reason is in the log; the mesh draws in its colour
        }
        SetSceneOn(litTextured_);
    }
    return &litTextured_;
}

// Replaces the previous instances, so draws that refer to them must be issued before the next
// upload.
void GlDevice::UploadInstances(const std::vector<MeshInstance>& instances) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    GLsizeiptr bytes = GLsizeiptr(instances.size() * sizeof(MeshInstance));
    // Orphan last frame's storage so the driver need not wait for draws still reading it.
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances.data());
}

void GlDevice::DrawMeshes(const std::shared_ptr<const Mesh>& mesh, const std::shared_ptr<Texture>& texture,
                          BlendMode blend, size_t first, size_t count) {
    if (!count) return;
    GpuMesh* g = MeshFor(mesh);
    if (!g) return;
    const Program* program = LitFor(texture);
    Use(*program);
    if (program == &litTextured_) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, TextureFor(texture));
    }
    SetBlend(blend);
    SetDepth(true, blend == BlendMode::Opaque);
    SetCull(true);
    glBindVertexArray(g->vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    size_t base = first * sizeof(MeshInstance);
    const GLsizei stride = sizeof(MeshInstance);
    glVertexAttribPointer(kInstanceFirstAttribute + 0, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + offsetof(MeshInstance, row0)));
    glVertexAttribPointer(kInstanceFirstAttribute + 1, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + offsetof(MeshInstance, row1)));
    glVertexAttribPointer(kInstanceFirstAttribute + 2, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + offsetof(MeshInstance, row2)));
    glVertexAttribPointer(kInstanceFirstAttribute + 3, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + offsetof(MeshInstance, color)));
    glVertexAttribPointer(kInstanceFirstAttribute + 4, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + offsetof(MeshInstance, emission)));
    glDrawElementsInstanced(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(count));
    ++drawCalls_;
}

uint32_t GlDevice::DiscTexture(float softness) {
    const int step = SoftDisc::Step(softness);
    uint32_t& id = discTextures_[step];
    if (id) return id;
    const std::vector<uint8_t> pixels = SoftDisc::Pixels(step);
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, SoftDisc::kSize, SoftDisc::kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

void GlDevice::UploadQuads(const std::vector<QuadVertex>& vertices) {
    // Four vertices make a quad. Growing the indices here means DrawQuads can draw any range of
    // this upload without checking.
    EnsureQuadIndices(vertices.size() / 4);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    GLsizeiptr bytes = GLsizeiptr(vertices.size() * sizeof(QuadVertex));
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices.data());
}

void GlDevice::DrawQuads(const std::shared_ptr<Texture>& texture, BlendMode blend, float softness, size_t first,
                         size_t count) {
    if (!count) return;
    Use(ui_);
    glUniformMatrix4fv(ui_.uMvp, 1, GL_FALSE, sceneViewProj_.Data());
    glUniform1f(ui_.uAlphaTexture, 0.0f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture ? TextureFor(texture) : DiscTexture(softness));
    SetBlend(blend == BlendMode::Opaque ? BlendMode::Alpha : blend);
    SetDepth(true, false);
    SetCull(false);
    glBindVertexArray(quadVao_);
    glDrawElements(GL_TRIANGLES, GLsizei(count * 6), GL_UNSIGNED_INT, Offset(first * 6 * sizeof(uint32_t)));
    ++drawCalls_;
}

void GlDevice::Draw2D(const DrawList2D& list, const Mat4& mvp, bool depthTest) {
    DrawTriangles(list, mvp, depthTest, BlendMode::Alpha);
}

void GlDevice::DrawTriangles(const DrawList2D& list, const Mat4& mvp, bool depthTest, BlendMode blend) {
    if (list.indices.empty() || list.vertices.empty()) return;
    Use(ui_);
    glUniformMatrix4fv(ui_.uMvp, 1, GL_FALSE, mvp.Data());
    SetBlend(blend);
    // Overlays keep the depth test of world-space canvases and pass it by being drawn at the
    // near plane: a driver that finishes a program for each depth state (a software rasteriser
    // compiles one per state at its first draw) then makes one for all the UI, not two.
    SetDepth(true, false);
    if (!depthTest) glDepthRangef(0.0f, 0.0f);
    SetCull(false);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list.vertices.size() * sizeof(Vertex2D)), list.vertices.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(list.indices.size() * sizeof(uint32_t)), list.indices.data(),
                 GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    for (const DrawBatch2D& b : list.batches) {
        if (!b.indexCount || b.firstIndex + b.indexCount > list.indices.size()) continue;
        glBindTexture(GL_TEXTURE_2D, TextureFor(b.texture));
        glUniform1f(ui_.uAlphaTexture, b.alphaTexture && b.texture ? 1.0f : 0.0f);
        glDrawElements(GL_TRIANGLES, GLsizei(b.indexCount), GL_UNSIGNED_INT, Offset(b.firstIndex * sizeof(uint32_t)));
        ++drawCalls_;
    }
    if (!depthTest) glDepthRangef(0.0f, 1.0f);
}

// Reads the window's framebuffer, so a multisampled frame appears here only after EndFrame has
// copied it over.
bool GlDevice::ReadPixels(int width, int height, std::vector<uint8_t>& rgba) const {
    if (width <= 0 || height <= 0) return false;
    // Widening the first factor makes the whole product size_t, so large images do not overflow
    // int.
    rgba.resize(size_t(width) * height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return glGetError() == GL_NO_ERROR;
}

}  // namespace engine
