// Registers every game component type with the engine's registry (templates name them).
#pragma once

namespace Orvane {
void RegisterGameComponents();
}
