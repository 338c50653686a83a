// The JSON-lines trace (--trace FILE): one object a line with at least "frame", "time" (scaled
// game time) and "event". The engine writes two events of its own: every log line
// ({"event": "log", "level": ..., "text": ...}) and the first frame a window shows (Shown); the
// game's events and the schema of them all are in game/core/GameTrace.hpp.
#pragma once

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

// One trace file and its share of the log: an app's engine state owns one. A log line goes to the
// trace of the app running when it is written.
class TraceSink {
public:
    TraceSink() = default;
    ~TraceSink();
    TraceSink(const TraceSink&) = delete;
    TraceSink& operator=(const TraceSink&) = delete;

private:
    friend class Trace;
    std::FILE* file = nullptr;
    int logSink = 0;
    bool writing = false;
    bool failed = false;
};

// The trace of the app running now (Use; the process's own outside any app).
class Trace {
public:
    // Makes `sink` the one the calls below write to (null: the process's own); returns the one before.
    static TraceSink* Use(TraceSink* sink);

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

private:
    static TraceSink& current();
    static inline TraceSink* current_ = nullptr;
};

}  // namespace engine
