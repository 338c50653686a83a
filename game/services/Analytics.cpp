/*
 * Keeps one level report open at a time and appends a JSON line for each accepted start and end.
 * The open_ flag decides what is accepted, and the start leaves its level and time behind for the
 * matching end. Refused calls write nothing to the file but are still traced.
 */
#include "game/services/Analytics.hpp"

#include <cerrno>
#include <system_error>
#include <nlohmann/json.hpp>

#include "engine/fs/DataFile.hpp"
#include "engine/log/Log.hpp"
#include "engine/time/Time.hpp"
#include "game/core/GameTrace.hpp"

namespace Orvane {

void Analytics::Append(const std::string& line) const {
    if (file_.empty()) return;
    if (engine::DataFile::Append(file_, line + '\n', rotateAt)) {
        // A successful write arms the warning again, so a later run of failures is reported once
        // more.
        refusalReported_ = false;
        return;
    }
    if (refusalReported_) return;  // a folder that refuses once refuses all session long
    refusalReported_ = true;
    engine::Log::Warning("analytics: cannot append to '{}' ({}); the reports are dropped until it takes them",
                         file_.string(), std::generic_category().message(errno));
}

bool Analytics::OnGameStarted(int level) {
    bool accepted = !open_;
    if (accepted) {
        open_ = true;
        level_ = level;
        // Unscaled, so time spent with the game frozen, as during an ad, counts in the reported
        // seconds.
        startedAt_ = engine::Time::unscaledTime;
        Append(nlohmann::json{{"op", "OnGameStarted"}, {"level", level}}.dump());
    }
    GameTrace::AnalyticsStarted(level, accepted);
    return accepted;
}

bool Analytics::OnGameFinished(bool levelComplete, float score) {
    bool accepted = open_;
    if (accepted) {
        open_ = false;
        Append(nlohmann::json{{"op", "OnGameFinished"},
                              {"level", level_},
                              {"complete", levelComplete},
                              {"score", score},
                              {"seconds", engine::Time::unscaledTime - startedAt_}}
                   .dump());
    }
    GameTrace::AnalyticsFinished(levelComplete, score, accepted);
    return accepted;
}

}  // namespace Orvane
