#include "engine/audio/VorbisReader.hpp"

#include <fmt/format.h>

#include <climits>
#include <cstring>
#include <memory>

#include "engine/audio/SoundBytes.hpp"

// stb_vorbis is one file holding its declarations and, unless told otherwise, its definitions:
// this is the one place that compiles them. It is third-party code: its warnings are not ours.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-value"
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb/stb_vorbis.h>
#pragma GCC diagnostic pop

namespace engine {

namespace {

using Bytes = std::span<const std::uint8_t>;

constexpr int MAX_SAMPLE_RATE = 384000;
constexpr std::size_t FRAMES_PER_READ = 4096;
constexpr std::size_t MIN_ARENA_BYTES = 256 << 10;
constexpr std::size_t MAX_ARENA_BYTES = 16 << 20;

std::uint32_t U32(Bytes b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

std::string Reason(int code) {
    switch (code) {
        case VORBIS_outofmem: return "not enough memory to decode it";
        case VORBIS_feature_not_supported: return "it uses a Vorbis feature the decoder lacks (floor 0)";
        case VORBIS_too_many_channels: return "it has too many channels";
        case VORBIS_unexpected_eof: return "it ends early (truncated file)";
        case VORBIS_missing_capture_pattern: return "not an Ogg stream";
        default: return fmt::format("not a valid Ogg Vorbis stream (decoder error {})", code);
    }
}

bool CheckFormat(int channels, long sampleRate, std::string& error) {
    if (channels < 1 || channels > 2) {
        error = fmt::format("{} channels; only mono and stereo are read", channels);
        return false;
    }
    if (sampleRate <= 0 || sampleRate > MAX_SAMPLE_RATE) {
        error = fmt::format("sample rate {} Hz is out of range", sampleRate);
        return false;
    }
    return true;
}

struct CloseVorbis {
    void operator()(stb_vorbis* v) const { stb_vorbis_close(v); }
};

}  // namespace

// The first page of an Ogg Vorbis stream holds its identification header alone: the page header
// (27 bytes and one lacing value of 30), then the packet: type 1, "vorbis", version 0, channels,
// rate, three bitrates, the block sizes and the framing bit.
bool VorbisReader::CheckHeader(Bytes bytes, std::string& error) {
    if (bytes.size() < 4 || std::memcmp(bytes.data(), "OggS", 4) != 0) {
        error = "not an Ogg stream";
        return false;
    }
    if (bytes.size() < HEADER_BYTES || bytes[4] != 0 || !(bytes[5] & 0x02) || bytes[26] != 1 || bytes[27] != 30 ||
        bytes[28] != 1 || std::memcmp(bytes.data() + 29, "vorbis", 6) != 0) {
        error = "not an Ogg Vorbis stream (no Vorbis identification header on its first page)";
        return false;
    }
    if (U32(bytes, 35) != 0 || !(bytes[57] & 1)) {
        error = "its Vorbis identification header is malformed";
        return false;
    }
    return CheckFormat(bytes[39], static_cast<long>(U32(bytes, 40)), error);
}

std::optional<PcmSound> VorbisReader::Decode(Bytes bytes, std::string& error) {
    if (!CheckHeader(bytes, error)) return std::nullopt;
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        error = fmt::format("it is too large ({} bytes)", bytes.size());
        return std::nullopt;
    }
    // The decoder works in memory handed to it rather than the heap and the stack: nothing it
    // holds outlives `arena` (its failure paths leak heap blocks), and a page's small stack
    // never carries its frames' buffers. The arena grows until the stream's codebooks fit.
    std::vector<char> arena;
    std::unique_ptr<stb_vorbis, CloseVorbis> vorbis;
    int code = VORBIS_outofmem;
    for (std::size_t size = MIN_ARENA_BYTES; !vorbis && code == VORBIS_outofmem && size <= MAX_ARENA_BYTES; size *= 2) {
        arena.assign(size, 0);
        const stb_vorbis_alloc memory{arena.data(), static_cast<int>(arena.size())};
        vorbis.reset(stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &code, &memory));
    }
    if (!vorbis) {
        error = Reason(code);
        return std::nullopt;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis.get());
    if (!CheckFormat(info.channels, static_cast<long>(info.sample_rate), error)) return std::nullopt;
    const std::size_t length = stb_vorbis_stream_length_in_samples(vorbis.get());
    if (length > MAX_FRAMES) {
        error = fmt::format("it lasts too long ({} frames)", length);
        return std::nullopt;
    }
    PcmSound sound;
    sound.sampleRate = static_cast<int>(info.sample_rate);
    sound.channels = info.channels;
    sound.samples.reserve(length * static_cast<std::size_t>(info.channels));
    std::vector<short> block(FRAMES_PER_READ * static_cast<std::size_t>(info.channels));
    for (;;) {
        const int frames = stb_vorbis_get_samples_short_interleaved(vorbis.get(), info.channels, block.data(),
                                                                    static_cast<int>(block.size()));
        if (frames <= 0) break;
        sound.samples.insert(sound.samples.end(), block.begin(), block.begin() + frames * info.channels);
        if (sound.Frames() > MAX_FRAMES) {
            error = fmt::format("it lasts too long (over {} frames)", MAX_FRAMES);
            return std::nullopt;
        }
    }
    if (sound.samples.empty()) {
        error = "no samples";
        return std::nullopt;
    }
    return sound;
}

std::optional<PcmSound> VorbisReader::ReadFile(const std::filesystem::path& path, std::string& error) {
    auto bytes = ReadSoundBytes(path, error);
    if (!bytes) return std::nullopt;
    return Decode(*bytes, error);
}

bool VorbisReader::CheckFile(const std::filesystem::path& path, std::string& error) {
    auto head = ReadSoundHead(path, HEADER_BYTES, error);
    return head && CheckHeader(*head, error);
}

}  // namespace engine
