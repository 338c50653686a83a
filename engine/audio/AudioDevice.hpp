// Internal to engine/audio: one OpenAL device with its context made current, either the
// system's output or a loopback device mixed on demand into memory.
#pragma once

#include <AL/alc.h>
#include <AL/alext.h>

#include <string>

namespace engine {

class AudioDevice {
public:
    AudioDevice() = default;
    ~AudioDevice() { Close(); }
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Each returns an empty string on success, or why the device could not be used.
    // An output that plays nothing (OpenAL Soft's null backend) is refused too.
    std::string OpenOutput(const std::string& name);
    std::string OpenLoopback(int sampleRate);
    // Loopback only: mixes `frames` mono float samples into `out`.
    bool Render(float* out, int frames);
    void Close();

    bool IsOpen() const { return context != nullptr; }
    bool IsLoopback() const { return render != nullptr; }
    const std::string& name() const { return deviceName; }

private:
    std::string CreateContext(const ALCint* attributes);

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCRENDERSAMPLESSOFT render = nullptr;
    std::string deviceName;
};

}  // namespace engine
