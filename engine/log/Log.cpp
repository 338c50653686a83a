/*
 * Sends each log line to stderr and the registered sinks, and keeps counts per level. One
 * process-wide state, created on first use, holds everything.
 */
#include "engine/log/Log.hpp"

#include <cstdio>
#include <map>
#include <mutex>

namespace engine {

namespace {
struct LogState {
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
    bool toStderr = true;
    int counts[3] = {0, 0, 0};
    std::recursive_mutex lock;  // lines may come from a start-up thread; a sink may log
};
LogState& State() {
    static LogState s;
    return s;
}
const char* Prefix(LogLevel l) {
    switch (l) {
        case LogLevel::Info: return "";
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
    }
    return "";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    std::lock_guard hold(s.lock);
    // Counts are cumulative: an error raises all three, so counts[1] covers warnings and errors.
    for (int l = 0; l <= static_cast<int>(level); ++l) s.counts[l]++;
    // The explicit length is needed because a string_view need not end in a null; the cast is what
    // `%.*s` expects.
    if (s.toStderr) std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
    // Copy: a sink may remove itself while being called.
    auto sinks = s.sinks;
    // Sinks run in id order with the lock held, so other threads' lines wait.
    for (auto& [id, sink] : sinks) sink(level, text);
}

int Log::AddSink(Sink sink) {
    LogState& s = State();
    std::lock_guard hold(s.lock);
    s.sinks[s.nextId] = std::move(sink);
    // Ids start at 1 and are not reused after removal.
    return s.nextId++;
}

void Log::RemoveSink(int id) {
    std::lock_guard hold(State().lock);
    State().sinks.erase(id);
}
void Log::SetStderrEnabled(bool enabled) { State().toStderr = enabled; }
int Log::Count(LogLevel level) { return State().counts[static_cast<int>(level)]; }

}  // namespace engine
