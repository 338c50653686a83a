#include "game/course/Shortcut.hpp"

// Shortcut has no behaviour of its own; this unit keeps the module pair and its vtable in one place.
