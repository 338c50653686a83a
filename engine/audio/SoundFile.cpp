/*
 * Chooses a decoder by a sound's first four bytes: "OggS" goes to VorbisReader, and whatever else
 * to WavReader, whose error then describes an unknown file. Extensions play no part in that
 * choice. Streams differ by format: the Vorbis one takes over the file's bytes, while a WAV is
 * converted in full and wrapped in a PcmStream.
 */
#include "engine/audio/SoundFile.hpp"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "engine/audio/SoundBytes.hpp"
#include "engine/audio/VorbisReader.hpp"
#include "engine/audio/WavReader.hpp"

namespace engine::SoundFile {

namespace {

bool IsOgg(std::span<const std::uint8_t> bytes) { return bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0; }

}  // namespace

bool HasSoundExtension(const std::filesystem::path& path) {
    std::string ext = path.extension().string();
    // The lambda takes unsigned char because std::tolower is undefined for negative values.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".wav" || ext == ".ogg";
}

std::optional<PcmSound> Decode(std::span<const std::uint8_t> bytes, std::string& error) {
    return IsOgg(bytes) ? VorbisReader::Decode(bytes, error) : WavReader::Decode(bytes, error);
}

std::optional<PcmSound> Read(const std::filesystem::path& path, std::string& error) {
    auto bytes = ReadSoundBytes(path, error);
    if (!bytes) return std::nullopt;
    return Decode(*bytes, error);
}

std::unique_ptr<SoundStream> OpenStream(const std::filesystem::path& path, std::string& error) {
    auto bytes = ReadSoundBytes(path, error);
    if (!bytes) return nullptr;
    if (IsOgg(*bytes)) return VorbisReader::OpenStream(std::move(*bytes), error);
    auto sound = WavReader::Decode(*bytes, error);
    if (!sound) return nullptr;
    return std::make_unique<PcmStream>(std::move(*sound));
}

bool Check(const std::filesystem::path& path, std::string& error) {
    // The head is enough for the Ogg verdict; a WAV's chunks may lie further on, so WavReader goes
    // back to the file.
    auto head = ReadSoundHead(path, VorbisReader::HEADER_BYTES, error);
    if (!head) return false;
    return IsOgg(*head) ? VorbisReader::CheckHeader(*head, error) : WavReader::CheckFile(path, error);
}

}  // namespace engine::SoundFile
