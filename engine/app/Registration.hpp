// Registers every engine component type and resource loader, and installs the engine's systems
// (tweens, animators, and those of the physics, UI, input and render layers) on a scene.
#pragma once

namespace engine {
class Scene;
void RegisterEngineComponents();
// With `graphics`, the renderer draws through the GL context current now.
void InstallEngineSystems(Scene& scene, bool graphics = false);
}  // namespace engine
