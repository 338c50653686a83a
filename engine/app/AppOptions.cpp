/*
 * Turns the command line into an AppOptions and tells the caller whether to go on: no value means
 * run, 0 means help was printed, 2 means a usage error went to stderr. Validators judge the raw
 * text of single options while the parser runs. Checks that span several options, or depend on
 * whether one was given at all, come after parsing. The parser writes straight into the caller's
 * options, so after an error they may be partly filled.
 */
#include "engine/app/AppOptions.hpp"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {

// The size must be exactly number, x, number. The fourth conversion exists to catch leftovers:
// "624x1344" converts 3 items, while "624x1344p" converts 4 and is refused. On failure w and h
// stay untouched.
static bool ParseSize(const std::string& text, int& w, int& h) {
    int a = 0, b = 0;
    char x = 0, tail = 0;
    if (std::sscanf(text.c_str(), "%d%c%d%c", &a, &x, &b, &tail) != 3 || (x != 'x' && x != 'X')) return false;
    if (a < 16 || b < 16 || a > 16384 || b > 16384) return false;
    w = a;
    h = b;
    return true;
}

CLI::Validator FiniteRange(double min, double max) {
    std::string range = "[" + CLI::detail::to_string(min) + " - " + CLI::detail::to_string(max) + "]";
    // The lambda captures by value because the validator is used after this function has returned.
    // An empty result string means the text is accepted.
    return CLI::Validator(
        [min, max, range](std::string& text) -> std::string {
            char* end = nullptr;
            double v = std::strtod(text.c_str(), &end);
            // Empty text needs its own test, since strtod then stops at the terminator just as it
            // does after a complete number. The finite test has to come before the range test:
            // strtod reads "nan", and both comparisons with NaN are false, so it would pass as in
            // range.
            if (text.empty() || *end != '\0' || !std::isfinite(v)) return "expected a finite number, got " + text;
            if (v < min || v > max) return "value " + text + " not in range " + range;
            return {};
        },
        "FLOAT in " + range);
}

CLI::Validator NonEmpty() {
    return CLI::Validator(
        [](std::string& text) { return text.empty() ? std::string("expected a value, got an empty one") : std::string(); },
        "");
}

// A seed is a whole number from 0 to 2^64 - 1, written in decimal; anything else (a sign, 2^64)
// would be wrapped or clamped to another seed without a word.
static CLI::Validator SeedValue() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            const std::string expected = "expected a whole number from 0 to 18446744073709551615, got '" + text + "'";
            if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return expected;
            // strtoull sets errno on overflow but does not clear it on success, so a stale ERANGE
            // would refuse a good seed.
            errno = 0;
            std::strtoull(text.c_str(), nullptr, 10);
            return errno == ERANGE ? expected : std::string();
        },
        "UINT64");
}

// A different seed for every launch (the clock's nanoseconds); the trace's start line names it.
static uint64_t ClockSeed() {
    return static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) ^
           static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

std::optional<int> ParseCommandLine(int argc, char** argv, AppOptions& o, const std::function<void(CLI::App&)>& extra) {
    CLI::App app{"Runaway Handset: a phone runs the course; drag to steer, tap its apps to get past."};
    app.add_flag("--headless", o.headless, "Run without a window, GL or audio device");
    app.add_option("--frames", o.frames, "Quit after N frames")->check(CLI::Range(1, 1000000000));
    app.add_option("--seconds", o.seconds, "Quit after S simulated seconds")->check(FiniteRange(0.0, 1.0e7));
    auto* seed = app.add_option("--seed", o.seed, "Seed of the random generator (default: from the clock)")
                     ->check(SeedValue());
    // An empty folder, file or value would quietly mean the default (the player's own data folder).
    app.add_option("--data-dir", o.dataDir, "Folder of the progress store and reports")->check(NonEmpty());
    app.add_option("--resources", o.resources, "Resources folder")->check(CLI::ExistingDirectory);
    app.add_option("--trace", o.trace, "Write a JSON-lines trace to FILE")->check(NonEmpty());
    app.add_option("--quit-on-state", o.quitOnStates, "Quit when the game enters one of these states")
        ->delimiter(',');
    // The option holds a reference to this string, so it must live until parsing is done.
    std::string size;
    app.add_option("--size", size, "Screen size in pixels, WxH (portrait, e.g. 624x1344)")
        ->check([](const std::string& s) {
            int w, h;
            return ParseSize(s, w, h) ? std::string() : std::string("expected WxH, e.g. 624x1344");
        });
    auto* screenshot = app.add_option("--screenshot", o.screenshot, "Write the frame at --screenshot-at as PNG to FILE")
                           ->check(NonEmpty());
    app.add_option("--screenshot-at", o.screenshotAt, "Simulated seconds at which to take the screenshot")
        ->check(FiniteRange(0.0, 1.0e7))
        ->needs(screenshot);
    auto* autoplay = app.add_option("--autoplay", o.autoplay,
                                    "The bot plays level after level: smart (default), straight (does nothing), human (a "
                                    "person's reaction and tap error), spam (taps every app, never steers) or lanes (holds "
                                    "--bot-lane)")
        ->expected(0, 1)->default_str("smart")->check(CLI::IsMember({"smart", "straight", "human", "spam", "lanes"}));
    app.add_flag("--stats", o.stats, "Print frame-time percentiles and frames per second at exit (and trace them)");
    app.add_option("--msaa", o.msaa, "Antialiasing samples: 0 (off), 2 or 4 (default: off on a software renderer, 4 on a GPU)")
        ->check(NonEmpty())->check(CLI::IsMember({0, 2, 4}));
    // Has to run before parsing, or the caller's own options would be rejected as unknown and
    // missing from the help.
    if (extra) extra(app);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        // Help is also a ParseError in CLI11, so this handler must stay first; otherwise asking
        // for help would return 2.
        std::printf("%s", app.help().c_str());
        return 0;
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "usage error: %s\nRun with --help for the options.\n", e.what());
        return 2;
    }
    // A value that may be left out is not validated when given empty: "--autoplay ''" arrives here
    // as no mode at all (no bot), where "--autoplay" alone means the smart one.
    if (autoplay->count() && o.autoplay.empty()) {
        std::fprintf(stderr, "usage error: --autoplay: expected smart, straight, human, spam or lanes, got an empty value\n");
        return 2;
    }
    // The text already passed the same function as a check, so the result can be ignored. Without
    // --size the width and height keep their values.
    if (!size.empty()) ParseSize(size, o.width, o.height);
    // Counting occurrences, not testing the value, lets an explicit --seed 0 stand.
    if (!seed->count()) o.seed = ClockSeed();
    // Frames count as 1/60 s each, so --frames 90 ends at 1.5. With no length given the end is
    // infinite and no screenshot time is too late.
    double end = o.seconds ? *o.seconds : o.frames ? *o.frames / 60.0 : INFINITY;
    // The margin forgives decimal rounding: --frames 100 ends at 1.66666..., and 1.6666666667
    // still passes. A missing time counts as 0, which cannot exceed the end, so the message below
    // has a time to print.
    if (!o.screenshot.empty() && o.screenshotAt.value_or(0) > end + 1e-9) {
        std::fprintf(stderr, "usage error: --screenshot-at %g: the run ends before that (at %g simulated seconds)\n",
                     *o.screenshotAt, end);
        return 2;
    }
    return std::nullopt;
}

}  // namespace engine
