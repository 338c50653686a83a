// Float helpers in extension style.
#pragma once

#include <string>

struct OvFloatExtensions {
    // Seconds as "mm:ss" (minutes not wrapped into hours): 75.9 -> "01:15", 3600 -> "60:00".
    static std::string ToStringTime(float that);
};
