/*
 * Ties the bot's Profile to the command line. One table pairs mode names with Mode values, and the
 * two lookups walk it in opposite directions. AddBotOptions binds each --bot-... option to a
 * field, so parsing writes straight into the Profile it was given and an option left out keeps the
 * default from the header.
 */
#include "game/autoplay/Profile.hpp"

#include <CLI/CLI.hpp>
#include <algorithm>

#include "engine/app/AppOptions.hpp"

namespace Orvane::Autoplay {

namespace {
struct Named {
    const char* name;
    Mode mode;
};
// A new Mode needs a row here as well: without one ParseMode turns its name down and ModeName
// answers "?".
constexpr Named kModes[] = {{"smart", Mode::Smart},
                            {"straight", Mode::Straight},
                            {"human", Mode::Human},
                            {"spam", Mode::Spam},
                            {"lanes", Mode::Lanes}};
}  // namespace

// The match is exact and minds case: "human" is found, "Human" gives nullopt.
std::optional<Mode> ParseMode(std::string_view name) {
    for (const Named& m : kModes)
        if (name == m.name) return m.mode;
    return std::nullopt;
}

const char* ModeName(Mode mode) {
    for (const Named& m : kModes)
        if (m.mode == mode) return m.name;
    return "?";
}

// Whole names are compared, so banning "BtJump" leaves an app named "BtJump2" alone.
bool Profile::Banned(std::string_view app) const {
    return std::find(bans.begin(), bans.end(), app) != bans.end();
}

// The options keep references to `p` until the parse, so `p` must still be alive, at the same
// address, when `cli` parses.
void AddBotOptions(CLI::App& cli, Profile& p) {
    cli.add_option("--bot-reaction", p.reaction, "Human bot: seconds from seeing to acting (default 0.35)")
        ->check(engine::FiniteRange(0.0, 3.0));
    cli.add_option("--bot-tap-error", p.tapError, "Human bot: spread of its taps' timing, seconds (default 0.07)")
        ->check(engine::FiniteRange(0.0, 1.0));
    cli.add_option("--bot-late-share", p.lateShare, "Human bot: share of its taps that come late (default 0.08)")
        ->check(engine::FiniteRange(0.0, 1.0));
    // TapDelay multiplies this by 0.5 to 1.5, so 0.15 makes a late tap 0.075 to 0.225 s later.
    cli.add_option("--bot-late-by", p.lateBy, "Human bot: seconds a late tap comes later, about (default 0.15)")
        ->check(engine::FiniteRange(0.0, 2.0));
    cli.add_option("--bot-drag-speed", p.dragSpeed, "Human bot: fastest its steering finger drags, metres of road a second (default 16)")
        ->check(engine::FiniteRange(0.1, 100.0));
    // The lower bound is the floor SteeringFinger and HandPace put under steerPeak, which they
    // divide by.
    cli.add_option("--bot-steer-peak", p.steerPeak, "Human bot: seconds its finger takes to reach a new point (default 0.22)")
        ->check(engine::FiniteRange(0.02, 2.0));
    cli.add_option("--bot-steer-overshoot", p.steerOvershoot, "Human bot: share of a move its finger goes past the point (default 0.12)")
        ->check(engine::FiniteRange(0.0, 0.9));
    cli.add_option("--bot-wobble", p.wobble, "Human bot: spread of where its steering finger rests around the point it meant, metres (default 0.1)")
        ->check(engine::FiniteRange(0.0, 3.0));
    cli.add_option("--bot-line-up-for", p.lineUpFor, "Human bot: seconds before what blocks its lane that it lines up (default 0.8)")
        ->check(engine::FiniteRange(0.0, 5.0));
    cli.add_option("--bot-answer-after", p.answerAfter, "Human bot: seconds before it answers a call (default 1)")
        ->check(engine::FiniteRange(0.0, 10.0));
    cli.add_option("--bot-lane", p.lane, "Lanes bot: the road's x it holds")->check(engine::FiniteRange(-20.0, 20.0));
    // A CLI11 check returns the error text, and an empty string means the value passes. An empty
    // path is refused because an empty `door` already stands for any door.
    cli.add_option("--bot-door", p.door, "The bot goes through this door of a gate (its path in the map, e.g. Gates3/GateR)")
        ->check([](const std::string& s) { return s.empty() ? std::string("a door's path") : std::string(); });
    cli.add_option("--bot-ban", p.bans, "The bot never taps this app (repeatable)")
        ->check([](const std::string& s) { return s.empty() ? std::string("an app's name") : std::string(); });
    // IsMember lets just the two words through, so whatever is not "accept" here is "decline".
    // Without the option `answer` stays 0.
    cli.add_option_function<std::string>(
           "--bot-answer", [&p](const std::string& s) { p.answer = s == "accept" ? 1 : -1; },
           "The bot answers every call so: accept or decline (default: as the caller deserves)")
        ->check(CLI::IsMember({"accept", "decline"}));
}

}  // namespace Orvane::Autoplay
