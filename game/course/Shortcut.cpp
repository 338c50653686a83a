#include "game/course/Shortcut.hpp"

// Shortcut has no behaviour: maps place it as a marker, and nothing looks it up.
