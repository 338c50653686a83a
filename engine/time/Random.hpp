// The one seeded random generator of the engine (--seed). Its own mapping to ranges, so the same
// seed gives the same numbers with every compiler and standard library.
//
// The draws come from the stream of the app running now: each app owns one (in its engine state)
// and makes it current while it runs (Use), so two games in one process draw what each would alone.
#pragma once

#include <cstdint>

namespace engine {

// One step of splitmix64 over `state`: the engine's seeding, and a small stream of its own for
// dice that must never move the engine's draws (the bot's).
uint64_t SplitMix64(uint64_t& state);

class Random {
public:
    // One generator's state (xoshiro256** seeded through splitmix64), seeded with 1 until told.
    struct Stream {
        Stream() { Seed(1); }
        void Seed(uint64_t seed);
        uint64_t s[4];
        uint64_t seed = 0;
    };
    // Makes `stream` the one the draws below use (null: the process's own); returns the one before.
    static Stream* Use(Stream* stream);

    static void Seed(uint64_t seed);
    static uint64_t seed();
    // Restarts the stream at a point named by `salt` (a level, say), keeping the seed: the same
    // seed and salt draw the same numbers whatever was drawn before.
    static void Restart(uint64_t salt);
    // Uniform in [min, maxExclusive); min when the range is empty.
    static int Range(int min, int maxExclusive);
    // Uniform in [min, max].
    static float Range(float min, float max);
    // Uniform in [0, 1].
    static float Value();
    static uint64_t NextBits();

private:
    static Stream& current();
    static inline Stream* current_ = nullptr;
};

}  // namespace engine
