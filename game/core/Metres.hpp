// The run's distance as the screens show it: each point of score is ten metres, so a score of 12
// reads "120 m". The number has at least two digits: a score of 0 reads "00 m", as the finish
// counter and the win menu have always shown it.
#pragma once

#include <cstdint>
#include <fmt/format.h>
#include <string>

namespace Orvane {

inline int Metres(int score) { return score * 10; }

inline std::string MetresText(int score) { return fmt::format("{:02} m", int64_t(score) * 10); }

}  // namespace Orvane
