// Connects the UI to the renderer and the camera: world-space canvases are hit through the main
// camera's ray, and every frame the UI's draw lists go to the renderer.
#pragma once

#include "engine/scene/Scene.hpp"

namespace engine {

class UiBridge : public SceneSystem {
public:
    static void Install(Scene& scene);
    void Run(Scene& scene, Phase phase) override;
    // After the UI's late phase, before the renderer (1000).
    int Order() const override { return 900; }
};

}  // namespace engine
