/*
 * Turns tables of chords, melody notes and drum beats into one looping buffer of samples.
 * Positions are counted in beats and multiplied by BEAT to get seconds, while pitches are MIDI
 * numbers. Notes and hits become layers that LoopWriter mixes into a shared buffer with wrapping
 * on, so whatever runs past the end rings into the start. The buffer needs its full length before
 * the first layer is added, and the peak is scaled last because only the finished sum has the
 * final peak.
 */
#include "tools/synth/Music.hpp"

#include <cmath>

#include "tools/synth/Synth.hpp"

namespace synth {

namespace {

constexpr double BEAT = 60.0 / MUSIC_BPM;

struct Chord {
    int root;  // MIDI note of the root in the bass octave
    bool minor;
};

// C G Am F | C G F G: the last bar leans back into the first.
constexpr Chord PROGRESSION[MUSIC_BARS] = {{48, false}, {43, false}, {45, true}, {41, false},
                                          {48, false}, {43, false}, {41, false}, {43, false}};

struct Note {
    double beat;   // from the start of the loop
    double beats;  // length
    int midi;
};

// Beats run from 0 to 32, four for each bar of the progression; the last note starts at 31 and
// lasts 1, so it ends exactly on the loop point. A change to MUSIC_BARS needs a matching change
// here.
constexpr Note MELODY[] = {
    {0, 1, 76},   {1, 0.5, 79},  {1.5, 0.5, 81}, {2, 1, 79},    {3, 0.5, 76},  {3.5, 0.5, 74},
    {4, 1.5, 74}, {5.5, 0.5, 76}, {6, 1, 79},    {7, 1, 74},
    {8, 1, 72},   {9, 0.5, 76},  {9.5, 0.5, 79}, {10, 1.5, 81}, {11.5, 0.5, 79},
    {12, 1, 77},  {13, 1, 76},   {14, 2, 72},
    {16, 0.5, 76}, {16.5, 0.5, 79}, {17, 0.5, 84}, {17.5, 0.5, 79}, {18, 1, 81}, {19, 1, 79},
    {20, 1, 79},  {21, 0.5, 81}, {21.5, 0.5, 79}, {22, 1, 76},  {23, 1, 74},
    {24, 1, 72},  {25, 0.5, 74}, {25.5, 0.5, 76}, {26, 1, 77},  {27, 1, 81},
    {28, 1.5, 79}, {29.5, 0.5, 77}, {30, 1, 74}, {31, 1, 71},
};

// Bass figure for one bar: beat within the bar and interval above the root.
constexpr struct { double beat; int interval; } BASS_FIGURE[] = {{0, 0}, {1, 0}, {1.5, 12}, {2, 0}, {3, 7}, {3.5, 12}};

class LoopWriter {
public:
    explicit LoopWriter(std::vector<float>& out) : out(out) {}
    // The counter gives successive layers different noise seeds. They depend on call order, so
    // inserting a layer changes the noise of those added after it.
    void Add(const Layer& layer) { RenderLayer(layer, ++seed * 2654435761u, out, true); }

private:
    std::vector<float>& out;
    std::uint32_t seed = 0;
};

void AddMelody(LoopWriter& w) {
    for (const Note& n : MELODY) {
        // The extra 0.1 s matches the release, so a note fades after its written length,
        // overlapping the next one. The final note ends at 16.1 s and wraps 0.1 s into the start.
        const double start = n.beat * BEAT, length = n.beats * BEAT + 0.1, f = MidiToHz(n.midi);
        const Envelope env{.attack = 0.005, .decay = 0.3, .sustain = 0.35, .release = 0.1};
        w.Add({.start = start, .length = length, .freq = f, .gain = 0.4, .env = env, .vibratoRate = 5, .vibratoDepth = 0.08});
        w.Add({.wave = Wave::Triangle, .start = start, .length = length, .freq = f * 2, .gain = 0.08, .env = env});
        w.Add({.wave = Wave::Square, .start = start, .length = length, .freq = f, .gain = 0.08, .env = env,
               .filter = Filter::LowPass, .cutoff = 2500, .cutoffEnd = 900});
    }
}

void AddBassAndChords(LoopWriter& w) {
    for (int bar = 0; bar < MUSIC_BARS; ++bar) {
        const Chord c = PROGRESSION[bar];
        const double barStart = bar * 4 * BEAT;
        for (const auto& b : BASS_FIGURE) {
            // A root of 48 with interval 7 plays MIDI 43. At 0.45 of a beat, each note ends before
            // the next, which comes at least half a beat later.
            w.Add({.wave = Wave::Triangle, .start = barStart + b.beat * BEAT, .length = 0.45 * BEAT,
                   .freq = MidiToHz(c.root - 12 + b.interval), .gain = 0.5,
                   .env = {.attack = 0.004, .decay = 0.15, .sustain = 0.5, .release = 0.05}});
        }
        // Off-beat chord stabs, one octave and a bit above the bass.
        const int triad[] = {c.root + 24, c.root + 24 + (c.minor ? 3 : 4), c.root + 24 + 7};
        // Stabs fall on 0.5, 1.5, 2.5 and 3.5, between the main beats. For the minor root 45 the
        // triad is 69, 72, 76.
        for (double beat = 0.5; beat < 4; beat += 1) {
            for (int midi : triad) {
                w.Add({.wave = Wave::Triangle, .start = barStart + beat * BEAT, .length = 0.4 * BEAT,
                       .freq = MidiToHz(midi), .gain = 0.12,
                       .env = {.attack = 0.003, .decay = 0.08, .sustain = 0.2, .release = 0.05}});
            }
        }
    }
}

void AddDrums(LoopWriter& w) {
    for (int bar = 0; bar < MUSIC_BARS; ++bar) {
        const double barStart = bar * 4 * BEAT;
        for (double beat : {0.0, 2.0}) {
            w.Add({.start = barStart + beat * BEAT, .length = 0.2, .freq = 150, .freqEnd = 48, .glide = 0.06,
                   .gain = 0.8, .env = {.attack = 0.001, .decay = 0.07, .sustain = 0, .release = 0.05}});
        }
        // Bars count from 0, so this picks bars 3 and 7.
        if (bar % 4 == 3) {  // a pickup kick at the end of each phrase
            w.Add({.start = barStart + 3.5 * BEAT, .length = 0.2, .freq = 150, .freqEnd = 48, .glide = 0.06,
                   .gain = 0.6, .env = {.attack = 0.001, .decay = 0.07, .sustain = 0, .release = 0.05}});
        }
        for (double beat : {1.0, 3.0}) {
            w.Add({.wave = Wave::Noise, .start = barStart + beat * BEAT, .length = 0.14, .gain = 0.35,
                   .env = {.attack = 0.001, .decay = 0.04, .sustain = 0, .release = 0.05},
                   .filter = Filter::BandPass, .cutoff = 1600, .resonance = 0.8});
        }
        for (int eighth = 0; eighth < 8; ++eighth) {
            // Odd eighths, the off-beats, are louder than those on the beat.
            w.Add({.wave = Wave::Noise, .start = barStart + eighth * 0.5 * BEAT, .length = 0.04,
                   .gain = eighth % 2 ? 0.14 : 0.08, .env = {.attack = 0.001, .decay = 0.012, .sustain = 0, .release = 0.02},
                   .filter = Filter::HighPass, .cutoff = 7000});
        }
    }
}

}  // namespace

std::vector<float> RenderMusicLoop(double peakDb) {
    // Eight bars of four half-second beats make 16 s, or 705600 samples. This size is also the
    // wrap point.
    std::vector<float> out(static_cast<std::size_t>(std::lround(MUSIC_BARS * 4 * BEAT * SAMPLE_RATE)), 0.0f);
    LoopWriter writer(out);
    AddDrums(writer);
    AddBassAndChords(writer);
    AddMelody(writer);
    Normalise(out, peakDb);
    return out;
}

}  // namespace synth
