// The game's music: a cheerful loop written as note data (chords, bass, melody, drums).
#pragma once

#include <vector>

namespace synth {

constexpr double MUSIC_BPM = 120;
constexpr int MUSIC_BARS = 8;  // 4/4: 16 s at 120 beats a minute

// Renders the loop: exactly MUSIC_BARS bars long, with the tails of the last notes folded into
// the first bar, so playing it on repeat has no seam. Peak at `peakDb` dBFS.
std::vector<float> RenderMusicLoop(double peakDb = -3.0);

}  // namespace synth
