#include "engine/app/Trace.hpp"

#include <cstdio>

#include "engine/log/Log.hpp"
#include "engine/time/Time.hpp"

namespace engine {

namespace {
struct TraceState {
    std::FILE* file = nullptr;
    int sink = 0;
    bool writing = false;
    bool failed = false;
};
TraceState& state() {
    static TraceState s;
    return s;
}
const char* LevelName(LogLevel l) {
    switch (l) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}
}  // namespace

bool Trace::Open(const std::string& path) {
    Close();
    TraceState& s = state();
    s.file = std::fopen(path.c_str(), "w");
    s.failed = false;
    if (!s.file) return false;
    s.sink = Log::AddSink([](LogLevel level, std::string_view text) {
        if (state().writing) return;  // never trace the trace's own failures
        Write({{"event", "log"}, {"level", LevelName(level)}, {"text", std::string(text)}});
    });
    return true;
}

bool Trace::Close() {
    TraceState& s = state();
    if (s.sink) Log::RemoveSink(s.sink);
    s.sink = 0;
    if (s.file && std::fclose(s.file) != 0) s.failed = true;
    s.file = nullptr;
    return !s.failed;
}

void Trace::Shown(double monotonicMs) { Write({{"event", "shown"}, {"monotonicMs", monotonicMs}}); }

bool Trace::failed() { return state().failed; }

bool Trace::enabled() { return state().file != nullptr; }

void Trace::Write(nlohmann::json event) {
    TraceState& s = state();
    if (!s.file) return;
    s.writing = true;
    nlohmann::json line = {{"frame", Time::frameCount}, {"time", Time::time}};
    for (auto& [k, v] : event.items()) line[k] = v;
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (std::fprintf(s.file, "%s\n", text.c_str()) < 0 || std::fflush(s.file) != 0) s.failed = true;
    s.writing = false;
}

}  // namespace engine
