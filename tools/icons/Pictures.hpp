// The pictures of the phone's screens: the president's portrait, the red button, the speech
// bubbles of the call, and the rewarded-ad badge of the bonus offer.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/icons/Canvas.hpp"

namespace icons {

struct PictureRecipe {
    std::string file;  // relative to the output folder, without extension
    std::function<Canvas(int size)> paint;
};

std::vector<PictureRecipe> ScreenPictures();

}  // namespace icons
