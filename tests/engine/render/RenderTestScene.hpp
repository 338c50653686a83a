// Helpers shared by the render tests: a scene with a camera, light and a few meshes, and a GL
// window opened by the SDL platform (offscreen or on a display).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/PlatformSdl.hpp"
#include "engine/render/BlobShadow.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/RenderSettings.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/time/Time.hpp"

namespace rendertest {

using namespace engine;

// The angles are in degrees, and a positive x tilts the view down: the look scene uses 22 from a
// height of 4.5. The caller gets a raw pointer into the scene, to be used only while the scene
// lives.
inline Camera* AddCamera(Scene& scene, Vec3 position, Vec3 euler, float fov = 60) {
    GameObject* go = scene.CreateGameObject("Camera");
    go->tag = "MainCamera";
    go->transform()->SetPositionAndRotation(position, Quat::Euler(euler));
    auto* cam = go->AddComponent<Camera>();
    cam->fieldOfView = fov;
    return cam;
}

// The size goes into the renderer's own field and not into the transform's scale. A caller that
// wants a different tint changes material().color on the returned renderer.
inline MeshRenderer* AddMesh(Scene& scene, const char* name, MeshShape shape, Vec3 size, Vec3 position,
                             const char* material) {
    GameObject* go = scene.CreateGameObject(name);
    go->transform()->setPosition(position);
    auto* r = go->AddComponent<MeshRenderer>();
    r->shape = shape;
    r->size = size;
    r->setMaterialName(material);
    return r;
}

struct Rgb {
    // Ints rather than bytes, because a stream would print a uint8_t as a character.
    int r, g, b;
};

// Pixel at (x, y), origin bottom left.
inline Rgb PixelAt(const std::vector<uint8_t>& rgba, int width, int x, int y) {
    // Rows run from the bottom up with four bytes a pixel, so (230, 435) at width 270 starts at
    // (435 * 270 + 230) * 4 = 470720. Nothing checks the range here: x and y must lie inside the
    // picture.
    const uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
    return {p[0], p[1], p[2]};
}

// Lets a failed check print the colour it found.
inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
}

}  // namespace rendertest

namespace rendertest {

// A small course: road, water, a coral obstacle, a blue ball with a shadow, a burst of green
// particles, and a blue UI square in the top right corner.
struct LookScene {
    // The picture handed to Check must have exactly this size, and the camera must project to it
    // too, or the sampled points land on the wrong pixels.
    static constexpr int kWidth = 270, kHeight = 480;
    Camera* camera = nullptr;
    // The obstacle is 2 deep around z = 2, so its near face is at z = 1; this point lies just
    // behind the middle of that face.
    Vec3 boxFront{0, 1, 1.05f};
    Vec3 particleCentre{-2.3f, 2.6f, 1};
    // Half way out in the 0.9 radius shadow, on the camera's side, where the ball above does not
    // cover it.
    Vec3 ballShadow{2.3f, 0, -0.45f};
    // On the 7 wide road but away from both shadows, as the reference for undarkened road.
    Vec3 plainRoad{-2.5f, 0, -1.5f};
    DrawList2D overlay;

