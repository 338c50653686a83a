// How many canvas pixels a page draws per CSS pixel: the device's ratio (up to 3, sharp text on
// today's phones) for as long as the frames keep up. Each second of frames whose median is slower
// than 50 a second lowers it, in half steps down to 1: to the ratio whose pixels would fit the
// time (a frame costs about its pixel count, the square of the ratio), and at least one step. It
// never climbs back during a session: a device that could not hold a ratio once would only
// stutter there again. Gaps over a second (a hidden page, a level loading) are not frames the
// ratio could have helped.
#pragma once

#include <vector>

namespace engine {

class PixelRatio {
public:
    static constexpr double kMax = 3.0;
    static constexpr double kStep = 0.5;
    static constexpr double kSlowFrame = 1.0 / 50;  // a median frame slower than this: too sharp
    static constexpr double kGap = 1.0;             // longer intervals are not judged
    static constexpr double kWindow = 1.0;          // seconds of frames judged at a time
    static constexpr int kMinFrames = 10;           // ... and at least this many

    explicit PixelRatio(double deviceRatio);

    // The ratio to draw at on a device whose ratio is now `deviceRatio` (it changes with the
    // browser's zoom and the screen the window is on).
    double For(double deviceRatio) const;
    double ratio() const { return ratio_; }
    // The interval since the previous frame, in seconds. True when the ratio was lowered.
    bool AddFrame(double seconds);
    // The median interval of the last window judged (0 before the first).
    double lastMedian() const { return lastMedian_; }

private:
    double ratio_;
    double lastMedian_ = 0;
    double windowTime_ = 0;
    std::vector<double> window_;
};

}  // namespace engine
