/*
 * Draws 64-bit numbers from a four-word state and maps them to int and float ranges. The ranged
 * draws all go through NextBits, which advances the stream current() picks: the one set by Use, or
 * a function-local static without one. Seed and Restart both refill the state through SplitMix64,
 * but only Seed changes the stored seed.
 */
#include "engine/time/Random.hpp"

#include <utility>

namespace engine {

namespace {
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

uint64_t SplitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

void Random::Stream::Seed(uint64_t value) {
    seed = value;
    uint64_t x = value;
    for (auto& v : s) v = SplitMix64(x);
}

Random::Stream& Random::current() {
    if (current_) return *current_;
    static Stream process;
    return process;
}

Random::Stream* Random::Use(Stream* stream) { return std::exchange(current_, stream); }

void Random::Seed(uint64_t seed) { current().Seed(seed); }

uint64_t Random::seed() { return current().seed; }

void Random::Restart(uint64_t salt) {
    Stream& st = current();
    // Salt 0 leaves the seed as it is, so Restart(0) gives the state Seed gave.
    uint64_t x = st.seed ^ (salt * 0xD1B54A32D192ED03ull);
    for (auto& v : st.s) v = SplitMix64(x);
}

uint64_t Random::NextBits() {
    uint64_t* s = current().s;
    uint64_t result = Rotl(s[1] * 5, 7) * 9;
    uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    uint64_t span = uint64_t(int64_t(maxExclusive) - int64_t(min));
    // Rejection keeps the draw unbiased.
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r;
    // limit is a multiple of span, so each remainder is equally likely; a rejected draw still
    // advances the stream.
    do r = NextBits();
    while (r >= limit);
    return int(int64_t(min) + int64_t(r % span));
}

// The top 53 bits fit a double exactly, and all ones gives exactly 1.
float Random::Value() { return float(double(NextBits() >> 11) / double((1ull << 53) - 1)); }

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

}  // namespace engine
