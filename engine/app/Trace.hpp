// The JSON-lines trace (--trace FILE): one object a line with at least "frame", "time" (scaled
// game time) and "event". The engine writes two events of its own: every log line
// ({"event": "log", "level": ..., "text": ...}) and the first frame a window shows (Shown); the
// game's events and the schema of them all are in game/core/GameTrace.hpp.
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
    // Callers write through a typed function of one event (Shown here, GameTrace in the game).
    static void Write(nlohmann::json event);
    // {"event": "shown", "monotonicMs": ...}: the first frame on screen, on the monotonic clock.
    static void Shown(double monotonicMs);
};

}  // namespace engine
