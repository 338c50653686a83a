/*
 * Collects frame times into windows and lowers the drawing ratio when a window's median is too
 * slow.
 */
#include "engine/platform/PixelRatio.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Infinite, NaN and below-one ratios become 1.
double Sane(double deviceRatio) { return std::isfinite(deviceRatio) ? std::max(deviceRatio, 1.0) : 1.0; }

}  // namespace

PixelRatio::PixelRatio(double deviceRatio) : ratio_(std::min(Sane(deviceRatio), kMax)) {}

double PixelRatio::For(double deviceRatio) const { return std::min(ratio_, Sane(deviceRatio)); }

bool PixelRatio::AddFrame(double seconds) {
    if (!(seconds > 0) || seconds > kGap) return false;
    window_.push_back(seconds);
    windowTime_ += seconds;
    if (windowTime_ < kWindow || int(window_.size()) < kMinFrames) return false;
    auto middle = window_.begin() + std::ptrdiff_t(window_.size() / 2);
    std::nth_element(window_.begin(), middle, window_.end());
    lastMedian_ = *middle;
    window_.clear();
    windowTime_ = 0;
    if (lastMedian_ <= kSlowFrame || ratio_ <= 1.0) return false;
    const double fits = ratio_ * std::sqrt(kSlowFrame / lastMedian_);
    // At ratio 3 with a median of 0.04 s, fits is 3 * sqrt(0.5) = 2.12, floored to 2.0; the upper
    // bound of 2.5 forces at least one step down.
    ratio_ = std::clamp(std::floor(fits / kStep) * kStep, 1.0, ratio_ - kStep);
    return true;
}

}  // namespace engine
