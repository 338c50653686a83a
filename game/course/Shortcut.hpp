// Shortcut: a bare marker on the course, with no fields and no behaviour.
#pragma once

#include "game/core/OVBehaviour.hpp"

namespace Orvane {

class Shortcut : public OVBehaviour {};

}  // namespace Orvane
