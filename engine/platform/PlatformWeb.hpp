// The browser platform over emscripten's html5 interface: the page's canvas with a WebGL 2
// context at the device's pixel ratio (up to 3, lowered while the frames cannot keep up: see
// PixelRatio), touches and the mouse as pointers, the
// few keys the game reads, visibility (the sound pauses and the files are saved while the page is
// hidden, and the game hears the player went away, as it does when the page covers it with a
// screen of its own), vibration, and the page's animation frames as the frame loop.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/platform/PixelRatio.hpp"
#include "engine/platform/Platform.hpp"

namespace engine {

class PlatformWeb final : public Platform {
public:
    PlatformWeb() = default;
    ~PlatformWeb() override;
    PlatformWeb(const PlatformWeb&) = delete;
    PlatformWeb& operator=(const PlatformWeb&) = delete;

    bool Open(const WindowOptions& options) override;
    void Close() override;
    bool hasGraphics() const override { return context_ != 0; }
    int width() const override { return width_; }
    int height() const override { return height_; }
    void PollEvents(std::vector<PlatformEvent>& out) override;
    void SwapBuffers() override {}
    double Now() const override;
    bool ReadPixels(std::vector<uint8_t>& rgba) const override;
    void RunLoop(const std::function<bool()>& frame) override;
    bool Vibrate(float strength, int milliseconds) override;

    // KeyCode for a DOM KeyboardEvent.key value, or 0 for keys the game does not read.
    static int TranslateKey(const char* domKey);

    // Called from the browser's event callbacks.
    void OnTouch(int type, const void* touchEvent);
    void OnMouse(int type, const void* mouseEvent);
    bool OnKey(int type, const void* keyEvent);
    void OnVisibility(bool hidden);
    // The page's own screen covers the game, or is gone: the game hears it as focus lost/gained.
    void OnCovered(bool covered);
    // Another tab plays now: no more frames, no sound.
    void HandOver();
    bool soundAllowed() const override { return audioStarted_; }

private:
    bool RefreshSize();
    // CSS pixels relative to the canvas (origin top left) to drawable pixels (origin bottom left).
    void ToPixels(double cssX, double cssY, float& x, float& y) const;
    int PointerForTouch(long identifier, bool create);
    void StartAudio();
    // Judges the frame that just ended for the canvas's sharpness.
    void TimeFrame();

    intptr_t context_ = 0;
    int width_ = 0, height_ = 0;
    double cssW_ = 1, cssH_ = 1;
    bool mouseDown_ = false;
    bool audioStarted_ = false;
    bool handedOver_ = false;  // another tab plays: this one stays still and silent
    int64_t framesShown_ = 0;
    PixelRatio pixelRatio_{1.0};
    double lastFrameAt_ = 0;  // ms, emscripten_get_now
    std::vector<std::pair<long, int>> touches_;  // DOM touch identifier -> pointer id (1, 2, ...)
    std::vector<PlatformEvent> pending_;
    std::function<bool()> frame_;
};

}  // namespace engine
