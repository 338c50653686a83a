// Level start/end reports: paired (a second start while one is open is ignored, an end without
// an open start is ignored) and written as JSON lines to analytics.jsonl in the data folder. The
// file is bounded: past `rotateAt` bytes it becomes analytics.jsonl.1 (the one before is dropped).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace Orvane {

class Analytics {
public:
    std::uintmax_t rotateAt = 1u << 20;

    void SetFile(const std::filesystem::path& file) { file_ = file; }
    bool OnGameStarted(int level);
    bool OnGameFinished(bool levelComplete, float score);
    bool pairOpen() const { return open_; }

private:
    void Append(const std::string& line) const;
    std::filesystem::path file_;
    mutable bool refusalReported_ = false;
    bool open_ = false;
    int level_ = 0;
    double startedAt_ = 0;
};

}  // namespace Orvane
