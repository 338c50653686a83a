/*
 * Hands out blocks of a sound held in memory. `frame_` counts the frames already given and never
 * passes Frames(), so the subtraction in Read cannot wrap.
 */
#include "engine/audio/SoundStream.hpp"

#include <algorithm>

namespace engine {

PcmStream::PcmStream(PcmSound sound) : sound_(std::move(sound)) {
    sampleRate_ = sound_.sampleRate;
    channels_ = sound_.channels;
}

std::size_t PcmStream::Read(std::int16_t* out, std::size_t frames) {
    const std::size_t n = std::min(frames, sound_.Frames() - frame_);
    const std::size_t channels = static_cast<std::size_t>(channels_);
    std::copy_n(sound_.samples.data() + frame_ * channels, n * channels, out);
    frame_ += n;
    return n;
}

}  // namespace engine
