// Writes mono Ogg Vorbis files (libvorbis), the form the game ships its sounds in: a tenth of
// the bytes of 16-bit PCM, which matters most for the page's download.
#pragma once

#include <filesystem>
#include <vector>

namespace synth {

// Vorbis's variable-bitrate quality, -0.1..1 (0.2 is oggenc's -q 2): clean for these synthetic
// sounds at about 9 KB a second of mono.
constexpr float VORBIS_QUALITY = 0.2f;

// Samples in [-1, 1] (clamped). The decoded file has exactly samples.size() frames, so a loop
// stays a loop. Returns false when the file cannot be written or the encoder refuses the rate.
bool WriteVorbis(const std::filesystem::path& path, const std::vector<float>& samples, int sampleRate,
                 float quality = VORBIS_QUALITY);

}  // namespace synth
