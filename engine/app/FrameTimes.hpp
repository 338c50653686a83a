// FrameTimes: the wall-clock time each frame took (events, the scene's tick, rendering and the
// swap), summed up at exit as percentiles and frames per second (--stats).
#pragma once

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
    void Add(double seconds, double at = 0) {
        if (samples_.empty() || seconds > samples_[worst_]) {
            worst_ = samples_.size();
            worstAt_ = at;
        }
        samples_.push_back(seconds);
    }
    size_t count() const { return samples_.size(); }
    FrameSummary Summary() const;

private:
    std::vector<double> samples_;
    size_t worst_ = 0;
    double worstAt_ = 0;
};

}  // namespace engine
