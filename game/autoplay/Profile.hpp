// Profile: which player the bot is (--autoplay MODE) and the limits it plays under. The level
// checker runs a fleet of them over every map: the smart player who must win, the one who does
// nothing and the ones who cheat (spam every app, hold one lane) who must lose, and a player with
// a person's reaction time and tap error whose fail rate says how hard a level is.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace CLI {
class App;
}

namespace Orvane::Autoplay {

enum class Mode {
    Smart,     // sees everything at once and taps at the best moment
    Straight,  // does nothing: only goes through the menus
    Human,     // the smart player's choices under a person's limits (see Profile)
    Spam,      // taps every app as soon as it is ready and never steers
    Lanes,     // holds one lateral position for the whole run
};
std::optional<Mode> ParseMode(std::string_view name);
const char* ModeName(Mode mode);

struct Profile {
    Mode mode = Mode::Smart;
    // Human: what it sees reaches its fingers this late (seconds), its taps land with this spread
    // around the moment it meant (standard deviation, seconds), and a ringing call is answered
    // about this long after it starts.
    float reaction = 0.35f;
    float tapError = 0.07f;
    float answerAfter = 1.0f;
    // Lanes: the road's x held all run (beyond the road's edges: after widening it).
    float lane = 0;
    // A door the run must go through, by its path in the map ("Gates3/GateR"); empty: any.
    std::string door;
    // Apps the player never taps.
    std::vector<std::string> bans;
    // How calls are answered: +1 always accept, -1 always decline, 0 as the caller deserves.
    int answer = 0;
    // The human's own dice (taps' timing, answering), from --seed; the game's stream is not drawn.
    uint64_t seed = 1;

    bool Banned(std::string_view app) const;
};

inline Profile ProfileOf(Mode mode) {
    Profile p;
    p.mode = mode;
    return p;
}

// The bot's options (--bot-...), beside --autoplay.
void AddBotOptions(CLI::App& cli, Profile& profile);

}  // namespace Orvane::Autoplay
