/*
 * Reduces the recorded frame times, kept in seconds, to one summary in milliseconds and formats it
 * as a line. Start-up figures come from the samples in recorded order, percentiles from a sorted
 * copy. With no samples the summary stays all zeros.
 */
#include "engine/app/FrameTimes.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace engine {

std::string FrameSummary::ToString() const {
    char line[200];
    std::snprintf(line, sizeof line,
                  "frames %zu: median %.2f ms, 90%% %.2f ms, 99%% %.2f ms, worst %.2f ms (at %.2f s), %.1f fps; "
                  "first frame %.2f ms, first second %zu frames, worst %.2f ms",
                  frames, median, p90, p99, worst, worstAt, fps, first, firstSecondFrames, firstSecondWorst);
    return line;
}

FrameSummary FrameTimes::Summary() const {
    FrameSummary s;
    s.frames = samples_.size();
    if (samples_.empty()) return s;
    s.first = samples_.front() * 1000.0;
    // The field is index and count at once, and the frame that crosses the second is included:
    // 0.6, 0.3 and 0.2 s count as three frames.
    for (double wall = 0; s.firstSecondFrames < samples_.size() && wall < 1.0; ++s.firstSecondFrames) {
        wall += samples_[s.firstSecondFrames];
        s.firstSecondWorst = std::max(s.firstSecondWorst, samples_[s.firstSecondFrames] * 1000.0);
    }
    std::vector<double> sorted = samples_;
    std::sort(sorted.begin(), sorted.end());
    // Nearest rank: the smallest time that at least p of the frames do not exceed.
    auto rank = [&](double p) {
        // For four samples the median is rank 2, index 1, with no averaging of the middle pair;
        // p99 gives ceil(3.96) = 4, the last one.
        size_t k = static_cast<size_t>(std::ceil(p * static_cast<double>(sorted.size())));
        return sorted[std::clamp<size_t>(k, 1, sorted.size()) - 1] * 1000.0;
    };
    s.median = rank(0.5);
    s.p90 = rank(0.9);
    s.p99 = rank(0.99);
    s.worst = sorted.back() * 1000.0;
    s.worstAt = worstAt_;
    double total = std::accumulate(sorted.begin(), sorted.end(), 0.0);
    s.fps = total > 0 ? static_cast<double>(sorted.size()) / total : 0;
    return s;
}

}  // namespace engine
