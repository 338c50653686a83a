/*
 * Opens one SDL window with its graphics context, turns SDL's event queue into platform events and
 * hands finished frames to the screen. Open has to succeed before the rest does useful work: until
 * then polling and swapping return at once and reading pixels fails. Input goes from PollEvents
 * through Translate, which scales positions by the sizes RefreshSize last stored, so those sizes
 * must follow each resize. The finger table and the mouse button flag live from one poll to the
 * next, and Close clears them.
 */
#include "engine/platform/PlatformSdl.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "engine/log/Log.hpp"

#include "engine/log/DriverAllocations.hpp"

namespace engine {

namespace {

// Only the ratio (about 0.464) and half the height (1344) are used below.
constexpr int kReferenceW = 1248, kReferenceH = 2688;

// Has to run before SDL_CreateWindow, because SDL chooses the window's pixel format from these
// values. The reset first drops whatever an earlier setup left behind.
void SetContextAttributes() {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

}  // namespace

PlatformSdl::~PlatformSdl() { Close(); }

// Zero or less means "not given" for each argument. A lone width or height gets its partner from
// the reference ratio: width 624 gives 624x1344. With neither given, a usable display of 1920x1040
// caps the height at 936 (90 percent), and the width becomes 435.
std::pair<int, int> PlatformSdl::DefaultWindowSize(int requestedW, int requestedH, int displayW, int displayH) {
    if (requestedW > 0 && requestedH > 0) return {requestedW, requestedH};
    double aspect = double(kReferenceW) / kReferenceH;
    if (requestedW > 0) return {requestedW, int(std::lround(requestedW / aspect))};
    if (requestedH > 0) return {int(std::lround(requestedH * aspect)), requestedH};
    int h = kReferenceH / 2;
    // Leave room for the title bar and the task bar.
    if (displayH > 0) h = std::min(h, int(displayH * 0.9));
    int w = int(std::lround(h * aspect));
    // A narrow display limits the width instead, and the height is worked out again to keep the
    // shape: 400 wide with unknown height gives 400x862.
    if (displayW > 0 && w > displayW) {
        w = displayW;
        h = int(std::lround(w / aspect));
    }
    // Rounding on a tiny display can reach 0, so neither side is allowed below 1.
    return {std::max(w, 1), std::max(h, 1)};
}

// Closes any earlier window first, so it can be called again. Once the video system is up, each
// failure goes through Close, so a false return leaves no window, context or subsystem held.
bool PlatformSdl::Open(const WindowOptions& options) {
    Close();
    DriverAllocations quiet;
    // SDL reads this hint while the video system starts, so it must be set before
    // SDL_InitSubSystem. The reset undoes an earlier offscreen Open.
    if (options.offscreen)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    else
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    // Touches stay touches and the mouse stays the mouse: each is its own pointer.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error("cannot start the video system: {}", SDL_GetError());
        return false;
    }
    // Set before any later step can fail, so that Close gives the subsystem back exactly once.
    videoInit_ = true;

    SDL_Rect usable{0, 0, 0, 0};
    // The offscreen driver (also when chosen through SDL_VIDEODRIVER) reports a made-up 1024x768
    // display: a window sized to it would be no phone, so it gets the phone-sized default.
    const char* driver = SDL_GetCurrentVideoDriver();
    bool offscreen = options.offscreen || (driver && std::string_view(driver) == "offscreen");
    // An all-zero rectangle tells DefaultWindowSize that the display is unknown; with no requested
    // size the window is then 624x1344.
    if (offscreen || SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 0, 0};
    auto [w, h] = DefaultWindowSize(options.width, options.height, usable.w, usable.h);

    SetContextAttributes();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (offscreen) flags |= SDL_WINDOW_HIDDEN;
    const char* title = options.title.empty() ? "Runaway Handset" : options.title.c_str();
    window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_) {
        Log::Error("cannot open a {}x{} window: {}", w, h, SDL_GetError());
        Close();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        Log::Error("cannot create an OpenGL ES 3.0 context: {}", SDL_GetError());
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
    // Missing vsync is only logged; Open still succeeds.
    if (options.vsync && SDL_GL_SetSwapInterval(1) != 0)
        Log::Info("vsync unavailable on driver '{}': {}", SDL_GetCurrentVideoDriver(), SDL_GetError());
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    RefreshSize();
    // Looked up only once the context exists, as SDL requires. On other drivers it stays null and
    // SwapBuffers skips the wait.
    finishOffscreen_ = std::string(SDL_GetCurrentVideoDriver()) == "offscreen"
                           ? reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"))
                           : nullptr;
    Log::Info("window {}x{} (drawable {}x{}) on video driver '{}'", windowW_, windowH_, drawableW_, drawableH_,
              SDL_GetCurrentVideoDriver());
    return true;
}

// Releases in reverse order of creation: the context needs its window, and both need the video
// system. Each handle is reset after release, so a repeated call, or one after a half-finished
// Open, releases nothing twice.
void PlatformSdl::Close() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    videoInit_ = false;
    fingers_.clear();
    mouseDown_ = false;
    windowW_ = windowH_ = drawableW_ = drawableH_ = 0;
}

