// Internal to engine/audio: a sound file's bytes, read whole or from its start, with the same
// size limit and the same reasons for every format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The file's size; nothing, with `error` set, when it cannot be read or is over MAX_SOUND_FILE_BYTES.
std::optional<std::uintmax_t> SoundFileSize(const std::filesystem::path& path, std::string& error);
// The whole file.
std::optional<std::vector<std::uint8_t>> ReadSoundBytes(const std::filesystem::path& path, std::string& error);
// Its first `count` bytes, or all of them when it is shorter.
std::optional<std::vector<std::uint8_t>> ReadSoundHead(const std::filesystem::path& path, std::size_t count,
                                                       std::string& error);

}  // namespace engine
