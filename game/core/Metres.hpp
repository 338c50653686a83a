// The run's distance as the screens show it: each point of score is ten metres, so a score of 12
// reads "120 m" (in the language's unit and way of writing numbers). The number has at least two
// digits: a score of 0 reads "00 m", as the finish counter and the win menu have always shown it.
#pragma once

#include <cstdint>
#include <fmt/format.h>
#include <string>

#include "engine/ui/Strings.hpp"

namespace Orvane {

inline int Metres(int score) { return score * 10; }

inline std::string MetresText(int score) {
    int64_t metres = int64_t(score) * 10;
    std::string number = metres >= 0 && metres < 10 ? fmt::format("{:02}", metres)
                                                    : engine::Strings::Number(metres, engine::Strings::language());
    return engine::Strings::Fill("unit.metres", {{"m", number}});
}

}  // namespace Orvane
