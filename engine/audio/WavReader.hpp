// Reads RIFF/WAVE files (PCM 8/16/24/32-bit and 32-bit float, mono or stereo) into 16-bit samples.
// Anything else, or anything truncated or inconsistent, is refused with a reason.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "engine/audio/PcmSound.hpp"

namespace engine {

class WavReader {
public:
    static constexpr std::uintmax_t MAX_FILE_BYTES = MAX_SOUND_FILE_BYTES;

    // The decoded sound, or nothing with `error` saying what is wrong with the data.
    static std::optional<PcmSound> Decode(std::span<const std::uint8_t> bytes, std::string& error);
    static std::optional<PcmSound> ReadFile(const std::filesystem::path& path, std::string& error);
    // Whether Decode/ReadFile would accept the data, without converting a single sample.
    static bool Check(std::span<const std::uint8_t> bytes, std::string& error);
    // The same verdict for a file, from its chunk headers and format alone (its samples are not read).
    static bool CheckFile(const std::filesystem::path& path, std::string& error);
};

}  // namespace engine
