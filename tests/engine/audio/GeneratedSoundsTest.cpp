// Checks the files the synthesiser writes at build time, as the game will load them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "AudioTestUtil.hpp"
#include "engine/audio/WavReader.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

WavSound Load(const fs::path& file) {
    std::string error;
    std::optional<WavSound> sound = WavReader::ReadFile(file, error);
    EXPECT_TRUE(sound) << file << ": " << error;
    return sound ? *sound : WavSound{};
}

double PeakDb(const WavSound& s) {
    int peak = 0;
    for (std::int16_t v : s.samples) peak = std::max(peak, std::abs(static_cast<int>(v)));
    return 20 * std::log10(std::max(peak, 1) / 32768.0);
}

void ExpectGameFormat(const WavSound& s, const std::string& what) {
    EXPECT_EQ(s.sampleRate, 44100) << what;
    EXPECT_EQ(s.channels, 1) << what;
    EXPECT_EQ(s.bitsPerSample, 16) << what;
}

}  // namespace

TEST(GeneratedSounds, EveryEffectIsShortCleanAndAtTheSameLevel) {
    for (const std::string& name : audiotest::GameEffectNames()) {
        const WavSound s = Load(audiotest::GeneratedEffectsDir() / (name + ".wav"));
        if (s.samples.empty()) continue;
        ExpectGameFormat(s, name);
        EXPECT_GE(s.Seconds(), 0.1) << name;
        EXPECT_LE(s.Seconds(), 1.5) << name;
        EXPECT_NEAR(PeakDb(s), -3.0, 0.5) << name << " peaks away from -3 dBFS";
        // Starting and ending at silence: no click when a voice starts or is reused.
        EXPECT_LT(std::abs(s.samples.front()), 330) << name;
        EXPECT_LT(std::abs(s.samples.back()), 330) << name;
    }
}

TEST(GeneratedSounds, NoFileClips) {
    int files = 0;
    for (const fs::path& dir : {audiotest::GeneratedEffectsDir(), audiotest::GeneratedMusicDir()}) {
        for (const auto& entry : fs::directory_iterator(dir)) {
            if (entry.path().extension() != ".wav") continue;
            ++files;
            const WavSound s = Load(entry.path());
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
    const WavSound s = Load(audiotest::GeneratedMusicDir() / "Music.wav");
    ASSERT_FALSE(s.samples.empty());
    ExpectGameFormat(s, "Music");
    EXPECT_GE(s.Seconds(), 8.0);
    EXPECT_LE(s.Seconds(), 16.0);
    EXPECT_NEAR(PeakDb(s), -3.0, 0.5);
    // The step from the last sample back to the first must look like any step inside the loop.
    std::vector<int> steps;
    for (std::size_t i = 1; i < s.samples.size(); ++i) steps.push_back(std::abs(s.samples[i] - s.samples[i - 1]));
    std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
    const int typicalLargeStep = steps[steps.size() * 99 / 100];
    EXPECT_LE(std::abs(s.samples.front() - s.samples.back()), typicalLargeStep);
}
