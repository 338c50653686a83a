/*
 * Opens an OpenAL device by one of two routes, which both end in CreateContext, and reports
 * failure as text instead of throwing. Each route first closes whatever was open, so one object
 * holds at most one device and context. The render pointer is set last, and only for loopback, so
 * it doubles as the mode flag.
 */
#include "engine/audio/AudioDevice.hpp"

#include <fmt/format.h>


namespace engine {

namespace {

// OpenAL Soft's null backend: it accepts sounds and plays them to nobody.
constexpr const char* NULL_OUTPUT_NAME = "No Output";

std::string DeviceName(ALCdevice* device) {
    const ALCchar* name = nullptr;
    if (alcIsExtensionPresent(device, "ALC_ENUMERATE_ALL_EXT")) name = alcGetString(device, ALC_ALL_DEVICES_SPECIFIER);
    // Falls back to the basic name when the extension is absent or gives no name.
    if (!name || !*name) name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    return name ? name : "";
}

}  // namespace

std::string AudioDevice::OpenOutput(const std::string& name) {
    Close();
    device = alcOpenDevice(name.empty() ? nullptr : name.c_str());
    if (!device) return name.empty() ? "no audio output device" : fmt::format("no audio output device named '{}'", name);
    deviceName = DeviceName(device);
    // The open succeeded here, so only the device's own name reveals that nothing would be heard.
    if (deviceName == NULL_OUTPUT_NAME) {
        Close();
        return "the audio output plays nothing (null device)";
    }
    return CreateContext(nullptr);
}

std::string AudioDevice::OpenLoopback(int sampleRate) {
    Close();
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return "OpenAL has no loopback rendering";
    // Loopback is an extension, so its functions are looked up at run time rather than linked.
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    auto renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!open || !supported || !renderSamples) return "OpenAL has no loopback rendering";
    device = open(nullptr);
    if (!device) return "cannot open a loopback device";
    // The rate is tested before OpenAL is asked, so 0 or a negative rate gets the same error as an
    // unsupported one.
    if (sampleRate <= 0 || !supported(device, sampleRate, ALC_MONO_SOFT, ALC_FLOAT_SOFT)) {
        Close();
        return fmt::format("loopback cannot mix mono float at {} Hz", sampleRate);
    }
    deviceName = "loopback";
    // Plain mixing: no head-related filtering or limiter, so what is rendered is what was played.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_MONO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY, sampleRate, ALC_HRTF_SOFT, ALC_FALSE,
                                 ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE, 0};
    std::string error = CreateContext(attributes);
    if (error.empty()) render = renderSamples;
    return error;
}

std::string AudioDevice::CreateContext(const ALCint* attributes) {
    context = alcCreateContext(device, attributes);
    if (!context || !alcMakeContextCurrent(context)) {
        // The message is built before Close, which clears the device name and ends the device
        // whose error is read.
        std::string error = fmt::format("cannot start audio on '{}' (error {:#x})", deviceName, alcGetError(device));
        Close();
        return error;
    }
    return {};
}

bool AudioDevice::Render(float* out, int frames) {
    if (!render || !out || frames <= 0) return false;
    render(device, out, frames);
    return true;
}

void AudioDevice::Close() {
    if (context) {
        // A context must not be current when it is destroyed, and it must go before its device.
        // Another context that is current is left alone.
        if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
        context = nullptr;
    }
    if (device) {
        alcCloseDevice(device);
        device = nullptr;
    }
    render = nullptr;
    deviceName.clear();
}

}  // namespace engine
