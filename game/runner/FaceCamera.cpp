/*
 * Copies the main camera's world rotation in LateUpdate; without a main camera, the rotation is
 * left alone.
 */
#include "game/runner/FaceCamera.hpp"

#include "engine/render/Camera.hpp"
#include "engine/scene/GameObject.hpp"

namespace Orvane {

void FaceCamera::LateUpdate() {
    if (engine::Camera* camera = engine::Camera::main(*scene())) transform()->setRotation(camera->transform()->rotation());
}

}  // namespace Orvane
