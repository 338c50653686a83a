#include "engine/platform/PlatformWeb.hpp"

#include <GLES3/gl3.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/log/Log.hpp"

namespace engine {

namespace {

constexpr const char* kCanvas = "#canvas";

// Browsers keep audio silent until the page has been touched: the OpenAL contexts are resumed from
// within the first touch, click or key press.
EM_JS(void, rh_resume_audio, (), {
    if (typeof AL === 'undefined' || !AL.contexts) return;
    for (var id in AL.contexts) {
        var c = AL.contexts[id];
        if (c && c.audioCtx && c.audioCtx.state !== 'running') c.audioCtx.resume();
    }
});

EM_JS(void, rh_pause_audio, (int paused), {
    if (typeof AL === 'undefined' || !AL.contexts) return;
    for (var id in AL.contexts) {
        var c = AL.contexts[id];
        if (!c || !c.audioCtx) continue;
        if (paused) c.audioCtx.suspend(); else c.audioCtx.resume();
    }
});

// IndexedDB is asynchronous: a save asked for while one runs is made once it ends, so the last
// write is always the one kept. Module.rhFiles.saved counts the saves done (the browser test reads it).
// A tab that handed the game over to another (Module.rhFiles.stopped) saves nothing more: its
// copy of the files is older than what the other tab writes.
EM_JS(void, rh_persist_files, (), {
    var s = Module.rhFiles || (Module.rhFiles = {busy : false, again : false, saved : 0});
    if (s.stopped) return;
    if (s.busy) {
        s.again = true;
        return;
    }
    s.busy = true;
    function done(err) {
        if (err) console.error('saving the progress failed: ' + err);
        else s.saved++;
        if (s.again) {
            s.again = false;
            FS.syncfs(false, done);
            return;
        }
        s.busy = false;
    }
    FS.syncfs(false, done);
});

// The page hides its loading screen, and the benchmark reads the time to the first frame.
EM_JS(void, rh_first_frame, (), {
    Module.rhFirstFrame = performance.now();
    if (Module.onFirstFrame) Module.onFirstFrame();
});

// The game has quit (Escape on the home screen): the page says how to play again.
EM_JS(void, rh_loop_ended, (), {
    if (Module.onQuit) Module.onQuit();
});

// The page that shows this game: its screens (a phone turned sideways, the game taken over by
// another tab) reach the game through it.
PlatformWeb* page = nullptr;

EM_BOOL TouchCallback(int type, const EmscriptenTouchEvent* e, void* self) {
    static_cast<PlatformWeb*>(self)->OnTouch(type, e);
    return EM_TRUE;  // no emulated mouse events, no scrolling, no zoom
}

EM_BOOL MouseCallback(int type, const EmscriptenMouseEvent* e, void* self) {
    static_cast<PlatformWeb*>(self)->OnMouse(type, e);
    return EM_TRUE;
}

EM_BOOL KeyCallback(int type, const EmscriptenKeyboardEvent* e, void* self) {
    return static_cast<PlatformWeb*>(self)->OnKey(type, e) ? EM_TRUE : EM_FALSE;
}

EM_BOOL VisibilityCallback(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
    static_cast<PlatformWeb*>(self)->OnVisibility(e->hidden);
    return EM_FALSE;
}

}  // namespace

PlatformWeb::~PlatformWeb() { Close(); }

bool PlatformWeb::Open(const WindowOptions& options) {
    Close();
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_TRUE;
    attrs.stencil = EM_TRUE;
    // The renderer draws into its own multisampled target and resolves it onto the canvas, which
    // WebGL allows only onto a single-sampled one.
    attrs.antialias = EM_FALSE;
    attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx = emscripten_webgl_create_context(kCanvas, &attrs);
    if (ctx <= 0) {
        Log::Error("this browser has no WebGL 2 (error {})", int(ctx));
        return false;
    }
    context_ = intptr_t(ctx);
    emscripten_webgl_make_context_current(ctx);
    pixelRatio_ = PixelRatio(emscripten_get_device_pixel_ratio());
    RefreshSize();
    emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, TouchCallback);
    emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, TouchCallback);
    emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, TouchCallback);
    emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, TouchCallback);
    emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, MouseCallback);
    emscripten_set_mousemove_callback(kCanvas, this, EM_TRUE, MouseCallback);
    emscripten_set_mouseup_callback(kCanvas, this, EM_TRUE, MouseCallback);
    emscripten_set_mouseleave_callback(kCanvas, this, EM_TRUE, MouseCallback);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, KeyCallback);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, KeyCallback);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, VisibilityCallback);
    page = this;
    Log::Info("canvas {}x{} (css {}x{}) with WebGL 2", width_, height_, cssW_, cssH_);
    return true;
}

