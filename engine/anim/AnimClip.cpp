/*
 * Describes the clip data to the field reflection and turns channels at a given time into weighted
 * offsets, which PoseOffset::Add gathers for one transform.
 */
#include "engine/anim/AnimClip.hpp"

#include <cmath>

namespace engine {

const EnumInfo& EnumTraits<AnimChannelKind>::Info() {
    static const EnumInfo info{"AnimChannelKind",
                               {{"Bob", int(AnimChannelKind::Bob)},
                                {"Swing", int(AnimChannelKind::Swing)},
                                {"Squash", int(AnimChannelKind::Squash)},
                                {"Spin", int(AnimChannelKind::Spin)}}};
    return info;
}

void AnimChannel::Reflect(Fields& f) {
    f("path", path);
    f("kind", kind);
    f("axis", axis);
    f("amplitude", amplitude);
    f("angle", angle);
    f("frequency", frequency);
    f("phase", phase);
}

// Worked in double so that a large t keeps its precision. With frequency 2 and phase 180, t =
// 0.125 gives the sine of 90 + 180 degrees, -1.
float AnimChannel::Wave(double t) const {
    return float(std::sin(2.0 * double(kPi) * double(frequency) * t + double(phase * kDeg2Rad)));
}

void AnimClip::Reflect(Fields& f) {
    f("name", name);
    f("length", length);
    f("channels", channels);
}

void PoseOffset::Add(const AnimChannel& c, double t, float weight) {
    switch (c.kind) {
        case AnimChannelKind::Bob: position += c.axis * (c.amplitude * c.Wave(t) * weight); break;
        case AnimChannelKind::Swing:
            // Multiplied on the right, so the order of channels matters when their axes differ.
            rotation = rotation * Quat::AngleAxis(c.angle * c.Wave(t) * weight, c.axis);
            break;
        case AnimChannelKind::Squash:
            // Factors multiply: two channels that each give 1.1 make 1.21.
            scale = Vec3::Scale(scale, Vec3::One() + c.axis * (c.amplitude * c.Wave(t) * weight));
            break;
        case AnimChannelKind::Spin: {
            // Wrapped to one turn so long runs keep their precision.
            double turns = double(c.frequency) * t + double(c.phase) / 360.0;
            // floor wraps negative turns upwards too: -0.25 becomes 0.75, which is 270 degrees.
            float degrees = float((turns - std::floor(turns)) * 360.0);
            rotation = rotation * Quat::AngleAxis(degrees * weight, c.axis);
            break;
        }
    }
}

}  // namespace engine