const char* PlatformSdl::videoDriver() const {
    const char* d = videoInit_ ? SDL_GetCurrentVideoDriver() : nullptr;
    return d ? d : "";
}

void PlatformSdl::RefreshSize() {
    if (!window_) return;
    SDL_GetWindowSize(window_, &windowW_, &windowH_);
    SDL_GL_GetDrawableSize(window_, &drawableW_, &drawableH_);
    // Without a usable drawable size, one window point counts as one pixel.
    if (drawableW_ <= 0 || drawableH_ <= 0) {
        drawableW_ = windowW_;
        drawableH_ = windowH_;
    }
}

// In a 400x800 window with an 800x1600 drawable, point (10, 20) becomes x = 10.5 * 2 = 21 and y =
// (800 - 20 - 0.5) * 2 = 1559.
void PlatformSdl::ToPixels(float wx, float wy, float& x, float& y) const {
    float sx = windowW_ > 0 ? float(drawableW_) / windowW_ : 1.0f;
    float sy = windowH_ > 0 ? float(drawableH_) / windowH_ : 1.0f;
    // A window point names the pixel whose centre is half a point further in.
    x = (wx + 0.5f) * sx;
    y = (float(windowH_) - wy - 0.5f) * sy;
}

// Gives a known finger its existing number; an unknown one gets a number only when create is set,
// otherwise -1. Numbers start at 1 because the mouse is pointer 0. If fingers 1 and 2 are down and
// 1 lifts, the next finger becomes 1 again.
int PlatformSdl::PointerForFinger(int64_t fingerId, bool create) {
    for (auto& [id, pointer] : fingers_)
        if (id == fingerId) return pointer;
    if (!create) return -1;
    // The lowest free pointer id, so a second finger is pointer 2 while the first stays down.
    int pointer = 1;
    while (std::any_of(fingers_.begin(), fingers_.end(), [&](auto& f) { return f.second == pointer; })) ++pointer;
    fingers_.emplace_back(fingerId, pointer);
    return pointer;
}

void PlatformSdl::ReleaseFinger(int64_t fingerId) {
    std::erase_if(fingers_, [&](auto& f) { return f.first == fingerId; });
}

int PlatformSdl::TranslateKey(int key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return KeyCode::Escape;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_LEFT: return KeyCode::Left;
        case SDLK_RIGHT: return KeyCode::Right;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return '\r';
        default: break;
    }
    if (key >= SDLK_0 && key <= SDLK_9) return KeyCode::Digit0 + (key - SDLK_0);
    // SDL numbers the keypad 1 to 9 in a row with 0 after the 9, so zero needs its own test.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return '1' + (key - SDLK_KP_1);
    if (key == SDLK_KP_0) return KeyCode::Digit0;
    if (key >= SDLK_a && key <= SDLK_z) return key;  // SDL letters are their lower-case ASCII codes
    return 0;
}