    // Call it once, before Run and Check: it sets the camera that At uses and adds the quad to the
    // overlay.
    void Build(Scene& scene) {
        // These settings are static, so values left by an earlier test would change the colours.
        RenderSettings::Reset();
        camera = AddCamera(scene, {0, 4.5f, -8}, {22, 0, 0});
        GameObject* sun = scene.CreateGameObject("Sun");
        sun->transform()->setRotation(Quat::Euler(55, -40, 0));
        sun->AddComponent<Light>();
        // Slightly below the road, so the two planes do not fight for the same depth.
        AddMesh(scene, "Water", MeshShape::Plane, {300, 0, 600}, {0, -0.3f, 100}, "Water");
        AddMesh(scene, "Road", MeshShape::Plane, {7, 0, 80}, {0, 0, 30}, "Road");
        auto* box = AddMesh(scene, "Obstacle", MeshShape::RoundedBox, {2, 2, 2}, {0, 1, 2}, "Obstacle");
        box->gameObject()->AddComponent<BlobShadow>();
        auto* ball = AddMesh(scene, "Ball", MeshShape::Sphere, {1.2f, 1.2f, 1.2f}, {2.3f, 0.9f, 0}, "Gate");
        ball->gameObject()->AddComponent<BlobShadow>()->radius = 0.9f;
        for (int i = 0; i < 6; ++i)
            AddMesh(scene, "Far", MeshShape::Box, {2, 3, 2}, {i % 2 ? 2.5f : -2.5f, 1.5f, 15.0f + 12 * i}, "Orange");

        GameObject* fx = scene.CreateGameObject("Burst");
        fx->transform()->setPosition(particleCentre);
        auto* ps = fx->AddComponent<ParticleSystem>();
        ps->looping = false;
        ps->duration = 5;
        ps->rateOverTime = 0;
        ps->bursts = {{0, 40, 1, 0}};
        // No speed, one colour from start to end and a 5 s life keep the patch the same whichever
        // early frame is captured. Forty particles of size 0.7 in a 0.35 radius overlap into a
        // solid spot.
        ps->startSpeed = {0, 0};
        ps->startLifetime = {5, 5};
        ps->startSize = {0.7f, 0.7f};
        ps->shape = ParticleShape::Sphere;
        ps->radius = 0.35f;
        ps->startColor = ps->endColor = {0.2f, 1.0f, 0.3f, 1};

        // Screen pixels from the bottom left. The middle, (230, 435), is the pixel Check reads.
        const Vec3 corners[4] = {{200, 400, 0}, {260, 400, 0}, {260, 470, 0}, {200, 470, 0}};
        const Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        overlay.AddQuad(corners, uvs, Color(0.1f, 0.3f, 1.0f), nullptr);
    }

    // Ticks a few frames (the burst fires on the particles' first update) and submits the UI
    // before each render.
    void Run(Scene& scene, Renderer& renderer, int frames = 3) {
        // Objects are only created in the first tick and updated from the second, so fewer than
        // two frames would show no burst.
        for (int i = 0; i < frames; ++i) {
            // A submitted list lasts for one render, so it has to be handed in again each time.
            renderer.Submit2D(overlay);
            scene.Tick(1.0 / 60.0);
        }
    }

    // The projected point is in pixels from the bottom left, as PixelAt expects; the cast drops
    // the fraction.
    Rgb At(const std::vector<uint8_t>& rgba, Vec3 world) const {
        Vec3 s = camera->WorldToScreenPoint(world);
        return PixelAt(rgba, kWidth, int(s.x), int(s.y));
    }

    // Each thing where it must be, in its colour.
    void Check(const std::vector<uint8_t>& rgba) const {
        // A wrong size ends the check here, before any pixel is indexed.
        ASSERT_EQ(rgba.size(), size_t(kWidth) * kHeight * 4);
        Rgb box = At(rgba, boxFront);
        // Lit surfaces are tested by which channel leads and by how much, not by exact values, as
        // shading moves them.
        EXPECT_GT(box.r, 170) << box;
        EXPECT_GT(box.r, box.g + 50) << box;
        EXPECT_GT(box.r, box.b + 50) << box;

        // The top left corner, clear of the UI square, which starts at x = 200.
        Rgb sky = PixelAt(rgba, kWidth, 10, kHeight - 10);
        EXPECT_GE(sky.b, sky.r) << sky;
        EXPECT_GT(sky.b, 200) << sky;
        EXPECT_GT(sky.r + sky.g + sky.b, 450) << "a pale sky, not a dark one: " << sky;

        Rgb ui = PixelAt(rgba, kWidth, 230, 435);
        // The UI colour comes through unlit: 0.1, 0.3 and 1 times 255 are 25.5, 76.5 and 255.
        EXPECT_NEAR(ui.r, 26, 2) << ui;
        EXPECT_NEAR(ui.g, 77, 2) << ui;
        EXPECT_NEAR(ui.b, 255, 2) << ui;

        Rgb fx = At(rgba, particleCentre);
        EXPECT_GT(fx.g, fx.r + 60) << fx;
        EXPECT_GT(fx.g, fx.b + 40) << fx;

        Rgb shadow = At(rgba, ballShadow), road = At(rgba, plainRoad);
        EXPECT_GT(road.r + road.g + road.b, 600) << "a bright cream road: " << road;
        // A drop of 30 over three channels, about 10 each, is enough to count as shadow.
        EXPECT_LT(shadow.r + shadow.g + shadow.b, road.r + road.g + road.b - 30) << shadow << " vs " << road;
    }
};

}  // namespace rendertest
