// Registers the render layer's component types by name, for templates.
#pragma once

namespace engine {

// "MeshRenderer", "Camera", "Light", "ParticleSystem", "BlobShadow", "Environment". Safe to call
// more than once.
void RegisterRenderComponents();

}  // namespace engine
