// rh-synth OUTDIR: writes every sound effect of the game as OUTDIR/<Name>.ogg (Ogg Vorbis, mono,
// 44.1 kHz) and the music loop as OUTDIR/../Music/Music.ogg.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "tools/synth/Effects.hpp"
#include "tools/synth/Music.hpp"
#include "tools/synth/Synth.hpp"
#include "tools/synth/VorbisWriter.hpp"

namespace fs = std::filesystem;

namespace {

// Both limits are themselves allowed lengths.
constexpr double MIN_EFFECT_SECONDS = 0.1;
constexpr double MAX_EFFECT_SECONDS = 1.5;

bool MakeFolder(const fs::path& dir) {
    std::error_code ec;
    // A folder that already exists is no error, so the tool can run again over its own output.
    fs::create_directories(dir, ec);
    if (ec) std::fprintf(stderr, "rh-synth: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
    return !ec;
}

// Writes `name`.ogg in `dir`, and removes the `name`.wav an older build may have left there (the
// game would load both).
bool Write(const fs::path& dir, std::string_view name, const std::vector<float>& samples) {
    const fs::path file = dir / (std::string(name) + ".ogg");
    if (!synth::WriteVorbis(file, samples, synth::SAMPLE_RATE)) {
        std::fprintf(stderr, "rh-synth: cannot write %s\n", file.c_str());
        return false;
    }
    std::error_code ec;
    // Runs only after the new file is written, so a failed write keeps the old sound. A missing
    // .wav is no error, and a failed removal is ignored.
    fs::remove(dir / (std::string(name) + ".wav"), ec);
    return true;
}

// Stops at the first effect that fails; files written before it stay.
bool WriteEffects(const fs::path& dir) {
    for (const synth::Recipe& recipe : synth::EffectRecipes()) {
        const double seconds = synth::Duration(recipe.layers);
        // The length comes from the layers alone, so a bad recipe is turned down before it is
        // rendered.
        if (seconds < MIN_EFFECT_SECONDS || seconds > MAX_EFFECT_SECONDS) {
            // A string_view need not end in a null character, so its length is passed along.
            std::fprintf(stderr, "rh-synth: effect %.*s lasts %.2f s, outside %.1f..%.1f s\n",
                         static_cast<int>(recipe.name.size()), recipe.name.data(), seconds, MIN_EFFECT_SECONDS,
                         MAX_EFFECT_SECONDS);
            return false;
        }
        if (!Write(dir, recipe.name, synth::RenderRecipe(recipe))) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: rh-synth OUTDIR\n"
                             "  writes OUTDIR/<Effect>.ogg for every effect and OUTDIR/../Music/Music.ogg\n");
        return 2;
    }
    const fs::path effectsDir = fs::path(argv[1]).lexically_normal();
    // Resolved by text alone: "out/Sounds" gives "out/Music", with or without a trailing slash.
    const fs::path musicDir = (effectsDir / ".." / "Music").lexically_normal();
    // Both folders must exist before any sound is rendered. Failures from here on exit with 1,
    // wrong usage with 2.
    if (!MakeFolder(effectsDir) || !MakeFolder(musicDir)) return 1;
    if (!WriteEffects(effectsDir)) return 1;
    if (!Write(musicDir, "Music", synth::RenderMusicLoop())) return 1;
    std::printf("rh-synth: %zu effects in %s, music in %s\n", synth::EffectRecipes().size(), effectsDir.c_str(),
                musicDir.c_str());
    return 0;
}
