// The game's sound effects as data: one recipe (a list of synthesiser layers) per effect name.
#pragma once

#include <vector>

#include "tools/synth/Synth.hpp"

namespace synth {

// Every effect the game plays, by its file name (without ".wav").
const std::vector<Recipe>& EffectRecipes();

}  // namespace synth
