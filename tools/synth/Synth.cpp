/*
 * Renders layers to samples by running an oscillator or noise source through an optional filter
 * and an envelope, then adding the result to a caller's buffer. RenderRecipe sizes that buffer
 * from the latest layer end, mixes the layers in order and scales the sum; a caller can also drive
 * RenderLayer and Normalise itself, as a wrapped loop needs. Oscillator phase, noise state and
 * filter memory are created afresh for each layer, so layers affect one another only through the
 * sum.
 */
#include "tools/synth/Synth.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace synth {

namespace {

constexpr double TWO_PI = 2.0 * std::numbers::pi;

// Deterministic white noise: the same recipe always gives the same file.
class Noise {
public:
    // A zero state would stay zero through every shift and xor, so it is replaced with a non-zero
    // constant.
    explicit Noise(std::uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
    double Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state / 2147483647.5 - 1.0;
    }

private:
    std::uint32_t state;
};

// Band-limited step correction: keeps square and saw waves from aliasing into hiss.
double PolyBlep(double t, double dt) {
    // Both arguments are in cycles: `t` is the phase since the jump and `dt` the phase step per
    // sample. The correction runs from -1 at the jump to 0 one step later, so a saw at phase 0
    // gives -1 + 1 = 0, the middle of its jump.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double Oscillator(Wave wave, double phase, double dt, double duty) {
    switch (wave) {
        case Wave::Sine: return std::sin(TWO_PI * phase);
        case Wave::Triangle: return 4.0 * std::fabs(std::fmod(phase + 0.75, 1.0) - 0.5) - 1.0;  // 0 at phase 0, rising
        case Wave::Saw: return 2.0 * phase - 1.0 - PolyBlep(phase, dt);
        case Wave::Square: {
            double v = phase < duty ? 1.0 : -1.0;
            // The wave rises at phase 0 and falls at `duty`. The second call shifts the phase so
            // that the fall lands on 0, and subtracts because that jump goes the other way.
            return v + PolyBlep(phase, dt) - PolyBlep(std::fmod(phase + 1.0 - duty, 1.0), dt);
        }
        case Wave::Noise: return 0.0;
    }
    return 0.0;
}

// Topology-preserving state-variable filter: stays stable while its cutoff sweeps.
class StateVariableFilter {
public:
    double Process(Filter type, double input, double cutoff, double q) {
        // The upper limit, 19845 Hz, keeps the tangent below well away from its pole at half the
        // sample rate.
        double fc = std::clamp(cutoff, 20.0, 0.45 * SAMPLE_RATE);
        double g = std::tan(std::numbers::pi * fc / SAMPLE_RATE);
        double k = 1.0 / std::max(q, 0.1);
        double a1 = 1.0 / (1.0 + g * (g + k));
        double a2 = g * a1;
        double a3 = g * a2;
        double v3 = input - ic2;
        double v1 = a1 * ic1 + a2 * v3;
        double v2 = ic2 + a2 * ic1 + a3 * v3;
        // The two integrator memories carry over to the next sample, so both outputs must be
        // computed before either is updated.
        ic1 = 2.0 * v1 - ic1;
        ic2 = 2.0 * v2 - ic2;
        switch (type) {
            case Filter::LowPass: return v2;
            case Filter::BandPass: return k * v1;  // unity gain at the centre
            case Filter::HighPass: return input - k * v1 - v2;
            case Filter::None: return input;
        }
        return input;
    }

private:
    double ic1 = 0, ic2 = 0;
};

double EnvelopeAt(const Envelope& e, double t, double length) {
    double level;
    if (t < e.attack) {
        level = t / e.attack;
    } else {
        // Starts at 1 when the attack ends, which also covers an attack of 0. With sustain 0.35,
        // the level after one decay time is about 0.59.
        level = e.sustain + (1.0 - e.sustain) * std::exp(-(t - e.attack) / std::max(e.decay, 1e-4));
    }
    double releaseStart = length - e.release;
    if (e.release > 0 && t > releaseStart) {
        double x = std::clamp(1.0 - (t - releaseStart) / e.release, 0.0, 1.0);
        // The release scales whatever level the decay has reached; halfway through it the factor
        // is 0.25.
        level *= x * x;
    }
    return level;
}

// Exponential sweep from `from` to `to` over `span` seconds, then held.
double Sweep(double from, double to, double t, double span) {
    if (to <= 0 || span <= 0) return from;
    double x = std::clamp(t / span, 0.0, 1.0);
    // Equal times give equal pitch ratios: halfway from 150 to 48 Hz is about 85 Hz, not 99.
    // `from` must be above zero here.
    return from * std::pow(to / from, x);
}

}  // namespace

double MidiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

double Duration(const std::vector<Layer>& layers) {
    double end = 0;
    for (const Layer& l : layers) end = std::max(end, l.start + l.length);
    return end;
}

void RenderLayer(const Layer& layer, std::uint32_t seed, std::vector<float>& out, bool wrap) {
    // An empty buffer would make the wrap below a remainder by zero.
    if (out.empty()) return;
    // A start must not be negative, since it becomes an unsigned index.
    const auto first = static_cast<std::size_t>(std::lround(layer.start * SAMPLE_RATE));
    const auto count = static_cast<std::size_t>(std::lround(layer.length * SAMPLE_RATE));
    const double glide = layer.glide > 0 ? layer.glide : layer.length;
    Noise noise(seed);
    StateVariableFilter filter;
    double phase = 0;
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t at = first + i;
        if (at >= out.size()) {
            if (!wrap) break;
            at %= out.size();
        }
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        double freq = Sweep(layer.freq, layer.freqEnd, t, glide);
        if (layer.vibratoDepth > 0) {
            freq *= std::pow(2.0, layer.vibratoDepth * std::sin(TWO_PI * layer.vibratoRate * t) / 12.0);
        }
        const double dt = std::min(freq / SAMPLE_RATE, 0.5);
        double v = layer.wave == Wave::Noise ? noise.Next() : Oscillator(layer.wave, phase, dt, layer.duty);
        // Phase is accumulated rather than computed from time, so glides and vibrato bend the
        // pitch without a jump in the wave.
        phase += dt;
        phase -= std::floor(phase);
        if (layer.filter != Filter::None) {
            v = filter.Process(layer.filter, v, Sweep(layer.cutoff, layer.cutoffEnd, t, layer.length),
                               layer.resonance);
        }
        double amp = layer.gain * EnvelopeAt(layer.env, t, layer.length);
        if (layer.tremoloDepth > 0) {
            // Begins at full level and dips to 1 - depth half a tremolo cycle later: a depth of
            // 0.4 swings between 1 and 0.6.
            amp *= 1.0 - layer.tremoloDepth * (0.5 - 0.5 * std::cos(TWO_PI * layer.tremoloRate * t));
        }
        out[at] += static_cast<float>(v * amp);
    }
}

void Normalise(std::vector<float>& samples, double peakDb) {
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    // Silent or empty input stays as it is, avoiding a division by zero.
    if (peak <= 0) return;
    // -3 dB is a peak of about 0.708, so a measured peak of 1.416 gives a scale of 0.5.
    const auto scale = static_cast<float>(std::pow(10.0, peakDb / 20.0) / peak);
    for (float& s : samples) s *= scale;
}

std::vector<float> RenderRecipe(const Recipe& recipe, double peakDb) {
    std::vector<float> out(static_cast<std::size_t>(std::ceil(Duration(recipe.layers) * SAMPLE_RATE)), 0.0f);
    std::uint32_t seed = 2166136261u;  // FNV-1a of the name: each sound gets its own noise
    for (char c : recipe.name) seed = (seed ^ static_cast<unsigned char>(c)) * 16777619u;
    for (std::size_t i = 0; i < recipe.layers.size(); ++i) {
        // Seeds depend on the name and the layer's position, so renaming a recipe or reordering
        // its layers changes its noise.
        RenderLayer(recipe.layers[i], seed + static_cast<std::uint32_t>(i) * 0x9E3779B9u, out);
    }
    Normalise(out, peakDb);
    return out;
}

}  // namespace synth
