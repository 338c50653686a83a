// The game's sound files, told apart by their content: RIFF/WAVE (WavReader) or Ogg Vorbis
// (VorbisReader), whatever their names end in.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "engine/audio/PcmSound.hpp"
#include "engine/audio/SoundStream.hpp"

namespace engine::SoundFile {

// A name the audio system loads from a folder: .wav or .ogg, in any case.
bool HasSoundExtension(const std::filesystem::path& path);
std::optional<PcmSound> Decode(std::span<const std::uint8_t> bytes, std::string& error);
std::optional<PcmSound> Read(const std::filesystem::path& path, std::string& error);
// The file as a stream: Ogg Vorbis decoded as it is read, a WAV file (its samples as they are)
// read whole. Nothing, with `error` saying why, when it cannot be opened; a Vorbis stream damaged
// further on ends where the damage starts.
std::unique_ptr<SoundStream> OpenStream(const std::filesystem::path& path, std::string& error);
// Whether Read would take the file, from its headers only (no sample is decoded).
bool Check(const std::filesystem::path& path, std::string& error);

}  // namespace engine::SoundFile
