// The game binary's command line (CLI11). A bad option or value is a usage error (exit 2) that
// names the option.
#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct AppOptions {
    bool headless = false;
    std::optional<int> frames;
    std::optional<double> seconds;  // simulated
    uint64_t seed = 1;  // the command line draws one from the clock unless --seed is given
    std::string dataDir;
    std::string resources;
    std::string trace;
    std::vector<std::string> quitOnStates;
    int width = 0, height = 0;  // --size WxH; 0: platform default
    std::string screenshot;
    std::optional<double> screenshotAt;
    std::string autoplay;  // --autoplay [MODE]: the bot plays (the game names the modes); empty: a person does
    bool stats = false;  // frame-time percentiles at exit
    std::optional<int> msaa;  // --msaa 0|2|4; unset: off on a software renderer, 4 on a GPU
};

// A number option's check: a finite number (no NaN, no infinity) within [min, max].
CLI::Validator FiniteRange(double min, double max);
// A value that is not empty ("--trace ''" would otherwise mean no trace at all).
CLI::Validator NonEmpty();

// Parses into `options`; `extra` lets the game add its own options. Returns an exit code when
// the program should stop now (0 after --help, 2 on a usage error), or nothing to go on.
std::optional<int> ParseCommandLine(int argc, char** argv, AppOptions& options,
                                    const std::function<void(CLI::App&)>& extra = {});

}  // namespace engine
