// Reads Ogg Vorbis files (mono or stereo) into 16-bit samples, with stb_vorbis: the form the game
// ships its sounds in. A stream that cannot be decoded, or anything else, is refused with a reason.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/PcmSound.hpp"
#include "engine/audio/SoundStream.hpp"

namespace engine {

class VorbisReader {
public:
    // Decoded sounds longer than this are refused (a damaged length must not fill the memory).
    static constexpr std::size_t MAX_FRAMES = std::size_t(10) * 60 * 48000;

    // The decoded sound, or nothing with `error` saying what is wrong with the data.
    static std::optional<PcmSound> Decode(std::span<const std::uint8_t> bytes, std::string& error);
    static std::optional<PcmSound> ReadFile(const std::filesystem::path& path, std::string& error);
    // The stream of a file's bytes (kept by it), decoded a block at a time as it is read; nothing,
    // with `error` set, when its headers are refused.
    static std::unique_ptr<SoundStream> OpenStream(std::vector<std::uint8_t> bytes, std::string& error);
    // Whether the data opens as a Vorbis stream the mixer can take, from its identification
    // header alone (the first page: channels and rate); the rest is checked when decoded.
    static bool CheckHeader(std::span<const std::uint8_t> bytes, std::string& error);
    // The same verdict for a file, reading only its first page.
    static bool CheckFile(const std::filesystem::path& path, std::string& error);
    // Bytes from the start of a file that CheckHeader looks at.
    static constexpr std::size_t HEADER_BYTES = 58;
};

}  // namespace engine
