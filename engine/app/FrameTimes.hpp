// FrameTimes: the wall-clock time each frame took (events, the scene's tick, rendering and the
// swap), summed up at exit as percentiles and frames per second (--stats).
//
// A session can run for hours, so the times are not kept one by one: each frame lands in a
// fixed histogram of log-spaced buckets (1 % apart, 10 us to 100 s), which gives every percentile
// within half a percent of the exact one in a few kilobytes, however long the run. The first
// frame, the first second, the worst frame and the total are kept exactly.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct FrameSummary {
    size_t frames = 0;
    double median = 0, p90 = 0, p99 = 0, worst = 0;  // milliseconds
    double fps = 0;                                  // frames over the wall time they took
    double worstAt = 0;                              // the game's clock when the worst frame began
    // Start-up: the first frame, and the frames of the first second of wall time.
    double first = 0;                                // milliseconds
    size_t firstSecondFrames = 0;
    double firstSecondWorst = 0;                     // milliseconds
    std::string ToString() const;
};

class FrameTimes {
public:
    FrameTimes();
    void Add(double seconds, double at = 0);
    size_t count() const { return frames_; }
    FrameSummary Summary() const;
    // The nearest-rank percentile (0 < p <= 1) in seconds, to within half a percent.
    double Percentile(double p) const;

private:
    static size_t BucketOf(double seconds);
    static double BucketMiddle(size_t bucket);
    std::vector<uint32_t> buckets_;
    size_t frames_ = 0;
    double total_ = 0;
    double least_ = 0, worst_ = 0, worstAt_ = 0;
    double first_ = 0;
    double firstSecondWall_ = 0;
    size_t firstSecondFrames_ = 0;
    double firstSecondWorst_ = 0;
};

}  // namespace engine
