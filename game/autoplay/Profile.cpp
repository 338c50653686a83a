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
constexpr Named kModes[] = {{"smart", Mode::Smart},
                            {"straight", Mode::Straight},
                            {"human", Mode::Human},
                            {"spam", Mode::Spam},
                            {"lanes", Mode::Lanes}};
}  // namespace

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

bool Profile::Banned(std::string_view app) const {
    return std::find(bans.begin(), bans.end(), app) != bans.end();
}

void AddBotOptions(CLI::App& cli, Profile& p) {
    cli.add_option("--bot-reaction", p.reaction, "Human bot: seconds from seeing to acting (default 0.35)")
        ->check(engine::FiniteRange(0.0, 3.0));
    cli.add_option("--bot-tap-error", p.tapError, "Human bot: spread of its taps' timing, seconds (default 0.07)")
        ->check(engine::FiniteRange(0.0, 1.0));
    cli.add_option("--bot-answer-after", p.answerAfter, "Human bot: seconds before it answers a call (default 1)")
        ->check(engine::FiniteRange(0.0, 10.0));
    cli.add_option("--bot-lane", p.lane, "Lanes bot: the road's x it holds")->check(engine::FiniteRange(-20.0, 20.0));
    cli.add_option("--bot-door", p.door, "The bot goes through this door of a gate (its path in the map, e.g. Gates3/GateR)")
        ->check([](const std::string& s) { return s.empty() ? std::string("a door's path") : std::string(); });
    cli.add_option("--bot-ban", p.bans, "The bot never taps this app (repeatable)")
        ->check([](const std::string& s) { return s.empty() ? std::string("an app's name") : std::string(); });
    cli.add_option_function<std::string>(
           "--bot-answer", [&p](const std::string& s) { p.answer = s == "accept" ? 1 : -1; },
           "The bot answers every call so: accept or decline (default: as the caller deserves)")
        ->check(CLI::IsMember({"accept", "decline"}));
}

}  // namespace Orvane::Autoplay
