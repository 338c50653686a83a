#include "engine/audio/VorbisReader.hpp"

#include <fmt/format.h>

#include <algorithm>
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

namespace {

// The decoder over `bytes`: a caller's, or those of `keep` (moved in, so they live as long as it).
class VorbisStream final : public SoundStream {
public:
    static std::unique_ptr<VorbisStream> Open(Bytes bytes, std::string& error, std::vector<std::uint8_t> keep = {}) {
        if (!VorbisReader::CheckHeader(bytes, error)) return nullptr;
        if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
            error = fmt::format("it is too large ({} bytes)", bytes.size());
            return nullptr;
        }
        std::unique_ptr<VorbisStream> stream(new VorbisStream());
        stream->kept_ = std::move(keep);  // the vector's storage moves with it: `bytes` still points into it
        // The decoder works in memory handed to it rather than the heap and the stack: nothing it
        // holds outlives `arena_` (its failure paths leak heap blocks), and a page's small stack
        // never carries its frames' buffers. The arena grows until the stream's codebooks fit.
        int code = VORBIS_outofmem;
        for (std::size_t size = MIN_ARENA_BYTES; !stream->vorbis_ && code == VORBIS_outofmem && size <= MAX_ARENA_BYTES;
             size *= 2) {
            stream->arena_.assign(size, 0);
            const stb_vorbis_alloc memory{stream->arena_.data(), static_cast<int>(stream->arena_.size())};
            stream->vorbis_.reset(stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &code, &memory));
        }
        if (!stream->vorbis_) {
            error = Reason(code);
            return nullptr;
        }
        const stb_vorbis_info info = stb_vorbis_get_info(stream->vorbis_.get());
        if (!CheckFormat(info.channels, static_cast<long>(info.sample_rate), error)) return nullptr;
        stream->frames_ = stb_vorbis_stream_length_in_samples(stream->vorbis_.get());
        if (stream->frames_ > VorbisReader::MAX_FRAMES) {
            error = fmt::format("it lasts too long ({} frames)", stream->frames_);
            return nullptr;
        }
        stream->sampleRate_ = static_cast<int>(info.sample_rate);
        stream->channels_ = info.channels;
        return stream;
    }

    // The length its headers give (a damaged stream may hold fewer).
    std::size_t frames() const { return frames_; }

    std::size_t Read(std::int16_t* out, std::size_t frames) override {
        std::size_t done = 0;
        while (done < frames) {
            const std::size_t want = std::min(frames - done, FRAMES_PER_READ) * static_cast<std::size_t>(channels_);
            const int got = stb_vorbis_get_samples_short_interleaved(vorbis_.get(), channels_,
                                                                     out + done * static_cast<std::size_t>(channels_),
                                                                     static_cast<int>(want));
            if (got <= 0) break;
            done += static_cast<std::size_t>(got);
        }
        return done;
    }

    void Rewind() override { stb_vorbis_seek_start(vorbis_.get()); }

private:
    VorbisStream() = default;
    std::vector<std::uint8_t> kept_;
    std::vector<char> arena_;
    std::unique_ptr<stb_vorbis, CloseVorbis> vorbis_;
    std::size_t frames_ = 0;
};

}  // namespace

std::optional<PcmSound> VorbisReader::Decode(Bytes bytes, std::string& error) {
    std::unique_ptr<VorbisStream> stream = VorbisStream::Open(bytes, error);
    if (!stream) return std::nullopt;
    PcmSound sound;
    sound.sampleRate = stream->sampleRate();
    sound.channels = stream->channels();
    const std::size_t channels = static_cast<std::size_t>(sound.channels);
    sound.samples.reserve(stream->frames() * channels);
    std::vector<std::int16_t> block(FRAMES_PER_READ * channels);
    for (;;) {
        const std::size_t frames = stream->Read(block.data(), FRAMES_PER_READ);
        if (frames == 0) break;
        sound.samples.insert(sound.samples.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(frames * channels));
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

std::unique_ptr<SoundStream> VorbisReader::OpenStream(std::vector<std::uint8_t> bytes, std::string& error) {
    const Bytes view(bytes);
    return VorbisStream::Open(view, error, std::move(bytes));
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
