// A tiny additive/subtractive synthesiser: a sound is a list of layers, each one oscillator or
// noise source shaped by an envelope, an optional pitch glide and an optional swept filter.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace synth {

constexpr int SAMPLE_RATE = 44100;

enum class Wave { Sine, Triangle, Square, Saw, Noise };
enum class Filter { None, LowPass, BandPass, HighPass };

// Attack (linear rise), decay towards the sustain level (exponential, time constant `decay`),
// then a release that reaches exactly zero at the layer's end so nothing clicks.
struct Envelope {
    double attack = 0.005;
    double decay = 0.1;
    double sustain = 0.0;
    double release = 0.02;
};

struct Layer {
    Wave wave = Wave::Sine;
    double start = 0;        // seconds from the start of the sound
    double length = 0.2;     // seconds, release included
    double freq = 440;       // Hz at the start (unused by noise)
    double freqEnd = 0;      // Hz reached after `glide` seconds; 0 keeps the pitch steady
    double glide = 0;        // seconds of the glide; 0 = the whole layer
    double gain = 1;
    Envelope env{};
    double vibratoRate = 0;  // Hz
    double vibratoDepth = 0; // semitones
    double tremoloRate = 0;  // Hz
    double tremoloDepth = 0; // 0..1 of the amplitude
    double duty = 0.5;       // square waves only
    Filter filter = Filter::None;
    double cutoff = 1000;    // Hz at the start
    double cutoffEnd = 0;    // Hz at the end (exponential sweep); 0 keeps it steady
    double resonance = 0.7;  // filter Q
};

struct Recipe {
    std::string_view name;
    std::vector<Layer> layers;
};

// Seconds until the last layer ends.
double Duration(const std::vector<Layer>& layers);

// Mixes one layer into `out` starting at its start time. With `wrap`, samples past the end of
// `out` continue at its beginning (a music loop's tails ring into its first bar).
void RenderLayer(const Layer& layer, std::uint32_t seed, std::vector<float>& out, bool wrap = false);

// Renders every layer of a recipe and scales its peak to `peakDb` dBFS.
std::vector<float> RenderRecipe(const Recipe& recipe, double peakDb = -3.0);

// Scales so the highest absolute sample sits at `peakDb` dBFS.
void Normalise(std::vector<float>& samples, double peakDb);

double MidiToHz(double midi);

}  // namespace synth
