// The platform under the game: window, GL context, input events and clock. The desktop backend is
// SDL2 (PlatformSdl), the browser's is the page's canvas (PlatformWeb); each build compiles its
// own. Headless runs use NullPlatform.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct PlatformEvent {
    // FocusLost: the player is away (the window lost focus, the page was hidden, the page covers
    // the game with a screen of its own); FocusGained: back. FrameGap: the app saw no frame for
    // longer than App::kFrameGap (x holds the seconds); the frame after it runs no longer step.
    enum class Type { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, Quit, Resized, FocusLost, FocusGained, FrameGap };
    Type type = Type::Quit;
    int pointerId = 0;  // mouse = 0; touches 1, 2, ...
    float x = 0, y = 0; // screen pixels, origin bottom left, y up (FrameGap: seconds)
    int key = 0;        // KeyCode below
};

// The few keys the game reacts to.
struct KeyCode {
    static constexpr int Escape = 27;
    static constexpr int Digit0 = '0';  // '1'..'9' tap the phone's apps in order
    static constexpr int Space = ' ';
    static constexpr int Left = 1000, Right = 1001;
};

struct WindowOptions {
    std::string title;
    int width = 0, height = 0;  // 0: fit the display (portrait)
    bool offscreen = false;     // render without showing a window (SDL offscreen driver)
    bool vsync = true;
};

class Platform {
public:
    virtual ~Platform() = default;
    // Opens the window and the OpenGL ES 3 context; false with a logged reason when impossible.
    virtual bool Open(const WindowOptions& options) = 0;
    virtual void Close() = 0;
    virtual bool hasGraphics() const = 0;
    // Drawable size in pixels (may differ from window size on high-DPI screens).
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual void PollEvents(std::vector<PlatformEvent>& out) = 0;
    virtual void SwapBuffers() = 0;
    // Seconds on a monotonic clock.
    virtual double Now() const = 0;
    // Reads the current back buffer (RGBA8, bottom row first).
    virtual bool ReadPixels(std::vector<uint8_t>& rgba) const { return false; }
    // Calls `frame` once per displayed frame until it returns false. A browser cannot block in a
    // loop: there the page calls `frame` and this never returns; the stack up to main is unwound
    // (its locals destroyed), so what `frame` uses must live on the heap.
    virtual void RunLoop(const std::function<bool()>& frame) {
        while (frame()) {
        }
    }
    // A haptic tap where the device has one; false where it has none.
    virtual bool Vibrate(float strength, int milliseconds) { return false; }
    // Whether sound may start now: a browser lets a page make sound only after the player's
    // first touch, click or key; a desktop always may.
    virtual bool soundAllowed() const { return true; }
};

// The windowed backend of this build (not yet opened); null when it cannot be loaded (the reason
// is logged).
std::unique_ptr<Platform> MakeWindowPlatform();
// Whether the device reports a network connection: an interface up on the desktop, the
// browser's own report (navigator.onLine) in a page. True when it cannot tell.
bool DeviceOnline();
// Makes the files written so far outlive the session where the platform keeps them elsewhere (a
// browser's IndexedDB); the desktop's files already do.
void PersistFiles();

// No window, no GL, no input: headless runs, tests and the bot.
class NullPlatform final : public Platform {
public:
    NullPlatform(int w, int h) : w_(w), h_(h) {}
    bool Open(const WindowOptions&) override { return true; }
    void Close() override {}
    bool hasGraphics() const override { return false; }
    int width() const override { return w_; }
    int height() const override { return h_; }
    void PollEvents(std::vector<PlatformEvent>&) override {}
    void SwapBuffers() override {}
    double Now() const override { return 0; }
    void SetSize(int w, int h) { w_ = w; h_ = h; }

private:
    int w_, h_;
};

// Screen size as game code sees it (pixels); set by the app from the platform or --size.
struct Screen {
    static inline int width = 1248 / 2;
    static inline int height = 2688 / 2;
};

}  // namespace engine