void PlatformWeb::Close() {
    if (!context_) return;
    if (page == this) page = nullptr;
    emscripten_html5_remove_all_event_listeners();
    emscripten_webgl_destroy_context(EMSCRIPTEN_WEBGL_CONTEXT_HANDLE(context_));
    context_ = 0;
    touches_.clear();
    pending_.clear();
    mouseDown_ = false;
}

bool PlatformWeb::RefreshSize() {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
    double ratio = pixelRatio_.For(emscripten_get_device_pixel_ratio());
    int w = std::max(1, int(std::lround(cssW * ratio))), h = std::max(1, int(std::lround(cssH * ratio)));
    cssW_ = std::max(cssW, 1.0);
    cssH_ = std::max(cssH, 1.0);
    if (w == width_ && h == height_) return false;
    width_ = w;
    height_ = h;
    emscripten_set_canvas_element_size(kCanvas, w, h);
    return true;
}

void PlatformWeb::ToPixels(double cssX, double cssY, float& x, float& y) const {
    x = float(cssX * width_ / cssW_);
    y = float((cssH_ - cssY) * height_ / cssH_);
}

int PlatformWeb::PointerForTouch(long identifier, bool create) {
    for (auto& [id, pointer] : touches_)
        if (id == identifier) return pointer;
    if (!create) return -1;
    // The lowest free pointer id, so a second finger is pointer 2 while the first stays down.
    int pointer = 1;
    while (std::any_of(touches_.begin(), touches_.end(), [&](auto& t) { return t.second == pointer; })) ++pointer;
    touches_.emplace_back(identifier, pointer);
    return pointer;
}

// Each touch, click or key lets the page make sound: the first one lets the game open its audio
// (soundAllowed), and any one restarts a context the browser left stopped.
void PlatformWeb::StartAudio() {
    if (handedOver_) return;
    audioStarted_ = true;
    rh_resume_audio();
}

void PlatformWeb::OnTouch(int type, const void* event) {
    using T = PlatformEvent::Type;
    const auto& e = *static_cast<const EmscriptenTouchEvent*>(event);
    if (handedOver_) return;  // no frame will take it
    StartAudio();
    bool down = type == EMSCRIPTEN_EVENT_TOUCHSTART;
    bool up = type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL;
    for (int i = 0; i < e.numTouches; ++i) {
        const EmscriptenTouchPoint& t = e.touches[i];
        if (!t.isChanged) continue;
        int pointer = PointerForTouch(t.identifier, down);
        if (pointer < 0) continue;  // a finger that went down before the page saw it
        PlatformEvent pe;
        pe.type = down ? T::PointerDown : up ? T::PointerUp : T::PointerMove;
        pe.pointerId = pointer;
        ToPixels(double(t.targetX), double(t.targetY), pe.x, pe.y);
        if (up) std::erase_if(touches_, [&](auto& f) { return f.first == t.identifier; });
        pending_.push_back(pe);
    }
}

void PlatformWeb::OnMouse(int type, const void* event) {
    using T = PlatformEvent::Type;
    const auto& e = *static_cast<const EmscriptenMouseEvent*>(event);
    if (handedOver_) return;
    PlatformEvent pe;
    pe.pointerId = 0;
    ToPixels(double(e.targetX), double(e.targetY), pe.x, pe.y);
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
        if (e.button != 0) return;
        StartAudio();
        mouseDown_ = true;
        pe.type = T::PointerDown;
    } else if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        // Like a finger, the mouse is a pointer only while its button is held.
        if (!mouseDown_) return;
        pe.type = T::PointerMove;
    } else {
        if (!mouseDown_ || (type == EMSCRIPTEN_EVENT_MOUSEUP && e.button != 0)) return;
        mouseDown_ = false;
        pe.type = T::PointerUp;
    }
    pending_.push_back(pe);
}

int PlatformWeb::TranslateKey(const char* key) {
    if (!std::strcmp(key, "Escape") || !std::strcmp(key, "GoBack") || !std::strcmp(key, "BrowserBack"))
        return KeyCode::Escape;
    if (!std::strcmp(key, " ")) return KeyCode::Space;
    if (!std::strcmp(key, "ArrowLeft")) return KeyCode::Left;
    if (!std::strcmp(key, "ArrowRight")) return KeyCode::Right;
    if (!std::strcmp(key, "Enter")) return '\r';
    if (key[0] && !key[1]) {
        char c = key[0];
        if (c >= '0' && c <= '9') return c;
        if (c >= 'a' && c <= 'z') return c;
        if (c >= 'A' && c <= 'Z') return c - 'A' + 'a';
    }
    return 0;
}

