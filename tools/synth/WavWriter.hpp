// Writes 16-bit mono PCM WAV files.
#pragma once

#include <filesystem>
#include <vector>

namespace synth {

// Samples in [-1, 1] (clamped). Returns false when the file cannot be written.
bool WriteWav(const std::filesystem::path& path, const std::vector<float>& samples, int sampleRate);

}  // namespace synth
