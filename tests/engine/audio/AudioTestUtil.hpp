// Helpers shared by the audio tests: the game's effect names, WAV files built byte by byte,
// and a few measurements of rendered signals.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace audiotest {

inline const std::vector<std::string>& GameEffectNames() {
    static const std::vector<std::string> names = {
        "BreakableWall", "BubblePop", "Death", "End", "Fire", "Fireworks", "GPS", "GateTaken",
        "Jump", "Landscape", "Nuke", "Photo", "Plane", "Punch1", "Shape", "Shoot",
        "TimeResume", "TimeStop", "UIPop", "Win", "Wind", "Woosh", "Woosh2", "WooshSmall"};
    return names;
}

inline std::filesystem::path GeneratedEffectsDir() { return std::filesystem::path(RH_GENERATED_DIR) / "Sounds/Effects"; }
inline std::filesystem::path GeneratedMusicDir() { return std::filesystem::path(RH_GENERATED_DIR) / "Sounds/Music"; }

// The fields of a WAV file, each settable to something wrong.
struct WavSpec {
    std::uint16_t formatTag = 1;
    std::uint16_t channels = 1;
    std::uint32_t sampleRate = 44100;
    std::uint16_t bits = 16;
    int blockAlign = -1;               // -1: consistent with channels and bits
    std::vector<std::uint8_t> data;    // raw sample bytes
    bool withFormat = true;
    bool withData = true;
    bool extensible = false;           // WAVE_FORMAT_EXTENSIBLE wrapping `formatTag`
    bool junkChunkFirst = false;       // an odd-sized chunk before 'fmt ' (exercises padding)
    std::size_t cutBytes = 0;          // bytes removed from the end (a truncated file)
};

std::vector<std::uint8_t> BuildWav(const WavSpec& spec);
std::vector<std::uint8_t> Pcm16(const std::vector<std::int16_t>& samples);
std::vector<std::int16_t> SineSamples(double freq, double seconds, double amplitude, int sampleRate = 44100);
void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

double Rms(const std::vector<float>& s, std::size_t from = 0, std::size_t to = SIZE_MAX);
double Peak(const std::vector<float>& s);
// One past the last sample louder than `floor`: where a rendered sound has died away.
std::size_t LastAudible(const std::vector<float>& s, float floor = 1e-3f);
// Sign changes per sample in [from, to).
double ZeroCrossingRate(const std::vector<float>& s, std::size_t from, std::size_t to);
// Magnitudes in log-spaced bands over short frames: a coarse picture of how a sound evolves.
std::vector<double> Spectrogram(const std::vector<float>& s, std::size_t frames);
double CosineSimilarity(const std::vector<double>& a, const std::vector<double>& b);

}  // namespace audiotest
