/*
 * Turns RIFF/WAVE data into 16-bit samples, or only checks that it could. ReadLayout walks the
 * chunks through a source, either memory or an open file, and yields a validated format plus the
 * position and size of the samples. Parse then converts from that layout, while CheckFile stops at
 * it, so decoding and checking share one set of rules. Multi-byte values are put together from
 * single bytes, low byte first.
 */
#include "engine/audio/WavReader.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <system_error>

#include "engine/audio/SoundBytes.hpp"

namespace engine {

namespace {

constexpr std::uint16_t FORMAT_PCM = 1;
constexpr std::uint16_t FORMAT_FLOAT = 3;
constexpr std::uint16_t FORMAT_EXTENSIBLE = 0xFFFE;
constexpr std::uint32_t MAX_SAMPLE_RATE = 384000;

using Bytes = std::span<const std::uint8_t>;

// No bounds check here or in the helpers below: callers make sure the bytes exist first.
std::uint16_t U16(Bytes b, std::size_t at) { return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8)); }
std::uint32_t U32(Bytes b, std::size_t at) { return U16(b, at) | (static_cast<std::uint32_t>(U16(b, at + 2)) << 16); }
bool IdIs(Bytes b, std::size_t at, const char* id) { return std::memcmp(b.data() + at, id, 4) == 0; }

// Chunk ids come from the file: show them without control characters.
std::string Printable(Bytes b, std::size_t at) {
    std::string id;
    for (std::size_t i = 0; i < 4; ++i) id += (b[at + i] >= 32 && b[at + i] < 127) ? static_cast<char>(b[at + i]) : '?';
    return id;
}

struct Format {
    std::uint16_t tag = 0;
    int channels = 0;
    std::uint32_t sampleRate = 0;
    int blockAlign = 0;
    int bits = 0;
};

// Accepts a format only when the later steps can rely on it: one or two channels, a sample width
// ToInt16 handles, and a block align that agrees with both. That makes `blockAlign` at least 1, so
// it can be divided by.
std::optional<Format> ParseFormat(Bytes chunk, std::string& error) {
    if (chunk.size() < 16) {
        error = fmt::format("'fmt ' chunk is too short ({} bytes)", chunk.size());
        return std::nullopt;
    }
    Format f{U16(chunk, 0), U16(chunk, 2), U32(chunk, 4), U16(chunk, 12), U16(chunk, 14)};
    // The extensible tag only says that the real one is stored further on; once swapped in, it
    // passes through the same checks as a plain tag.
    if (f.tag == FORMAT_EXTENSIBLE) {
        if (chunk.size() < 40) {
            error = "extensible 'fmt ' chunk is too short";
            return std::nullopt;
        }
        f.tag = U16(chunk, 24);  // first two bytes of the sub-format GUID
    }
    // The order matters: block align is compared last, when channels and bits are known to be
    // good. Stereo 24-bit, for example, needs 2 * 24 / 8 = 6.
    if (f.tag != FORMAT_PCM && f.tag != FORMAT_FLOAT) {
        error = fmt::format("unsupported encoding (format tag {:#06x}); only PCM and float are read", f.tag);
    } else if (f.channels < 1 || f.channels > 2) {
        error = fmt::format("{} channels; only mono and stereo are read", f.channels);
    } else if (f.sampleRate == 0 || f.sampleRate > MAX_SAMPLE_RATE) {
        error = fmt::format("sample rate {} Hz is out of range", f.sampleRate);
    } else if (f.tag == FORMAT_PCM ? (f.bits != 8 && f.bits != 16 && f.bits != 24 && f.bits != 32) : f.bits != 32) {
        error = fmt::format("{}-bit {} samples are not supported", f.bits, f.tag == FORMAT_PCM ? "PCM" : "float");
    } else if (f.blockAlign != f.channels * f.bits / 8) {
        error = fmt::format("block align {} does not match {} channels of {} bits", f.blockAlign, f.channels, f.bits);
    } else {
        return f;
    }
    return std::nullopt;
}

// Integer samples wider than 16 bits keep their top two bytes, without rounding. Floats are
// clamped and scaled by 32767, so 0.5 becomes 16384 and -1.0 becomes -32767.
std::int16_t ToInt16(const std::uint8_t* p, const Format& f) {
    if (f.tag == FORMAT_FLOAT) {
        float v;
        std::memcpy(&v, p, 4);
        // Tested before the clamp, which lets NaN through, and lround has no defined result for
        // NaN.
        if (!std::isfinite(v)) return 0;
        return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
    }
    switch (f.bits) {
        // 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
        case 8: return static_cast<std::int16_t>((p[0] - 128) * 256);  // 8-bit WAV is unsigned
        case 16: return static_cast<std::int16_t>(p[0] | (p[1] << 8));
        case 24: return static_cast<std::int16_t>(p[1] | (p[2] << 8));
        default: return static_cast<std::int16_t>(p[2] | (p[3] << 8));
    }
}

// Where a file's sound is: its format and the place of its samples.
struct Layout {
    Format format;
    std::size_t dataAt = 0, dataSize = 0;
};

