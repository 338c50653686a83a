/*
 * Writes events as JSON lines to the current sink's file, flushing each one. Open closes whatever
 * that sink had open, then subscribes to the log, so log lines come back through Write as events.
 * Open, Close and Write all act on the sink Use last set, so it must be current for each.
 */
#include "engine/app/Trace.hpp"

#include <cstdio>
#include <utility>

#include "engine/log/Log.hpp"
#include "engine/time/Time.hpp"

namespace engine {

namespace {
const char* LevelName(LogLevel l) {
    switch (l) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}
}  // namespace

TraceSink::~TraceSink() {
    if (logSink) Log::RemoveSink(logSink);
    if (file) std::fclose(file);
}

// Never destroyed: a trace left open at exit must not outlive the log it listens to.
TraceSink& Trace::current() {
    if (current_) return *current_;
    static TraceSink* process = new TraceSink;
    return *process;
}

TraceSink* Trace::Use(TraceSink* sink) { return std::exchange(current_, sink); }

bool Trace::Open(const std::string& path) {
    Close();
    TraceSink& s = current();
    s.file = std::fopen(path.c_str(), "w");
    s.failed = false;
    if (!s.file) return false;
    // The callback holds the sink by reference, so it must be removed before the sink goes away.
    s.logSink = Log::AddSink([&s](LogLevel level, std::string_view text) {
        // Only the running app's lines, and never the trace's own failures.
        if (&current() != &s || s.writing) return;
        Write({{"event", "log"}, {"level", LevelName(level)}, {"text", std::string(text)}});
    });
    return true;
}

bool Trace::Close() {
    TraceSink& s = current();
    if (s.logSink) Log::RemoveSink(s.logSink);
    s.logSink = 0;
    // The flag outlives the close: calling Close again still returns false after a failed write,
    // until Open clears it.
    if (s.file && std::fclose(s.file) != 0) s.failed = true;
    s.file = nullptr;
    return !s.failed;
}

void Trace::Shown(double monotonicMs) { Write({{"event", "shown"}, {"monotonicMs", monotonicMs}}); }

bool Trace::failed() { return current().failed; }

bool Trace::enabled() { return current().file != nullptr; }

void Trace::Write(nlohmann::json event) {
    TraceSink& s = current();
    if (!s.file) return;
    s.writing = true;
    nlohmann::json line = {{"frame", Time::frameCount}, {"time", Time::time}};
    // Copied after frame and time, so an event carrying either key replaces the value set above.
    for (auto& [k, v] : event.items()) line[k] = v;
    // Indent -1 keeps the object on one line; invalid UTF-8 is replaced, where the default handler
    // would throw.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (std::fprintf(s.file, "%s\n", text.c_str()) < 0 || std::fflush(s.file) != 0) s.failed = true;
    s.writing = false;
}

}  // namespace engine
