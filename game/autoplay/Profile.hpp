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
    // Human, the limits of a person (defaults from what players of the genre manage):
    // - what it sees reaches its fingers this late (seconds); it plans from the course seen then,
    //   and does not tap an app again for the same need before it has seen what its last tap did;
    float reaction = 0.35f;
    // - its taps land with this spread around the moment it meant (standard deviation, seconds),
    //   and this share of them come late by about lateBy more (between a half and one and a half);
    float tapError = 0.07f;
    float lateShare = 0.08f;
    float lateBy = 0.15f;
    // - its steering finger drags no faster than dragSpeed (the road's metres a second), reaches a
    //   new point steerPeak seconds after it set off, going that share of the move past it
    //   (steerOvershoot) before it settles, and comes to rest off the point it meant by a
    //   spread of wobble metres (standard deviation, drawn anew for every move);
    float dragSpeed = 16.0f;
    float steerPeak = 0.22f;
    float steerOvershoot = 0.12f;
    float wobble = 0.1f;
    //   Knowing its hand, it lines up for what blocks its lane this long before it gets there.
    float lineUpFor = 0.8f;
    // - a ringing call is answered about this long after it starts.
    float answerAfter = 1.0f;
    // Lanes: the road's x held all run (beyond the road's edges: after widening it).
    float lane = 0;
    // A door the run must go through, by its path in the map ("Gates3/GateR"); empty: any.
    std::string door;
    // Apps the player never taps.
    std::vector<std::string> bans;
    // How calls are answered: +1 always accept, -1 always decline, 0 as the caller deserves.
    int answer = 0;
    // The human's own dice (its taps' timing, its finger's misses, answering), from --seed; the
    // game's stream is not drawn.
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