bool PlatformWeb::OnKey(int type, const void* event) {
    const auto& e = *static_cast<const EmscriptenKeyboardEvent*>(event);
    int key = TranslateKey(e.key);
    if (!key || handedOver_) return false;  // the browser keeps its own keys (reload, developer tools)
    StartAudio();
    if (e.repeat) return true;
    PlatformEvent pe;
    pe.type = type == EMSCRIPTEN_EVENT_KEYDOWN ? PlatformEvent::Type::KeyDown : PlatformEvent::Type::KeyUp;
    pe.key = key;
    pending_.push_back(pe);
    return true;
}

void PlatformWeb::OnVisibility(bool hidden) {
    // A hidden page may be closed without another word: what is written must be saved now.
    if (handedOver_) return;
    if (hidden) PersistFiles();
    if (audioStarted_) rh_pause_audio(hidden ? 1 : 0);
    OnCovered(hidden);
    Log::Info("page {}", hidden ? "hidden" : "visible");
}

void PlatformWeb::OnCovered(bool covered) {
    // The fingers on the screen then are gone (the game lets go of them too): their ends may never come.
    if (covered) {
        touches_.clear();
        mouseDown_ = false;
    }
    PlatformEvent pe;
    pe.type = covered ? PlatformEvent::Type::FocusLost : PlatformEvent::Type::FocusGained;
    pending_.push_back(pe);
}

void PlatformWeb::HandOver() {
    handedOver_ = true;
    emscripten_pause_main_loop();
    if (audioStarted_) rh_pause_audio(1);
    Log::Info("the game went on in another tab");
}

void PlatformWeb::PollEvents(std::vector<PlatformEvent>& out) {
    if (context_ && RefreshSize()) {
        PlatformEvent pe;
        pe.type = PlatformEvent::Type::Resized;
        pe.x = float(width_);
        pe.y = float(height_);
        out.push_back(pe);
    }
    out.insert(out.end(), pending_.begin(), pending_.end());
    pending_.clear();
}

double PlatformWeb::Now() const { return emscripten_get_now() / 1000.0; }

bool PlatformWeb::ReadPixels(std::vector<uint8_t>& rgba) const {
    if (!context_ || width_ <= 0 || height_ <= 0) return false;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    rgba.resize(size_t(width_) * height_ * 4);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return true;
}

void PlatformWeb::RunLoop(const std::function<bool()>& frame) {
    frame_ = frame;
    // The browser calls one frame per animation frame; this call does not come back: the stack up
    // to main unwinds at once, so `frame` is kept here.
    emscripten_set_main_loop_arg(
        [](void* self) {
            auto* p = static_cast<PlatformWeb*>(self);
            p->TimeFrame();
            if (p->frame_()) {
                if (!p->framesShown_++) rh_first_frame();
                return;
            }
            emscripten_cancel_main_loop();
            PersistFiles();
            rh_loop_ended();
        },
        this, 0, EM_TRUE);
}

void PlatformWeb::TimeFrame() {
    double now = emscripten_get_now();
    double interval = (now - lastFrameAt_) / 1000.0;
    bool first = lastFrameAt_ == 0;
    lastFrameAt_ = now;
    // The canvas takes its new size at the next PollEvents, which tells the game it was resized.
    if (!first && pixelRatio_.AddFrame(interval))
        Log::Info("canvas at {} pixels per CSS pixel: frames took {:.1f} ms", pixelRatio_.ratio(),
                  1000.0 * pixelRatio_.lastMedian());
}

bool PlatformWeb::Vibrate(float strength, int milliseconds) {
    // The Vibration API has no strength: a weaker tap is a shorter one.
    int ms = std::max(1, int(std::lround(milliseconds * std::clamp(strength * 2.0f, 0.25f, 1.0f))));
    return emscripten_vibrate(ms) == EMSCRIPTEN_RESULT_SUCCESS;
}

std::unique_ptr<Platform> MakeWindowPlatform() { return std::make_unique<PlatformWeb>(); }

}  // namespace engine

// Called by the page (web/player.js): its own screen covers the game (1) or is gone (0); the
// game is taken over by another tab (the page then saves the files one last time).
extern "C" {
EMSCRIPTEN_KEEPALIVE void rh_page_covered(int covered) {
    if (!engine::page) return;
    engine::page->OnCovered(covered != 0);
    engine::Log::Info("the page's own screen {}", covered ? "covers the game" : "is gone");
}
EMSCRIPTEN_KEEPALIVE void rh_hand_over() {
    if (engine::page) engine::page->HandOver();
}
}

namespace engine {

void PersistFiles() { rh_persist_files(); }

bool DeviceOnline() { return EM_ASM_INT({ return navigator.onLine === false ? 0 : 1; }) != 0; }

}  // namespace engine
