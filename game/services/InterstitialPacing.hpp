// InterstitialPacing: when an interstitial may come. None before a player has won a few levels and
// played a few minutes, then at most one a minute of play, and never right after a loss (a player
// who just failed is retrying, not pausing).
#pragma once

#include <string_view>

#include "engine/scene/Fields.hpp"

namespace Orvane {

struct InterstitialPacing {
    int firstAfterWins = 4;        // levels won before the first one
    float firstAfterPlay = 180;    // seconds of play before the first one
    float spacing = 60;            // seconds of play between two

    int levelsWon = 0;
    double played = 0;             // seconds of play so far
    double lastShownAt = -1e9;     // `played` when the last one was shown
    bool lastRunLost = false;

    void Played(double seconds) { played += seconds; }
    void RunEnded(bool won) { lastRunLost = !won; }
    void Shown() { lastShownAt = played; }
    // Why none may come now ("" when one may).
    std::string_view HeldBy() const;
    bool Allows() const { return HeldBy().empty(); }

    void Reflect(engine::Fields& f) {
        f("firstAfterWins", firstAfterWins);
        f("firstAfterPlay", firstAfterPlay);
        f("spacing", spacing);
    }
};

}  // namespace Orvane
