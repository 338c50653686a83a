/*
 * Describes the game's sound effects as data: a recipe is a name with a list of layers, and a
 * layer is one wave with its time, pitch sweep, envelope and filter. No audio is computed here.
 * Small helpers build layers for recurring sounds: Notes, Bell and Pluck return lists, Burst and
 * Thump a single layer, and Concat joins lists into one. BuildRecipes puts these together with
 * layers written out in full, and EffectRecipes builds the table once and shares it.
 */
#include "tools/synth/Effects.hpp"

#include <initializer_list>

namespace synth {

namespace {

using W = Wave;
using F = Filter;

// Flattens several lists into one, keeping their order. It lets a recipe mix helpers that return
// whole lists with layers written by hand; in the latter case the layers need a pair of braces of
// their own to form a list.
std::vector<Layer> Concat(std::initializer_list<std::vector<Layer>> parts) {
    std::vector<Layer> all;
    // The elements of an initializer list are const, so the layers are copied, not moved.
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Notes are written as bare triples, so the order of the fields matters: {0.24, 0.22, 66} starts
// at 0.24, lasts 0.22 and plays note 66. The pitch is a double, which leaves room for notes
// between two semitones.
struct NoteAt {
    double start, length, midi;
};

// One copy of `instrument` per note, at the note's time, length and pitch (times `ratio`).
std::vector<Layer> Notes(const Layer& instrument, std::initializer_list<NoteAt> notes, double ratio = 1.0) {
    std::vector<Layer> layers;
    for (const NoteAt& n : notes) {
        // Works on a copy, so wave, gain, envelope and filter carry over from the instrument while
        // start, length and pitch are replaced. A freqEnd set on the instrument would not follow
        // the note but stay the same for all of them.
        Layer l = instrument;
        l.start = n.start;
        l.length = n.length;
        // The ratio multiplies the frequency, not the note number: 2.0 is one octave up, which
        // GateTaken uses for its soft upper voice.
        l.freq = MidiToHz(n.midi) * ratio;
        layers.push_back(l);
    }
    return layers;
}

// A struck bell: a few inharmonic partials, the higher ones dying sooner.
std::vector<Layer> Bell(double midi, double start, double length, double gain = 1.0) {
    const double f = MidiToHz(midi);
    // Ratios are relative to the struck note; 2.76 and 5.4 are not whole multiples, and that gives
    // the metallic colour. Note 76 is about 659 Hz, so its partials lie near 659, 1319, 1820 and
    // 3560 Hz. Gain and decay both shrink as the ratio grows, so the bright part of the strike is
    // over first and the low tone rings on.
    const struct { double ratio, gain, decay; } partials[] = {
        {1.0, 1.0, 0.45}, {2.0, 0.45, 0.25}, {2.76, 0.25, 0.15}, {5.4, 0.1, 0.06}};
    std::vector<Layer> layers;
    for (const auto& p : partials) {
        // With a sustain of 0 a partial fades out at the pace of its own decay, although all of
        // them share one start and length. The `gain` argument scales the partials alike, so it
        // changes the loudness of the bell but not its colour.
        layers.push_back({.start = start, .length = length, .freq = f * p.ratio, .gain = gain * p.gain,
                          .env = {.attack = 0.002, .decay = p.decay, .sustain = 0, .release = 0.1}});
    }
    return layers;
}

// A soft plucked note: triangle body with a touch of filtered square for brightness.
std::vector<Layer> Pluck(double midi, double start, double length, double gain = 1.0) {
    const double f = MidiToHz(midi);
    // Both layers share this envelope, so they start and fade as one instrument. Unlike the bell,
    // it sustains at 0.35, so a long note such as the final chord of Win is held instead of dying
    // away.
    const Envelope env{.attack = 0.004, .decay = 0.22, .sustain = 0.35, .release = 0.12};
    // The two gains add up to 0.95 of `gain`. The square's cutoff falls from 3500 to 1200 over the
    // note, so the brightness belongs mostly to the attack and the plain triangle remains.
    return {
        {.wave = W::Triangle, .start = start, .length = length, .freq = f, .gain = 0.7 * gain, .env = env},
        {.wave = W::Square, .start = start, .length = length, .freq = f, .gain = 0.25 * gain, .env = env,
         .filter = F::LowPass, .cutoff = 3500, .cutoffEnd = 1200},
    };
}

// A short burst of filtered noise (clicks, crackles, debris).
Layer Burst(double start, double length, Filter filter, double cutoff, double gain) {
    // Decay and release are each a third of the length, so a burst keeps its shape whatever its
    // size: a length of 0.06 gives 0.02 for both. The sustain of 0 makes it a click and not a
    // hiss. No frequency is set, since noise has no pitch; the filter type and cutoff alone decide
    // whether it sounds like a thud, a crackle or a spark.
    return {.wave = W::Noise, .start = start, .length = length, .gain = gain,
            .env = {.attack = 0.001, .decay = length / 3, .sustain = 0, .release = length / 3},
            .filter = filter, .cutoff = cutoff, .resonance = 1.5};
}

// A falling sine: the body of every hit and explosion.
Layer Thump(double start, double length, double from, double to, double glide, double gain) {
    // The glide is given apart from the length, so the drop in pitch can be quicker than the
    // fading of the sound. BreakableWall drops from 140 to 45 with a glide of 0.12 in a layer 0.3
    // long, whose decay is 0.1 and release 0.075. As in Burst, the envelope follows the length and
    // sustains at 0, so the hit does not hang on.
    return {.start = start, .length = length, .freq = from, .freqEnd = to, .glide = glide, .gain = gain,
            .env = {.attack = 0.001, .decay = length / 3, .sustain = 0, .release = length / 4}};
}

// Builds the whole table, one entry per effect, in alphabetical order of the names. The layers of
// an entry sound together unless `start` delays them, and that time counts from the beginning of
// the effect. Fields not named keep the defaults of Layer, so a layer without a wave, a gain or a
// start relies on them: changing a default changes many sounds. Designated initializers must
// follow the order in which the struct declares its fields, so a field added to a layer has to go
// in its proper place.
std::vector<Recipe> BuildRecipes() {
    // Layers are lined up by plain numbers, so a changed length often means moving the starts
    // after it. In Fireworks the whistle lasts 0.45 and the bang starts at 0.45; in Ring the
    // second trill starts at 0.55, which leaves 0.15 of silence after the first; in Death the
    // third note ends at 0.70 and the long one enters at 0.72. Small differences in pitch are
    // deliberate too: the saws of Landscape start at 220 and 221.5, and the 1.5 between them makes
    // a slow beating.
    return {
        {"BreakableWall",  // a thud and a crumbling crash with bits of debris falling after it
         {Thump(0, 0.3, 140, 45, 0.12, 1.0),
          {.wave = W::Noise, .length = 0.7, .gain = 0.9, .env = {.attack = 0.002, .decay = 0.18, .release = 0.1},
           .filter = F::LowPass, .cutoff = 4000, .cutoffEnd = 600},
          Burst(0.08, 0.06, F::BandPass, 2500, 0.5), Burst(0.17, 0.05, F::BandPass, 3200, 0.45),
          Burst(0.28, 0.06, F::BandPass, 1800, 0.4), Burst(0.40, 0.05, F::BandPass, 2800, 0.3)}},

        {"BubblePop",  // two quick upward blips, like bubbles bursting
         {{.length = 0.12, .freq = 350, .freqEnd = 1500, .glide = 0.06,
           .env = {.attack = 0.002, .decay = 0.04, .release = 0.03}},
          {.start = 0.07, .length = 0.1, .freq = 600, .freqEnd = 2200, .glide = 0.05, .gain = 0.5,
           .env = {.attack = 0.002, .decay = 0.03, .release = 0.03}},
          Burst(0, 0.01, F::HighPass, 3000, 0.2)}},

        {"Death",  // a sad slide down: three falling notes, then a long wobbling one
         Concat({
             Notes({.wave = W::Saw, .gain = 0.6, .env = {.attack = 0.02, .decay = 0.3, .sustain = 0.7, .release = 0.05},
                    .filter = F::LowPass, .cutoff = 1400},
                   {{0, 0.22, 67}, {0.24, 0.22, 66}, {0.48, 0.22, 65}}),
             {{.wave = W::Saw, .start = 0.72, .length = 0.6, .freq = MidiToHz(64), .freqEnd = MidiToHz(62),
               .gain = 0.6, .env = {.attack = 0.02, .decay = 0.4, .sustain = 0.6, .release = 0.25},
               .vibratoRate = 5.5, .vibratoDepth = 0.4, .filter = F::LowPass, .cutoff = 1400, .cutoffEnd = 500},
              {.wave = W::Triangle, .start = 0.72, .length = 0.6, .freq = MidiToHz(52), .freqEnd = MidiToHz(50),
               .gain = 0.4, .env = {.attack = 0.02, .decay = 0.4, .sustain = 0.6, .release = 0.25}}},
         })},

        {"End", Concat({Bell(76, 0, 0.8), Bell(72, 0.35, 0.85)})},  // a two-bell "ding-dong"

        {"Fire",  // a roaring swell of filtered noise over a flickering rumble, with crackles
         {{.wave = W::Noise, .length = 0.9, .env = {.attack = 0.08, .decay = 0.35, .sustain = 0.3, .release = 0.3},
           .filter = F::LowPass, .cutoff = 300, .cutoffEnd = 2500, .resonance = 1.2},
          {.length = 0.8, .freq = 90, .freqEnd = 60, .gain = 0.4,
           .env = {.attack = 0.05, .decay = 0.3, .sustain = 0.4, .release = 0.3}, .tremoloRate = 18, .tremoloDepth = 0.6},
          Burst(0.10, 0.02, F::HighPass, 4000, 0.5), Burst(0.23, 0.02, F::HighPass, 4000, 0.45),
          Burst(0.37, 0.02, F::HighPass, 4000, 0.5), Burst(0.50, 0.02, F::HighPass, 4000, 0.35),
          Burst(0.62, 0.02, F::HighPass, 4000, 0.3)}},

        {"Fireworks",  // a rising whistle, a bang, then sparkles
         {{.length = 0.45, .freq = 900, .freqEnd = 2100, .gain = 0.35,
           .env = {.attack = 0.03, .sustain = 1, .release = 0.05}, .vibratoRate = 14, .vibratoDepth = 0.3},
          {.wave = W::Noise, .length = 0.45, .gain = 0.25, .env = {.attack = 0.05, .sustain = 1, .release = 0.05},
           .filter = F::BandPass, .cutoff = 1200, .cutoffEnd = 2800, .resonance = 6},
          {.wave = W::Noise, .start = 0.45, .length = 0.9, .env = {.attack = 0.001, .decay = 0.15, .release = 0.2},
           .filter = F::LowPass, .cutoff = 6000, .cutoffEnd = 400},
          Thump(0.45, 0.4, 110, 40, 0.2, 0.9),
          Burst(0.70, 0.04, F::HighPass, 5000, 0.3), Burst(0.80, 0.04, F::HighPass, 5000, 0.25),
          Burst(0.88, 0.04, F::HighPass, 5000, 0.25), Burst(0.97, 0.04, F::HighPass, 5000, 0.2),
          Burst(1.08, 0.04, F::HighPass, 5000, 0.15), Burst(1.20, 0.04, F::HighPass, 5000, 0.12)}},

        {"GPS",  // navigation beeps: two alike, then a higher, longer one
         Concat({
             Notes({.wave = W::Square, .gain = 0.5, .env = {.attack = 0.003, .decay = 0.06, .sustain = 0.5, .release = 0.02},
                    .duty = 0.25, .filter = F::LowPass, .cutoff = 3000},
                   {{0, 0.08, 88}, {0.12, 0.08, 88}, {0.26, 0.18, 93}}),
             Notes({.gain = 0.5, .env = {.attack = 0.003, .decay = 0.06, .sustain = 0.5, .release = 0.02}},
                   {{0, 0.08, 88}, {0.12, 0.08, 88}, {0.26, 0.18, 93}}),
         })},

        {"GateTaken",  // a quick rising sparkle: C E G C, each with a soft octave above
         Concat({
             Notes({.wave = W::Triangle, .gain = 0.6, .env = {.attack = 0.002, .decay = 0.12, .sustain = 0, .release = 0.1}},
                   {{0, 0.4, 84}, {0.05, 0.4, 88}, {0.1, 0.4, 91}, {0.15, 0.4, 96}}),
             Notes({.gain = 0.2, .env = {.attack = 0.002, .decay = 0.12, .sustain = 0, .release = 0.1}},
                   {{0, 0.4, 84}, {0.05, 0.4, 88}, {0.1, 0.4, 91}, {0.15, 0.4, 96}}, 2.0),
         })},

        {"Jump",  // a bouncy upward sweep
         {{.wave = W::Square, .length = 0.28, .freq = 260, .freqEnd = 780, .glide = 0.18, .gain = 0.5,
           .env = {.attack = 0.005, .decay = 0.12, .sustain = 0.3, .release = 0.08}, .filter = F::LowPass, .cutoff = 2500},
          {.length = 0.28, .freq = 260, .freqEnd = 780, .glide = 0.18, .gain = 0.6,
           .env = {.attack = 0.005, .decay = 0.12, .sustain = 0.3, .release = 0.08}}}},

        {"Landscape",  // a widening swell: detuned saws opening up as they rise a fifth
         {{.wave = W::Saw, .length = 0.8, .freq = 220, .freqEnd = 330, .gain = 0.5,
           .env = {.attack = 0.15, .decay = 0.4, .sustain = 0.6, .release = 0.25},
           .filter = F::LowPass, .cutoff = 500, .cutoffEnd = 4000, .resonance = 2},
          {.wave = W::Saw, .length = 0.8, .freq = 221.5, .freqEnd = 332, .gain = 0.5,
           .env = {.attack = 0.15, .decay = 0.4, .sustain = 0.6, .release = 0.25},
           .filter = F::LowPass, .cutoff = 500, .cutoffEnd = 4000, .resonance = 2},
          {.length = 0.8, .freq = 110, .freqEnd = 165, .gain = 0.5,
           .env = {.attack = 0.15, .decay = 0.4, .sustain = 0.6, .release = 0.25}}}},

        {"Nuke",  // a long, deep explosion that rumbles away
         {Thump(0, 1.5, 90, 28, 1.0, 1.0),
          {.wave = W::Noise, .length = 1.5, .env = {.attack = 0.002, .decay = 0.4, .sustain = 0.1, .release = 0.4},
           .filter = F::LowPass, .cutoff = 3000, .cutoffEnd = 120},
          {.wave = W::Noise, .start = 0.1, .length = 1.4, .gain = 0.8,
           .env = {.attack = 0.1, .decay = 0.6, .sustain = 0.2, .release = 0.4}, .tremoloRate = 9, .tremoloDepth = 0.5,
           .filter = F::LowPass, .cutoff = 200},
          Burst(0, 0.05, F::HighPass, 2000, 0.6)}},

        {"Photo",  // a camera shutter: click, mechanism, click
         {Burst(0, 0.02, F::HighPass, 2500, 1.0), Burst(0.005, 0.05, F::BandPass, 1200, 0.5),
          Burst(0.11, 0.025, F::HighPass, 3000, 0.8),
          {.start = 0.11, .length = 0.03, .freq = 2200, .gain = 0.2, .env = {.attack = 0.001, .decay = 0.01, .release = 0.01}},
          Burst(0.13, 0.06, F::BandPass, 700, 0.25)}},

        {"Plane",  // a buzzing engine passing by, pitch dropping like a fly-by
         {{.wave = W::Saw, .length = 1.4, .freq = 150, .freqEnd = 105, .gain = 0.8,
           .env = {.attack = 0.35, .sustain = 1, .release = 0.5}, .tremoloRate = 28, .tremoloDepth = 0.7,
           .filter = F::LowPass, .cutoff = 900, .resonance = 1},
          {.wave = W::Saw, .length = 1.4, .freq = 75, .freqEnd = 53, .gain = 0.4,
           .env = {.attack = 0.35, .sustain = 1, .release = 0.5}, .filter = F::LowPass, .cutoff = 600},
          // The rush of air rising as it passes: makes it read as speed, not just an engine.
          {.wave = W::Noise, .length = 1.4, .gain = 0.5, .env = {.attack = 0.35, .sustain = 1, .release = 0.5},
           .filter = F::BandPass, .cutoff = 500, .cutoffEnd = 2000, .resonance = 1}}},

        {"Punch1",  // a short, tight hit
         {Thump(0, 0.22, 200, 55, 0.08, 1.0), Burst(0, 0.09, F::LowPass, 2500, 0.8),
          Burst(0, 0.03, F::BandPass, 1800, 0.5)}},

        {"Ring",  // a phone's trill, twice: two close tones warbling fast
         {{.wave = W::Triangle, .length = 0.4, .freq = 1046, .gain = 0.5, .env = {.attack = 0.01, .sustain = 1, .release = 0.05},
           .tremoloRate = 22, .tremoloDepth = 0.9},
          {.length = 0.4, .freq = 1318, .gain = 0.35, .env = {.attack = 0.01, .sustain = 1, .release = 0.05},
           .tremoloRate = 22, .tremoloDepth = 0.9},
          {.wave = W::Triangle, .start = 0.55, .length = 0.4, .freq = 1046, .gain = 0.5,
           .env = {.attack = 0.01, .sustain = 1, .release = 0.05}, .tremoloRate = 22, .tremoloDepth = 0.9},
          {.start = 0.55, .length = 0.4, .freq = 1318, .gain = 0.35, .env = {.attack = 0.01, .sustain = 1, .release = 0.05},
           .tremoloRate = 22, .tremoloDepth = 0.9}}},

        {"Shape",  // a wobbling rise: something changing form
         {{.length = 0.55, .freq = 500, .freqEnd = 900, .env = {.attack = 0.02, .decay = 0.25, .sustain = 0.4, .release = 0.12},
           .vibratoRate = 11, .vibratoDepth = 1.5},
          {.wave = W::Triangle, .length = 0.55, .freq = 750, .freqEnd = 1350, .gain = 0.4,
           .env = {.attack = 0.02, .decay = 0.25, .sustain = 0.4, .release = 0.12}, .vibratoRate = 11, .vibratoDepth = 1.5}}},

        {"Shoot",  // a laser "pew"
         {{.wave = W::Square, .length = 0.2, .freq = 1600, .freqEnd = 250, .glide = 0.16, .gain = 0.6,
           .env = {.attack = 0.001, .decay = 0.08, .sustain = 0.2, .release = 0.04}, .duty = 0.3,
           .filter = F::LowPass, .cutoff = 6000, .cutoffEnd = 1500},
          {.length = 0.2, .freq = 1200, .freqEnd = 200, .glide = 0.16, .gain = 0.5,
           .env = {.attack = 0.001, .decay = 0.08, .sustain = 0.2, .release = 0.04}},
          Burst(0, 0.015, F::HighPass, 3000, 0.4)}},

        {"TimeResume",  // a power-up: everything speeding back up, ending on a ping
         {{.wave = W::Saw, .length = 0.65, .freq = 90, .freqEnd = 900, .gain = 0.7,
           .env = {.attack = 0.25, .sustain = 1, .release = 0.08}, .filter = F::LowPass, .cutoff = 300, .cutoffEnd = 5000},
          {.length = 0.65, .freq = 45, .freqEnd = 450, .gain = 0.5, .env = {.attack = 0.25, .sustain = 1, .release = 0.08}},
          {.start = 0.55, .length = 0.15, .freq = 2093, .gain = 0.3, .env = {.attack = 0.001, .decay = 0.05, .release = 0.05}}}},

        {"TimeStop",  // a freezing ping, then a power-down
         {{.length = 0.4, .freq = 2093, .gain = 0.3, .env = {.attack = 0.001, .decay = 0.12, .release = 0.1}},
          {.wave = W::Saw, .length = 0.75, .freq = 900, .freqEnd = 90, .gain = 0.7,
           .env = {.attack = 0.005, .decay = 0.5, .sustain = 0.5, .release = 0.2},
           .filter = F::LowPass, .cutoff = 5000, .cutoffEnd = 300},
          {.length = 0.75, .freq = 450, .freqEnd = 45, .gain = 0.5,
           .env = {.attack = 0.005, .decay = 0.5, .sustain = 0.5, .release = 0.2}}}},

        {"UIPop",  // a soft, short button pop
         {{.length = 0.11, .freq = 520, .freqEnd = 780, .glide = 0.03, .env = {.attack = 0.002, .decay = 0.035, .release = 0.03}},
          {.wave = W::Triangle, .length = 0.06, .freq = 1040, .freqEnd = 1560, .glide = 0.03, .gain = 0.3,
           .env = {.attack = 0.002, .decay = 0.02, .release = 0.02}}}},

        {"Win",  // a bright arpeggio landing on a held major chord
         Concat({Pluck(72, 0, 0.3), Pluck(76, 0.12, 0.3), Pluck(79, 0.24, 0.3),
                 Pluck(84, 0.36, 1.1), Pluck(79, 0.36, 1.1, 0.6), Pluck(76, 0.36, 1.1, 0.6),
                 {{.wave = W::Noise, .start = 0.36, .length = 0.6, .gain = 0.08,
                   .env = {.attack = 0.01, .decay = 0.2, .release = 0.2}, .filter = F::HighPass, .cutoff = 6000}}})},

        {"Wind",  // gusts of air: two bands of noise drifting in opposite directions
         {{.wave = W::Noise, .length = 1.5, .env = {.attack = 0.5, .sustain = 1, .release = 0.6},
           .tremoloRate = 1.3, .tremoloDepth = 0.4, .filter = F::BandPass, .cutoff = 400, .cutoffEnd = 1000, .resonance = 2},
          {.wave = W::Noise, .start = 0.3, .length = 1.2, .gain = 0.5, .env = {.attack = 0.4, .sustain = 1, .release = 0.5},
           .filter = F::BandPass, .cutoff = 1200, .cutoffEnd = 600, .resonance = 3}}},

        {"Woosh",  // a rising swish
         {{.wave = W::Noise, .length = 0.5, .env = {.attack = 0.22, .sustain = 1, .release = 0.25},
           .filter = F::BandPass, .cutoff = 350, .cutoffEnd = 2200, .resonance = 1.5}}},

        {"Woosh2",  // a falling, heavier swish
         {{.wave = W::Noise, .length = 0.65, .env = {.attack = 0.12, .sustain = 1, .release = 0.4},
           .filter = F::BandPass, .cutoff = 2600, .cutoffEnd = 350, .resonance = 2},
          {.length = 0.65, .freq = 160, .freqEnd = 70, .gain = 0.3, .env = {.attack = 0.1, .sustain = 1, .release = 0.4}}}},

        {"WooshSmall",  // a tiny, high swish
         {{.wave = W::Noise, .length = 0.22, .env = {.attack = 0.08, .sustain = 1, .release = 0.12},
           .filter = F::BandPass, .cutoff = 1500, .cutoffEnd = 4500, .resonance = 1.2}}},
    };
}

}  // namespace

const std::vector<Recipe>& EffectRecipes() {
    // Built on the first call and kept until the program ends, so later calls cost nothing and the
    // returned reference stays valid. The language guarantees that the first call initializes it
    // once, even when several threads arrive together. The table is const: callers read it or copy
    // what they want to alter.
    static const std::vector<Recipe> recipes = BuildRecipes();
    return recipes;
}

}  // namespace synth
