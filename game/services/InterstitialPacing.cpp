/*
 * Tests the holds in a fixed order and returns the first that applies, so "levels" hides the later
 * reasons.
 */
#include "game/services/InterstitialPacing.hpp"

namespace Orvane {

std::string_view InterstitialPacing::HeldBy() const {
    if (levelsWon < firstAfterWins) return "levels";
    if (played < firstAfterPlay) return "firstMinutes";
    if (lastRunLost) return "loss";
    if (played - lastShownAt < spacing) return "spacing";
    return {};
}

}  // namespace Orvane
