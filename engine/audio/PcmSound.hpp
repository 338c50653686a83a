// A decoded sound as the mixer takes it: 16-bit samples, mono or stereo, whatever file it came from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Sound files larger than this are refused rather than read (effects and music are far smaller).
inline constexpr std::uintmax_t MAX_SOUND_FILE_BYTES = 64u << 20;

struct PcmSound {
    int sampleRate = 0;
    int channels = 0;                   // 1 or 2
    int bitsPerSample = 0;              // as stored in a PCM file, 0 for a compressed one; `samples` are always 16-bit
    std::vector<std::int16_t> samples;  // interleaved

    std::size_t Frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
    double Seconds() const { return sampleRate > 0 ? static_cast<double>(Frames()) / sampleRate : 0.0; }
};

}  // namespace engine
