// Registers every engine component type and resource loader (templates, and those of the
// physics, render, UI, animation and audio layers).
#pragma once

namespace engine {
void RegisterEngineComponents();
}
