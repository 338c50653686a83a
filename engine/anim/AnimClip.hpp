// Procedural animation clips: each channel moves one transform (found by a path relative to the
// animator's object) with a periodic offset from its rest pose. Enough for a running figure (leg
// swings, body bob), a swinging hammer and a button's press (squash).
#pragma once

#include <string>
#include <vector>

#include "engine/math/Quat.hpp"
#include "engine/scene/Fields.hpp"

namespace engine {

enum class AnimChannelKind {
    Bob,     // position offset along the axis: amplitude (units)
    Swing,   // rotation to and fro about the axis: angle (degrees either way)
    Squash,  // scale change along each axis component: 1 + axis * amplitude * wave
    Spin,    // continuous rotation about the axis: frequency in turns a second
};

template <>
struct EnumTraits<AnimChannelKind> {
    static const EnumInfo& Info();
};

struct AnimChannel {
    std::string path;  // "Body/LegL" below the animator's object; empty for the object itself
    AnimChannelKind kind = AnimChannelKind::Bob;
    Vec3 axis{0, 1, 0};
    float amplitude = 0;
    float angle = 0;
    float frequency = 1;  // cycles a second
    float phase = 0;      // degrees

    void Reflect(Fields& f);
    // The wave sin(2 pi frequency t + phase), in -1..1.
    float Wave(double t) const;
};

struct AnimClip {
    std::string name;
    float length = 1;  // seconds; a state that does not loop holds the pose at this time
    std::vector<AnimChannel> channels;

    void Reflect(Fields& f);
};

// What channels add to one transform's rest pose, weighted for blending.
struct PoseOffset {
    Vec3 position{};
    Quat rotation{};
    Vec3 scale{1, 1, 1};

    void Add(const AnimChannel& c, double t, float weight);
};

}  // namespace engine
