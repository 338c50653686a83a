#include "game/util/OvFloatExtensions.hpp"

#include <fmt/format.h>

std::string OvFloatExtensions::ToStringTime(float that) {
    long long whole = static_cast<long long>(that);  // truncation toward zero
    long long minutes = whole / 60, seconds = whole % 60;
    // Negative times keep their sign on each part, as integer division gives them.
    return fmt::format("{:02}:{:02}", minutes, seconds);
}
