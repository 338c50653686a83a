// Small helpers for UI tests: a scene with a UI system on a known screen, widget builders and a
// rasteriser that measures which pixels the generated geometry covers.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "engine/app/EngineState.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/time/Time.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/UiSystem.hpp"

namespace uitest {

using namespace engine;

// A scene with a UI system, on a screen 1248 wide (canvas scale 1 when matching width).
class UiScene {
    // Its own screen size and clock, for its lifetime.
    EngineState state_;
    EngineState::Scope scope_{state_};

public:
    explicit UiScene(int width = 1248, int height = 1000) {
        Screen::width = width;
        Screen::height = height;
        ui = UiSystem::Install(scene);
    }

    Canvas* MakeCanvas(const char* name = "Canvas", RenderMode mode = RenderMode::ScreenSpaceOverlay, int sorting = 0) {
        GameObject* go = scene.CreateGameObject(name);
        Canvas* c = go->AddComponent<Canvas>();
        c->renderMode = mode;
        c->sortingOrder = sorting;
        return c;
    }

    // A widget rectangle anchored at its parent's centre: `centre` from the parent's centre, `size`.
    RectTransform* MakeRect(const char* name, Transform* parent, Vec2 centre = {}, Vec2 size = {100, 100}) {
        GameObject* go = scene.CreateGameObject(name, parent);
        RectTransform* rt = RectTransform::Ensure(go);
        rt->setSizeDelta(size);
        rt->setAnchoredPosition(centre);
        return rt;
    }

    template <typename T>
    T* MakeWidget(const char* name, Transform* parent, Vec2 centre = {}, Vec2 size = {100, 100}) {
        return MakeRect(name, parent, centre, size)->gameObject()->template AddComponent<T>();
    }

    // Screen point of a canvas point on an overlay canvas at scale 1.
    Vec2 ScreenOf(Vec2 canvasPoint) const { return {Screen::width * 0.5f + canvasPoint.x, Screen::height * 0.5f + canvasPoint.y}; }

    Scene scene;
    UiSystem* ui = nullptr;
};

// Sign of the area of the triangle abp: which side of ab the point p is on.
inline float Edge(Vec2 a, Vec2 b, Vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

// Fraction of the pixel centres of `region` (draw-list units) covered by the list's triangles.
inline float Coverage(const DrawList2D& list, const UiRect& region) {
    int covered = 0, total = 0;
    for (float y = region.yMin() + 0.5f; y < region.yMax(); y += 1)
        for (float x = region.xMin() + 0.5f; x < region.xMax(); x += 1) {
            ++total;
            Vec2 p{x, y};
            for (size_t i = 0; i + 2 < list.indices.size(); i += 3) {
                Vec2 a{list.vertices[list.indices[i]].position.x, list.vertices[list.indices[i]].position.y};
                Vec2 b{list.vertices[list.indices[i + 1]].position.x, list.vertices[list.indices[i + 1]].position.y};
                Vec2 c{list.vertices[list.indices[i + 2]].position.x, list.vertices[list.indices[i + 2]].position.y};
                float e0 = Edge(a, b, p), e1 = Edge(b, c, p), e2 = Edge(c, a, p);
                if ((e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0)) {
                    ++covered;
                    break;
                }
            }
        }
    return total ? float(covered) / total : 0;
}

// Signed area of all triangles (positive when counter-clockwise).
inline float SignedArea(const DrawList2D& list) {
    float area = 0;
    for (size_t i = 0; i + 2 < list.indices.size(); i += 3) {
        auto& a = list.vertices[list.indices[i]].position;
        auto& b = list.vertices[list.indices[i + 1]].position;
        auto& c = list.vertices[list.indices[i + 2]].position;
        area += 0.5f * ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
    }
    return area;
}

}  // namespace uitest
