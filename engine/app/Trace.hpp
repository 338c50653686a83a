// The JSON-lines trace (--trace FILE): one object a line with at least "frame", "time" (scaled
// game time) and "event". Engine log lines are recorded as {"event": "log", "text": ...}.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace engine {

class Trace {
public:
    static bool Open(const std::string& file);
    // False when a line (or closing the file) failed: a full disk, /dev/full.
    static bool Close();
    static bool failed();
    static bool enabled();
    // Adds frame and time, and writes the line at once (a crash loses nothing written before).
    static void Write(nlohmann::json event);
};

}  // namespace engine
