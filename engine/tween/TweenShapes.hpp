// The curves behind the shaped tweens: punch and shake keyframes, jump arcs and paths through
// waypoints. Pure functions of their inputs (the shake draws from engine::Random).
#pragma once

#include <vector>

#include "engine/math/Vec.hpp"

namespace engine {

enum class PathType : uint8_t { Linear, CatmullRom };

namespace TweenShapes {

// Offsets from the start value at evenly spaced keys; the first and last are zero, so a punch or
// shake always ends where it began. `vibrato` is oscillations per second (0 gives one swing out and
// back); `elasticity` (0..1) is how far each swing back goes past the start.
std::vector<Vec3> PunchKeys(const Vec3& punch, float duration, int vibrato, float elasticity);
// Random offsets of up to `strength` per axis; each key turns away from the opposite of the previous
// one by up to `randomness` degrees. With `fadeOut` the amplitude falls linearly to zero.
std::vector<Vec3> ShakeKeys(const Vec3& strength, float duration, int vibrato, float randomness, bool fadeOut);
// The offset at progress p (0..1) between evenly spaced keys, eased in and out at each key.
Vec3 EvaluateKeys(const std::vector<Vec3>& keys, float p);

// Height above the straight line of a jump of `count` hops at progress p: a parabola per hop.
float JumpHeight(float height, int count, float p);

// A path through points with a table of cumulative lengths, so it is travelled at constant speed.
struct Path {
    PathType type = PathType::Linear;
    std::vector<Vec3> points;
    std::vector<float> lengths;  // cumulative length at each sample; one sample a segment when linear
    int resolution = 1;          // samples a segment
};
Path BuildPath(std::vector<Vec3> points, PathType type, int resolution);
// The point at progress p (0..1) of the path's length.
Vec3 EvaluatePath(const Path& path, float p);

}  // namespace TweenShapes
}  // namespace engine
