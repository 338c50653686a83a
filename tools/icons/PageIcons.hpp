// The web page's icons (the home screen's, the install prompt's): the runaway phone on the sky.
#pragma once

#include "tools/icons/Canvas.hpp"

namespace icons {

// `maskable`: the sky fills the whole square and the phone keeps inside the middle 80% circle,
// where a launcher's mask of any shape leaves it whole; otherwise a rounded tile on a clear ground.
Canvas PaintPageIcon(int size, bool maskable);

}  // namespace icons
