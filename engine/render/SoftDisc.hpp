// SoftDisc: the round sprite of particles and blob shadows without a picture of their own, as a
// small picture (white, the disc's coverage in alpha) drawn by the UI's program like any other:
// a driver that compiles each program at its first draw has one fewer to make, and the sprite's
// pixels cost one filtered fetch instead of a distance and a smooth step.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

struct SoftDisc {
    static constexpr int kSize = 128;
    // Softness is kept in steps of 1/kSteps: a picture for each step a frame uses.
    static constexpr int kSteps = 32;

    static int Step(float softness);
    // RGBA8 of a kSize x kSize disc filling the picture: opaque inside, fading to nothing at its
    // rim over the outer `Step / kSteps` of its radius.
    static std::vector<uint8_t> Pixels(int step);
};

}  // namespace engine