// Appends at most one platform event for each SDL event.
void PlatformSdl::Translate(const SDL_Event& e, std::vector<PlatformEvent>& out) {
    using T = PlatformEvent::Type;
    PlatformEvent pe;
    switch (e.type) {
        case SDL_QUIT:
            pe.type = T::Quit;
            out.push_back(pe);
            break;
        case SDL_WINDOWEVENT:
            // SDL may also send SDL_QUIT when its last window closes, so one close can yield two
            // Quit events.
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                pe.type = T::Quit;
                out.push_back(pe);
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                pe.type = T::FocusLost;
                out.push_back(pe);
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                pe.type = T::FocusGained;
                out.push_back(pe);
            } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
                int oldW = drawableW_, oldH = drawableH_;
                RefreshSize();
                // SDL can report one resize as both SIZE_CHANGED and RESIZED. The second finds the
                // drawable unchanged and is dropped, though the window size has still been
                // refreshed for ToPixels.
                if (oldW == drawableW_ && oldH == drawableH_) break;
                pe.type = T::Resized;
                pe.x = float(drawableW_);
                pe.y = float(drawableH_);
                out.push_back(pe);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Drops mouse events that SDL made from touches, which would otherwise count a finger
            // twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            mouseDown_ = e.type == SDL_MOUSEBUTTONDOWN;
            pe.type = mouseDown_ ? T::PointerDown : T::PointerUp;
            pe.pointerId = 0;
            ToPixels(float(e.button.x), float(e.button.y), pe.x, pe.y);
            out.push_back(pe);
            break;
        case SDL_MOUSEMOTION:
            // Like a finger, the mouse is a pointer only while its button is held.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            pe.type = T::PointerMove;
            pe.pointerId = 0;
            ToPixels(float(e.motion.x), float(e.motion.y), pe.x, pe.y);
            out.push_back(pe);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            bool down = e.type == SDL_FINGERDOWN;
            // Only a finger going down may claim a number; moves and lifts must find one.
            int pointer = PointerForFinger(e.tfinger.fingerId, down);
            if (pointer < 0) break;  // a finger that went down before the window saw it
            pe.type = down ? T::PointerDown : (e.type == SDL_FINGERUP ? T::PointerUp : T::PointerMove);
            pe.pointerId = pointer;
            // Touch positions are normalised to the window, origin top left.
            pe.x = e.tfinger.x * float(drawableW_);
            // Flipped to a bottom-left origin: 0.25 from the top of a 1600 pixel drawable is y =
            // 1200.
            pe.y = (1.0f - e.tfinger.y) * float(drawableH_);
            // The number is already copied into the event, so it can be freed for the next finger.
            if (e.type == SDL_FINGERUP) ReleaseFinger(e.tfinger.fingerId);
            out.push_back(pe);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key gives a single KeyDown, not a stream of them.
            if (e.key.repeat) break;
            int key = TranslateKey(e.key.keysym.sym);
            if (!key) break;
            pe.type = e.type == SDL_KEYDOWN ? T::KeyDown : T::KeyUp;
            pe.key = key;
            out.push_back(pe);
            break;
        }
        default: break;
    }
}

// Appends to the list without clearing it, and drains SDL's whole queue.
void PlatformSdl::PollEvents(std::vector<PlatformEvent>& out) {
    if (!videoInit_) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) Translate(e, out);
}

void PlatformSdl::SwapBuffers() {
    if (!window_ || !context_) return;
    SDL_GL_SwapWindow(window_);
    if (finishOffscreen_) finishOffscreen_();
}

// Seconds from an arbitrary start, so only differences between two calls mean anything. The
// counter's frequency is fixed while the program runs and is asked for once.
double PlatformSdl::Now() const {
    static const double frequency = double(SDL_GetPerformanceFrequency());
    return double(SDL_GetPerformanceCounter()) / frequency;
}

// Fills the buffer with four bytes per pixel, bottom row first as OpenGL delivers it. Each false
// return comes before the buffer is touched.
bool PlatformSdl::ReadPixels(std::vector<uint8_t>& rgba) const {
    if (!context_ || drawableW_ <= 0 || drawableH_ <= 0) return false;
    // Looked up through SDL so this layer needs no link to the GL library.
    using ReadFn = void (*)(int, int, int, int, unsigned, unsigned, void*);
    using BindFn = void (*)(unsigned, unsigned);
    using PixelStoreFn = void (*)(unsigned, int);
    auto read = reinterpret_cast<ReadFn>(SDL_GL_GetProcAddress("glReadPixels"));
    auto bind = reinterpret_cast<BindFn>(SDL_GL_GetProcAddress("glBindFramebuffer"));
    auto store = reinterpret_cast<PixelStoreFn>(SDL_GL_GetProcAddress("glPixelStorei"));
    if (!read || !bind || !store) return false;
    constexpr unsigned kReadFramebuffer = 0x8CA8, kRgba = 0x1908, kUnsignedByte = 0x1401, kPackAlignment = 0x0D05;
    // Reads from the window's own framebuffer, and leaves that binding and the pack alignment
    // changed afterwards.
    bind(kReadFramebuffer, 0);
    store(kPackAlignment, 1);
    // Alignment 1 means no padding between rows, so this size is exact: 624x1344 takes 3,354,624
    // bytes. The cast comes first so that the product is computed in size_t rather than int.
    rgba.resize(size_t(drawableW_) * drawableH_ * 4);
    read(0, 0, drawableW_, drawableH_, kRgba, kUnsignedByte, rgba.data());
    return true;
}

}  // namespace engine
