// The pictures of the phone's apps and of the tutorial finger.
#pragma once

#include <string>
#include <vector>

#include "tools/icons/Canvas.hpp"

namespace icons {

struct IconRecipe {
    std::string file;   // relative to the output folder, without extension
    const char* color;  // the app's colour, "#RRGGBB"
    Shape glyph;        // white, in unit space, drawn at about two thirds of the face
};

std::vector<IconRecipe> AppIcons();
// The buttons of the phone's settings screen and the screens' back button, painted like apps.
std::vector<IconRecipe> ScreenButtons();
// An app button: a rounded face in the app's colour over a darker rim, the glyph in white with a
// soft shadow.
Canvas PaintAppIcon(const IconRecipe& recipe, int size);
// A counter's badge: a red disc with a white rim, for a number on top.
Canvas PaintBadge(int size);
// A white pointing hand with a dark outline, on a clear background.
Canvas PaintFinger(int size);

}  // namespace icons
