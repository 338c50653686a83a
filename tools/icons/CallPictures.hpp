// The pictures of an incoming call: each helper's face on the call screen, and the accept and
// decline buttons. Painted like the app icons, so the phone speaks one language.
#pragma once

#include <vector>

#include "tools/icons/Icons.hpp"

namespace icons {

std::vector<IconRecipe> CallPictures();

}  // namespace icons
