#include "engine/app/FrameTimes.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

namespace {
constexpr double kLeast = 1e-5;     // seconds: faster frames share the first bucket
constexpr double kMost = 100.0;     // seconds: slower frames share the last bucket
constexpr double kRatio = 1.01;     // each bucket's upper edge over its lower edge
const double kLogRatio = std::log(kRatio);
const size_t kBuckets = static_cast<size_t>(std::ceil(std::log(kMost / kLeast) / std::log(kRatio))) + 1;
}  // namespace

std::string FrameSummary::ToString() const {
    char line[200];
    std::snprintf(line, sizeof line,
                  "frames %zu: median %.2f ms, 90%% %.2f ms, 99%% %.2f ms, worst %.2f ms (at %.2f s), %.1f fps; "
                  "first frame %.2f ms, first second %zu frames, worst %.2f ms",
                  frames, median, p90, p99, worst, worstAt, fps, first, firstSecondFrames, firstSecondWorst);
    return line;
}

FrameTimes::FrameTimes() : buckets_(kBuckets, 0) {}

size_t FrameTimes::BucketOf(double seconds) {
    if (!(seconds > kLeast)) return 0;
    auto b = static_cast<size_t>(std::log(seconds / kLeast) / kLogRatio) + 1;
    return std::min(b, kBuckets - 1);
}

// The geometric middle of a bucket: no time in it is more than half a percent away.
double FrameTimes::BucketMiddle(size_t bucket) {
    return kLeast * std::exp((static_cast<double>(bucket) - 0.5) * kLogRatio);
}

void FrameTimes::Add(double seconds, double at) {
    if (frames_ == 0) {
        first_ = least_ = seconds;
    }
    if (frames_ == 0 || seconds > worst_) {
        worst_ = seconds;
        worstAt_ = at;
    }
    least_ = std::min(least_, seconds);
    if (firstSecondWall_ < 1.0) {
        firstSecondWall_ += seconds;
        ++firstSecondFrames_;
        firstSecondWorst_ = std::max(firstSecondWorst_, seconds);
    }
    ++buckets_[BucketOf(seconds)];
    ++frames_;
    total_ += seconds;
}

double FrameTimes::Percentile(double p) const {
    if (frames_ == 0) return 0;
    // Nearest rank: the smallest time that at least p of the frames do not exceed.
    auto k = static_cast<size_t>(std::ceil(p * static_cast<double>(frames_)));
    k = std::clamp<size_t>(k, 1, frames_);
    if (k == frames_) return worst_;
    size_t seen = 0;
    for (size_t b = 0; b < buckets_.size(); ++b) {
        seen += buckets_[b];
        if (seen < k) continue;
        if (b == 0) return least_;                       // below the range: the fastest frame
        if (b == buckets_.size() - 1) return worst_;    // above it: the slowest
        return std::clamp(BucketMiddle(b), least_, worst_);
    }
    return worst_;
}

FrameSummary FrameTimes::Summary() const {
    FrameSummary s;
    s.frames = frames_;
    if (frames_ == 0) return s;
    s.first = first_ * 1000.0;
    s.firstSecondFrames = firstSecondFrames_;
    s.firstSecondWorst = firstSecondWorst_ * 1000.0;
    s.median = Percentile(0.5) * 1000.0;
    s.p90 = Percentile(0.9) * 1000.0;
    s.p99 = Percentile(0.99) * 1000.0;
    s.worst = worst_ * 1000.0;
    s.worstAt = worstAt_;
    s.fps = total_ > 0 ? static_cast<double>(frames_) / total_ : 0;
    return s;
}

}  // namespace engine
