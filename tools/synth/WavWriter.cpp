/*
 * Writes a 44-byte WAV header followed by the samples as 16-bit integers. All numbers go through
 * Put16, which emits the low byte first as the format requires, whatever the machine's own byte
 * order.
 */
#include "tools/synth/WavWriter.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace synth {

namespace {

void Put16(std::ofstream& f, std::uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    f.write(b, 2);
}

void Put32(std::ofstream& f, std::uint32_t v) {
    Put16(f, static_cast<std::uint16_t>(v & 0xFFFF));
    Put16(f, static_cast<std::uint16_t>(v >> 16));
}

}  // namespace

bool WriteWav(const std::filesystem::path& path, const std::vector<float>& samples, int sampleRate) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    f.write("RIFF", 4);
    // Counts everything after this field: 36 more header bytes plus the data. For 44100 samples
    // that is 36 + 88200 = 88236.
    Put32(f, 36 + dataBytes);
    f.write("WAVEfmt ", 8);
    Put32(f, 16);
    Put16(f, 1);  // PCM
    Put16(f, 1);  // mono
    Put32(f, static_cast<std::uint32_t>(sampleRate));
    Put32(f, static_cast<std::uint32_t>(sampleRate) * 2);
    Put16(f, 2);   // bytes per frame
    Put16(f, 16);  // bits per sample
    f.write("data", 4);
    Put32(f, dataBytes);
    for (float s : samples) {
        // Clamping first keeps the result within -32767..32767, so the narrowing below cannot
        // overflow.
        const long q = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        Put16(f, static_cast<std::uint16_t>(static_cast<std::int16_t>(q)));
    }
    return static_cast<bool>(f);
}

}  // namespace synth
