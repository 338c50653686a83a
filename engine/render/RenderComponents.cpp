/*
 * Ties each render component type to a name in ComponentRegistry. The names are string literals,
 * separate from the C++ class names, so renaming a class doesn't change the name that templates
 * must use.
 */
#include "engine/render/RenderComponents.hpp"

#include "engine/render/BlobShadow.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/RenderSettings.hpp"
#include "engine/scene/ComponentRegistry.hpp"

namespace engine {

void RegisterRenderComponents() {
    ComponentRegistry::Register<MeshRenderer>("MeshRenderer");
    ComponentRegistry::Register<Camera>("Camera");
    ComponentRegistry::Register<Light>("Light");
    ComponentRegistry::Register<ParticleSystem>("ParticleSystem");
    ComponentRegistry::Register<BlobShadow>("BlobShadow");
    ComponentRegistry::Register<Environment>("Environment");
}

}  // namespace engine
