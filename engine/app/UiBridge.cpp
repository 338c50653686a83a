/*
 * Gives the UI's events two conversions between screen and world, and in the render phase submits
 * the UI's draw lists to the renderer. Both conversions look up the main camera on each call, so a
 * camera change needs no reinstall.
 */
#include "engine/app/UiBridge.hpp"

#include "engine/render/Camera.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/UiSystem.hpp"

namespace engine {

void UiBridge::Install(Scene& scene) {
    UiSystem* ui = UiSystem::Install(scene);
    ui->events().screenToRay = [&scene](Vec2 screen) -> std::optional<PointerRay> {
        Camera* cam = Camera::main(scene);
        if (!cam) return std::nullopt;
        Ray r = cam->ScreenPointToRay(Vec3{screen.x, screen.y, 0});
        return PointerRay{r.origin, r.direction};
    };
    ui->events().worldToScreen = [&scene](const Vec3& world) -> std::optional<Vec2> {
        Camera* cam = Camera::main(scene);
        if (!cam) return std::nullopt;
        Vec3 p = cam->WorldToScreenPoint(world);
        if (p.z <= 0) return std::nullopt;  // behind the camera
        return Vec2{p.x, p.y};
    };
    // A repeated Install replaces the callbacks but adds no second bridge, which would submit
    // every list twice.
    if (!scene.GetSystem<UiBridge>()) scene.AddSystem(std::make_unique<UiBridge>());
}

void UiBridge::Run(Scene& scene, Phase phase) {
    if (phase != Phase::Render) return;
    Renderer* renderer = Renderer::Of(scene);
    UiSystem* ui = scene.GetSystem<UiSystem>();
    if (!renderer || !ui || !renderer->hasGraphics()) return;
    for (const DrawList2D& list : ui->drawLists()) renderer->Submit2D(list);
}

}  // namespace engine