// The chunks of a WAV file as read through `source`, which knows the file's size and hands out
// `n` bytes from a position (an in-memory file, or one on disk read a chunk header at a time).
template <class Source>
std::optional<Layout> ReadLayout(Source& source, std::string& error) {
    const std::size_t size = source.size();
    Bytes head = size >= 12 ? source.Read(0, 12) : Bytes{};
    if (head.size() < 12 || !IdIs(head, 0, "RIFF") || !IdIs(head, 8, "WAVE")) {
        error = "not a RIFF/WAVE file";
        return std::nullopt;
    }
    std::optional<Format> format;
    std::optional<Layout> layout;
    // The RIFF size field is often wrong in the wild; the chunks themselves are trusted instead.
    for (std::size_t pos = 12; pos + 8 <= size;) {
        Bytes header = source.Read(pos, 8);
        if (header.size() < 8) break;
        const std::size_t length = U32(header, 4), body = pos + 8;
        // The loop condition keeps `body` within `size`, so the subtraction cannot wrap.
        if (length > size - body) {
            error = fmt::format("chunk '{}' claims {} bytes but only {} remain (truncated file)", Printable(header, 0),
                                length, size - body);
            return std::nullopt;
        }
        if (IdIs(header, 0, "fmt ")) {
            // With a file source this read reuses the buffer `header` points into, so `header`
            // must not be used after it in this branch.
            Bytes chunk = source.Read(body, length);
            if (chunk.size() < length) {
                error = "cannot read it";
                return std::nullopt;
            }
            format = ParseFormat(chunk, error);
            if (!format) return std::nullopt;
        } else if (IdIs(header, 0, "data")) {
            // Only the place is noted; the format is filled in after the loop, so 'data' may come
            // before 'fmt '. If either chunk repeats, the last one counts.
            layout = Layout{{}, body, length};
        }
        // A 5-byte chunk with its body at 44 puts the next header at 50. A missing pad byte at the
        // end of the file only ends the loop.
        pos = body + length + (length & 1);  // chunks are padded to even sizes
    }
    if (!format) {
        error = "no 'fmt ' chunk";
        return std::nullopt;
    }
    if (!layout) {
        error = "no 'data' chunk";
        return std::nullopt;
    }
    layout->format = *format;
    // Less than one whole frame counts as no samples.
    if (layout->dataSize / static_cast<std::size_t>(format->blockAlign) == 0) {
        error = "no samples";
        return std::nullopt;
    }
    return layout;
}

struct MemorySource {
    Bytes bytes;
    std::size_t size() const { return bytes.size(); }
    // `at` must not be past the end, or the subtraction wraps; ReadLayout checks positions before
    // asking.
    Bytes Read(std::size_t at, std::size_t n) const { return bytes.subspan(at, std::min(n, bytes.size() - at)); }
};

struct FileSource {
    std::ifstream& in;
    std::size_t bytes;
    std::vector<std::uint8_t> buffer;
    std::size_t size() const { return bytes; }
    // The returned span views `buffer` and is valid only until the next Read. A failed read gives
    // an empty span, which ReadLayout recognises by its size.
    Bytes Read(std::size_t at, std::size_t n) {
        buffer.resize(std::min(n, bytes - at));
        in.clear();
        in.seekg(static_cast<std::streamoff>(at));
        if (!in.read(reinterpret_cast<char*>(buffer.data()), static_cast<std::streamsize>(buffer.size()))) return {};
        return buffer;
    }
};

// Validates the file and, when `out` is given, converts its samples into it.
bool Parse(Bytes bytes, std::string& error, PcmSound* out) {
    MemorySource source{bytes};
    std::optional<Layout> layout = ReadLayout(source, error);
    if (!layout) return false;
    if (!out) return true;
    const Format& format = layout->format;
    // Rounds down, dropping a partial last frame: 10 bytes at block align 4 give 2 frames, and the
    // last 2 bytes are ignored.
    const std::size_t frames = layout->dataSize / static_cast<std::size_t>(format.blockAlign);
    const std::uint8_t* data = bytes.data() + layout->dataAt;
    PcmSound& sound = *out;
    sound.sampleRate = static_cast<int>(format.sampleRate);
    sound.channels = format.channels;
    sound.bitsPerSample = format.bits;
    const std::size_t count = frames * static_cast<std::size_t>(format.channels);
    const std::size_t width = static_cast<std::size_t>(format.bits / 8);
    sound.samples.resize(count);
    // Channels are already interleaved in the file, so stepping one sample width at a time keeps
    // their order.
    for (std::size_t i = 0; i < count; ++i) sound.samples[i] = ToInt16(data + i * width, format);
    return true;
}

}  // namespace

std::optional<PcmSound> WavReader::Decode(Bytes bytes, std::string& error) {
    PcmSound sound;
    if (!Parse(bytes, error, &sound)) return std::nullopt;
    return sound;
}

bool WavReader::Check(Bytes bytes, std::string& error) { return Parse(bytes, error, nullptr); }

std::optional<PcmSound> WavReader::ReadFile(const std::filesystem::path& path, std::string& error) {
    auto bytes = ReadSoundBytes(path, error);
    if (!bytes) return std::nullopt;
    return Decode(*bytes, error);
}

// Reads the chunk headers and the format only: checking a file costs no more than its header.
bool WavReader::CheckFile(const std::filesystem::path& path, std::string& error) {
    std::optional<std::uintmax_t> size = SoundFileSize(path, error);
    if (!size) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read it";
        return false;
    }
    // The size taken above bounds the reads; if the file has shrunk since, they come back empty
    // and the check fails unless both chunks were already found.
    FileSource source{in, static_cast<std::size_t>(*size), {}};
    return ReadLayout(source, error).has_value();
}

}  // namespace engine
