// A scene with a tween manager and one object, ticked in simulated 1/60 s frames.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "engine/app/EngineState.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/time/Random.hpp"
#include "engine/time/Time.hpp"
#include "engine/tween/Sequence.hpp"
#include "engine/tween/Tween.hpp"

namespace engine::testing {

inline ::testing::AssertionResult Near(const Vec3& a, const Vec3& b, float tolerance = 1e-4f) {
    if (Vec3::Distance(a, b) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a << " is not within " << tolerance << " of " << b;
}

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        Random::Seed(7);
        manager = TweenManager::Of(scene);
        cube = scene.CreateGameObject("cube");
        t = cube->transform();
    }

    static constexpr double kFrame = 1.0 / 60.0;
    void Frames(int n, double dt = kFrame) {
        for (int i = 0; i < n; ++i) scene.Tick(dt);
    }
    // Frames until the scaled clock reads `seconds` (a multiple of 1/60 s).
    void RunTo(double seconds) {
        int target = int(std::lround(seconds / kFrame));
        Frames(target - int(Time::frameCount));
    }

    EngineState state;  // the test's own clock and random stream
    EngineState::Scope scope{state};
    Scene scene;
    TweenManager* manager = nullptr;
    GameObject* cube = nullptr;
    Transform* t = nullptr;
};

}  // namespace engine::testing
