/*
 * Fetches a sound file's bytes with one size limit and one set of error texts. The whole-file read
 * is a head read with the limit as its count, and both ask SoundFileSize first, so an oversized
 * file is refused before a buffer is allocated.
 */
#include "engine/audio/SoundBytes.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <system_error>

#include "engine/audio/PcmSound.hpp"

namespace engine {

std::optional<std::uintmax_t> SoundFileSize(const std::filesystem::path& path, std::string& error) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = fmt::format("cannot read it: {}", ec.message());
        return std::nullopt;
    }
    if (size > MAX_SOUND_FILE_BYTES) {
        error = fmt::format("it is too large ({} bytes)", size);
        return std::nullopt;
    }
    return size;
}

std::optional<std::vector<std::uint8_t>> ReadSoundHead(const std::filesystem::path& path, std::size_t count,
                                                       std::string& error) {
    std::optional<std::uintmax_t> size = SoundFileSize(path, error);
    if (!size) return std::nullopt;
    // An empty file gives an empty vector, since reading 0 bytes succeeds; refusing it is left to
    // the parser.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::min<std::uintmax_t>(*size, count)));
    std::ifstream in(path, std::ios::binary);
    // A file that shrank after its size was taken fails here too.
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        error = "cannot read it";
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::vector<std::uint8_t>> ReadSoundBytes(const std::filesystem::path& path, std::string& error) {
    return ReadSoundHead(path, static_cast<std::size_t>(MAX_SOUND_FILE_BYTES), error);
}

}  // namespace engine
