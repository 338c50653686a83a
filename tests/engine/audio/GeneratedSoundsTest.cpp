// Checks the files the synthesiser writes at build time, as the game will load them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "AudioTestUtil.hpp"
#include "engine/audio/SoundFile.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

PcmSound Load(const fs::path& file) {
    std::string error;
    std::optional<PcmSound> sound = SoundFile::Read(file, error);
    EXPECT_TRUE(sound) << file << ": " << error;
    return sound ? *sound : PcmSound{};
}

double PeakDb(const PcmSound& s) {
    int peak = 0;
    for (std::int16_t v : s.samples) peak = std::max(peak, std::abs(static_cast<int>(v)));
    return 20 * std::log10(std::max(peak, 1) / 32768.0);
}

void ExpectGameFormat(const PcmSound& s, const std::string& what) {
    EXPECT_EQ(s.sampleRate, 44100) << what;
    EXPECT_EQ(s.channels, 1) << what;
}

}  // namespace

TEST(GeneratedSounds, EveryEffectIsShortCleanAndAtTheSameLevel) {
    for (const std::string& name : audiotest::GameEffectNames()) {
        const PcmSound s = Load(audiotest::GeneratedEffectsDir() / (name + ".ogg"));
        if (s.samples.empty()) continue;
        ExpectGameFormat(s, name);
        EXPECT_GE(s.Seconds(), 0.1) << name;
        EXPECT_LE(s.Seconds(), 1.5) << name;
        // The synthesiser sets every peak to -3 dBFS; lossy coding moves a noisy sound's peak by
        // up to ~1.5 dB while its loudness stays.
        EXPECT_NEAR(PeakDb(s), -3.0, 2.0) << name << " peaks away from -3 dBFS";
        // Starting and ending at silence: no click when a voice starts or is reused. An attack
        // right at the start leaves a little coding noise on the first sample (pre-echo), far
        // below the step a missing fade-in makes (the sound's full level).
        const int peak = *std::max_element(s.samples.begin(), s.samples.end(),
                                           [](std::int16_t a, std::int16_t b) { return std::abs(a) < std::abs(b); });
        EXPECT_LT(std::abs(s.samples.front()), std::abs(peak) / 16) << name;
        EXPECT_LT(std::abs(s.samples.back()), 330) << name;
    }
}

TEST(GeneratedSounds, NoFileClips) {
    int files = 0;
    for (const fs::path& dir : {audiotest::GeneratedEffectsDir(), audiotest::GeneratedMusicDir()}) {
        for (const auto& entry : fs::directory_iterator(dir)) {
            if (entry.path().extension() != ".ogg") continue;
            ++files;
            const PcmSound s = Load(entry.path());
            EXPECT_LT(PeakDb(s), -0.5) << entry.path();
            // A run of full-scale samples is what clipping leaves behind.
            const auto clipped = std::count_if(s.samples.begin(), s.samples.end(),
                                               [](std::int16_t v) { return v >= 32767 || v <= -32767; });
            EXPECT_EQ(clipped, 0) << entry.path();
        }
    }
    EXPECT_EQ(files, 26);
}

TEST(GeneratedSounds, MusicIsALoopWithoutASeam) {
    const PcmSound s = Load(audiotest::GeneratedMusicDir() / "Music.ogg");
    ASSERT_FALSE(s.samples.empty());
    ExpectGameFormat(s, "Music");
    // Eight bars at 120 beats a minute to the sample: the encoder neither pads nor trims a loop.
    EXPECT_EQ(s.Frames(), std::size_t(16 * 44100));
    EXPECT_NEAR(PeakDb(s), -3.0, 0.5);
    // The step from the last sample back to the first must look like any step inside the loop.
    std::vector<int> steps;
    for (std::size_t i = 1; i < s.samples.size(); ++i) steps.push_back(std::abs(s.samples[i] - s.samples[i - 1]));
    std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
    const int typicalLargeStep = steps[steps.size() * 99 / 100];
    EXPECT_LE(std::abs(s.samples.front() - s.samples.back()), typicalLargeStep);
}
