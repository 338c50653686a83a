/*
 * Makes WAV files for the audio tests and measures the sound that comes back. On the making side,
 * SineSamples feeds Pcm16, whose bytes become the data of a WavSpec; BuildWav wraps them in chunks
 * and WriteFile stores the result. BuildWav writes what the spec asks for even where the fields
 * disagree, which is how malformed files are made. The measuring functions take float samples, and
 * their ranges include from, exclude to and are clamped to the buffer. No state is kept between
 * calls.
 */
#include "AudioTestUtil.hpp"

#include <algorithm>
#include <cmath>
#include <complex>
#include <fstream>
#include <numbers>

namespace audiotest {

namespace {

// Low byte first, as RIFF requires; bits above the lowest 16 are dropped.
void Put16(std::vector<std::uint8_t>& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
// Copies exactly four characters and no terminator, so a shorter name needs padding, as in "fmt ".
void PutId(std::vector<std::uint8_t>& b, const char* id) { b.insert(b.end(), id, id + 4); }

// Transforms in place and without scaling. The size must be a power of two, because each pass
// doubles the block length until it reaches n.
void Fft(std::vector<std::complex<double>>& a) {
    const std::size_t n = a.size();
    // Puts the input in bit-reversed order; j counts with its bits mirrored. For n = 8, i = 1
    // pairs with j = 4. Swapping only when i < j keeps a pair from being swapped back.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> w = std::polar(1.0, -2.0 * std::numbers::pi / static_cast<double>(len));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> wk = 1;
            for (std::size_t k = 0; k < len / 2; ++k, wk *= w) {
                const auto u = a[i + k], v = a[i + k + len / 2] * wk;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
}

}  // namespace

std::vector<std::uint8_t> BuildWav(const WavSpec& spec) {
    std::vector<std::uint8_t> body;
    PutId(body, "WAVE");
    // An odd-sized chunk ahead of the format checks that a reader skips unknown chunks together
    // with their pad byte.
    if (spec.junkChunkFirst) {
        PutId(body, "LIST");
        Put32(body, 3);
        body.insert(body.end(), {'a', 'b', 'c', 0});  // 3 bytes and the pad byte
    }
    if (spec.withFormat) {
        // A negative blockAlign means derive it: 2 channels of 16 bits give 4. Other values are
        // written as they are, and the byte rate follows them.
        const int align = spec.blockAlign >= 0 ? spec.blockAlign : spec.channels * spec.bits / 8;
        PutId(body, "fmt ");
        // The extensible form adds 2 + 2 + 4 + 2 + 14 = 24 bytes to the basic 16.
        Put32(body, spec.extensible ? 40 : 16);
        Put16(body, spec.extensible ? 0xFFFE : spec.formatTag);
        Put16(body, spec.channels);
        Put32(body, spec.sampleRate);
        Put32(body, spec.sampleRate * static_cast<std::uint32_t>(align));
        Put16(body, static_cast<std::uint32_t>(align));
        Put16(body, spec.bits);
        if (spec.extensible) {
            Put16(body, 22);  // extension size
            Put16(body, spec.bits);
            Put32(body, 0);   // channel mask
            // The real format tag forms the first two bytes of the 16-byte subformat id; the fixed
            // tail completes it.
            Put16(body, spec.formatTag);
            const std::uint8_t guidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
            body.insert(body.end(), guidTail, guidTail + 14);
        }
    }
    if (spec.withData) {
        PutId(body, "data");
        Put32(body, static_cast<std::uint32_t>(spec.data.size()));
        body.insert(body.end(), spec.data.begin(), spec.data.end());
        // Chunks start on even offsets. The pad byte isn't part of the chunk's own size but does
        // count in the RIFF size.
        if (spec.data.size() & 1) body.push_back(0);
    }
    std::vector<std::uint8_t> file;
    PutId(file, "RIFF");
    Put32(file, static_cast<std::uint32_t>(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    // Cutting comes last, so the sizes in the headers still describe the whole file. The min turns
    // an oversized cut into an empty file instead of an underflow.
    file.resize(file.size() - std::min(spec.cutBytes, file.size()));
    return file;
}

std::vector<std::uint8_t> Pcm16(const std::vector<std::int16_t>& samples) {
    std::vector<std::uint8_t> bytes;
    for (std::int16_t s : samples) Put16(bytes, static_cast<std::uint16_t>(s));
    return bytes;
}

std::vector<std::int16_t> SineSamples(double freq, double seconds, double amplitude, int sampleRate) {
    std::vector<std::int16_t> s(static_cast<std::size_t>(seconds * sampleRate));
    for (std::size_t i = 0; i < s.size(); ++i) {
        // An amplitude of 0.5 peaks at 16384. Values above 1 would leave the 16-bit range.
        s[i] = static_cast<std::int16_t>(std::lround(amplitude * 32767 * std::sin(2 * std::numbers::pi * freq * i / sampleRate)));
    }
    return s;
}

void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    // Replaces any existing content, and the file is closed on return, so a reader opened next
    // sees the new bytes.
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

double Rms(const std::vector<float>& s, std::size_t from, std::size_t to) {
    to = std::min(to, s.size());
    if (from >= to) return 0;
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

double Peak(const std::vector<float>& s) {
    double p = 0;
    for (float v : s) p = std::max(p, double(std::fabs(v)));
    return p;
}

// Returns one past the last sample that reaches the floor, or 0 when none does, so it works
// directly as a length or a range end.
std::size_t LastAudible(const std::vector<float>& s, float floor) {
    std::size_t i = s.size();
    while (i > 0 && std::fabs(s[i - 1]) < floor) --i;
    return i;
}

double ZeroCrossingRate(const std::vector<float>& s, std::size_t from, std::size_t to) {
    to = std::min(to, s.size());
    // At least two samples are needed for a crossing.
    if (to <= from + 1) return 0;
    int crossings = 0;
    // Zero counts as positive, so touching zero from above is no crossing.
    for (std::size_t i = from + 1; i < to; ++i) crossings += (s[i - 1] < 0) != (s[i] < 0);
    return crossings / static_cast<double>(to - from);
}

std::vector<double> Spectrogram(const std::vector<float>& s, std::size_t frames) {
    constexpr std::size_t N = 1024, HOP = 512, BANDS = 24;
    constexpr double SR = 44100, LOW = 60, HIGH = 16000;
    // One row of 24 bands per window, rows in time order. The size depends only on frames, so any
    // two results line up.
    std::vector<double> out(frames * BANDS, 0.0);
    for (std::size_t f = 0; f < frames; ++f) {
        std::vector<std::complex<double>> buf(N);
        for (std::size_t i = 0; i < N; ++i) {
            const std::size_t at = f * HOP + i;
            const double hann = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / (N - 1));
            // Windows past the end of the sound are filled with zeros.
            buf[i] = at < s.size() ? s[at] * hann : 0.0;
        }
        Fft(buf);
        // Leaves out the constant part and the upper half, which mirrors the lower for real input.
        for (std::size_t k = 1; k < N / 2; ++k) {
            const double hz = k * SR / N;
            if (hz < LOW || hz >= HIGH) continue;
            // Bands are equally wide in pitch: 1000 Hz falls in band 12. Since hz stays below
            // HIGH, the index never passes 23.
            const auto band = static_cast<std::size_t>(std::log(hz / LOW) / std::log(HIGH / LOW) * BANDS);
            out[f * BANDS + band] += std::abs(buf[k]);
        }
    }
    return out;
}

double CosineSimilarity(const std::vector<double>& a, const std::vector<double>& b) {
    double dot = 0, na = 0, nb = 0;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) dot += a[i] * b[i];
    for (double v : a) na += v * v;
    for (double v : b) nb += v * v;
    // Loudness cancels out, so only the shape counts. A silent input gives 0 rather than a
    // division by zero.
    return na > 0 && nb > 0 ? dot / std::sqrt(na * nb) : 0.0;
}

}  // namespace audiotest
