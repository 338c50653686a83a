// Reads RIFF/WAVE files (PCM 8/16/24/32-bit and 32-bit float, mono or stereo) into 16-bit samples.
// Anything else, or anything truncated or inconsistent, is refused with a reason.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct WavSound {
    int sampleRate = 0;
    int channels = 0;                   // 1 or 2
    int bitsPerSample = 0;              // as stored in the file; `samples` are always 16-bit
    std::vector<std::int16_t> samples;  // interleaved

    std::size_t Frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
    double Seconds() const { return sampleRate > 0 ? static_cast<double>(Frames()) / sampleRate : 0.0; }
};

class WavReader {
public:
    // Files larger than this are refused rather than read (effects and music are far smaller).
    static constexpr std::uintmax_t MAX_FILE_BYTES = 64u << 20;

    // The decoded sound, or nothing with `error` saying what is wrong with the data.
    static std::optional<WavSound> Decode(std::span<const std::uint8_t> bytes, std::string& error);
    static std::optional<WavSound> ReadFile(const std::filesystem::path& path, std::string& error);
    // Whether Decode/ReadFile would accept the data, without converting a single sample.
    static bool Check(std::span<const std::uint8_t> bytes, std::string& error);
    // The same verdict for a file, from its chunk headers and format alone (its samples are not read).
    static bool CheckFile(const std::filesystem::path& path, std::string& error);
};

}  // namespace engine
