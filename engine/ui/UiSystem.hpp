// UiSystem: keeps every canvas laid out and, each frame after the late updates, turns each root
// canvas into a DrawList2D for the renderer (widgets in hierarchy order; inactive objects and
// disabled graphics are skipped). Headless it still lays out and hit-tests.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/render/Draw2D.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"

namespace engine {

class Graphic;

class UiSystem : public SceneSystem {
public:
    explicit UiSystem(Scene& scene);
    // The scene's UI system, added when it has none.
    static UiSystem* Install(Scene& scene);

    void Run(Scene& scene, Phase phase) override;
    void OnComponentLive(Component& c, bool live) override;
    int Order() const override { return 1000; }  // after animators in the late phase

    // Headless runs may turn the geometry off; layout and hit tests go on.
    bool buildDrawLists = true;
    // One list per root canvas: overlays in drawing order (sortingOrder ascending) after the
    // world-space canvases.
    const std::vector<DrawList2D>& drawLists() const { return lists_; }
    EventSystem& events() { return events_; }
    Scene& scene() { return scene_; }

    // Active, enabled root canvases: world-space ones first, then overlays, each by sortingOrder
    // ascending, then creation order.
    std::vector<Canvas*> RootCanvases();
    // Sizes overlay canvases to the screen, and lays out each canvas that changed since its last
    // layout: runs the layout groups and places every widget.
    void UpdateLayout();
    // Layouts run so far (a canvas at a time), for tests and benchmarks.
    uint64_t layoutsRun() const { return layoutsRun_; }
    void BuildDrawLists();

    struct GraphicVisit {
        Graphic* graphic;
        Mat4 localToCanvas;
        std::optional<UiRect> clip;  // canvas space, from the masks above the graphic
    };
    // The canvas's enabled graphics on active objects, in drawing order.
    void ForEachGraphic(Canvas& canvas, const std::function<void(const GraphicVisit&)>& fn);

private:
    void Track(Canvas* c);
    void BuildList(Canvas& canvas, DrawList2D& list);
    float WorldPixelsPerUnit(Canvas& canvas);

    // The layout components and graphics a canvas's last layout read, with a fingerprint of
    // their fields: their public fields change without telling anyone.
    struct ReadInput {
        Ref<Component> component;
        uint64_t fingerprint = 0;
    };
    bool InputsChanged(const std::vector<ReadInput>& inputs) const;
    void LayOut(Canvas& canvas);

    Scene& scene_;
    std::vector<Ref<Canvas>> canvases_;
    std::unordered_map<uint64_t, std::vector<ReadInput>> inputs_;  // by canvas handle
    uint64_t layoutsRun_ = 0;
    std::vector<DrawList2D> lists_;
    EventSystem events_;
};

}  // namespace engine
