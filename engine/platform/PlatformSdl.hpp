// The desktop platform over SDL2: a portrait, resizable, high-DPI window with an OpenGL ES 3.0
// context, mouse and touch as pointers, the few keys the game reads, and a monotonic clock.
// Offscreen mode uses SDL's "offscreen" video driver: an EGL context with no display server.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/platform/Platform.hpp"

struct SDL_Window;
union SDL_Event;

namespace engine {

class PlatformSdl final : public Platform {
public:
    PlatformSdl() = default;
    ~PlatformSdl() override;
    PlatformSdl(const PlatformSdl&) = delete;
    PlatformSdl& operator=(const PlatformSdl&) = delete;

    bool Open(const WindowOptions& options) override;
    void Close() override;
    bool hasGraphics() const override { return context_ != nullptr; }
    int width() const override { return drawableW_; }
    int height() const override { return drawableH_; }
    void PollEvents(std::vector<PlatformEvent>& out) override;
    void SwapBuffers() override;
    double Now() const override;
    bool ReadPixels(std::vector<uint8_t>& rgba) const override;

    // The SDL video driver in use ("x11", "wayland", "offscreen"), or "" when closed.
    const char* videoDriver() const;

    // Window size for a display: the requested size when given, else half the reference screen
    // (1248 x 2688), shrunk to fit the usable display height while keeping the portrait shape.
    static std::pair<int, int> DefaultWindowSize(int requestedW, int requestedH, int displayW, int displayH);
    // KeyCode for an SDL key symbol, or 0 for keys the game does not read.
    static int TranslateKey(int sdlKey);

private:
    void Translate(const SDL_Event& e, std::vector<PlatformEvent>& out);
    void RefreshSize();
    // Window points (origin top left) to drawable pixels (origin bottom left).
    void ToPixels(float windowX, float windowY, float& x, float& y) const;
    int PointerForFinger(int64_t fingerId, bool create);
    void ReleaseFinger(int64_t fingerId);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool videoInit_ = false;
    // Offscreen, a swap presents nothing and throttles nothing: the driver would queue frame upon
    // frame (hundreds of MB a second on a software rasteriser), so each swap waits for its frame.
    void (*finishOffscreen_)() = nullptr;
    int windowW_ = 0, windowH_ = 0;
    int drawableW_ = 0, drawableH_ = 0;
    bool mouseDown_ = false;
    std::vector<std::pair<int64_t, int>> fingers_;  // SDL finger id -> pointer id (1, 2, ...)
};

}  // namespace engine
